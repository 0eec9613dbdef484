# Cost of drawing and hit-testing a game-sized interface: build/<dir>/bench/ui_bench
tintrail_bench(ui_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/UiBench.cpp
  DEPS tintrail_ui tintrail_core tintrail_input)
