// The command line: the input is the arguments, separated by NUL bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/CommandLine.h"
#include "tests/fuzz/FuzzSupport.h"

// Splits the input into arguments and parses them; whatever is accepted without an error must have
// a positive width and height.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args;
  std::size_t start = 0;
  // The `<=` keeps the empty piece after a final NUL, so "a" plus NUL gives two arguments and
  // empty input gives one. At most 64 are made.
  while (start <= input.size() && args.size() < 64) {
    const std::size_t end = input.find('\0', start);
    args.emplace_back(input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    start = end == std::string_view::npos ? input.size() + 1 : end + 1;
  }
  const platform::ParsedCommandLine parsed = platform::ParseCommandLine(args);
  if (parsed.error.empty()) {
    platform::fuzz::Require(parsed.options.width > 0 && parsed.options.height > 0, "a good command line has a size");
  }
  return 0;
}
