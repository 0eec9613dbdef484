# Path sampling and queries: build/<dir>/bench/paths_bench
tintrail_bench(paths_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PathsBench.cpp
  DEPS tintrail_paths)
