tintrail_bench(core_bench SOURCES CoreBench.cpp DEPS tintrail_core tintrail_time tintrail_input)
