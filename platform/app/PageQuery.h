#pragma once
// The program's options as a page address gives them (the browser build).

#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// The command-line arguments a page's query string stands for: `?headless&autoplay&seed=3`
/// gives `--headless`, `--autoplay`, `--seed`, `3`. Each `&`-separated part names an option
/// without its dashes, with its value after the first `=`; `+` and `%XX` decode as a form
/// sends them (a `%` not followed by two hexadecimal digits stays as it is). The leading `?`
/// is optional and empty parts are skipped. Nothing is checked here: the arguments go to
/// `ParseCommandLine` as a command line's do, which names what is wrong.
std::vector<std::string> PageQueryArguments(std::string_view query);

}  // namespace platform
