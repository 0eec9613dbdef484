# Cost of making the game's sounds at start-up and of mixing them: build/<dir>/bench/audio_bench
tintrail_bench(audio_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AudioBench.cpp
  DEPS tintrail_audio)
