set(storage_bench_sources StorageBench.cpp)
if(NOT TARGET tintrail_core)
  list(APPEND storage_bench_sources ${PROJECT_SOURCE_DIR}/platform/core/Log.cpp)
endif()
tintrail_bench(storage_bench
  SOURCES ${storage_bench_sources}
  DEPS tintrail_storage)
