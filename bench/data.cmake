tintrail_bench(data_bench SOURCES DataBench.cpp DEPS tintrail_data)
