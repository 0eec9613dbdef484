tintrail_bench(storage_bench
  SOURCES StorageBench.cpp
  DEPS tintrail_storage)
