tintrail_bench(data_bench SOURCES DataBench.cpp DEPS tintrail_data nlohmann_json::nlohmann_json)
