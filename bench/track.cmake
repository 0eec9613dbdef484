# Assembling a level with its pixel groups and blocks, and a fixed step of 50 blocks bursting
# into cubes beside the physics cube-join figure: build/<dir>/bench/track_bench
tintrail_bench(track_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/TrackBench.cpp
  DEPS tintrail_game tintrail_data tintrail_paths tintrail_physics tintrail_render tintrail_ui tintrail_storage)
