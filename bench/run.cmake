# The whole game played by the bot, frame by frame: headless frames, the bot's time, memory
# over a long session, levels drawn offscreen: build/<dir>/bench/run_bench
tintrail_bench(run_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RunBench.cpp ${CMAKE_CURRENT_LIST_DIR}/GameRun.cpp
  DEPS tintrail_session)
target_include_directories(run_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR})
