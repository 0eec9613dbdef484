/*
 * Turns the argument list into AppOptions by way of one static table, whose entries pair an
 * option's name and help with a function that checks a value and stores it. The parser walks the
 * arguments from left to right, finds the entry by exact name, works out where its value comes
 * from and calls the entry's function. Errors travel as text: an empty string means success, and
 * the first non-empty one ends the parsing. The usage text is built from the same table, so an
 * option added there is both accepted and listed.
 */
#include "platform/app/CommandLine.h"

#include <charconv>
#include <functional>
#include <limits>

#include "platform/math/Text.h"
#include "platform/render/OffscreenContext.h"

namespace platform {
namespace {

enum class Takes { Nothing, Value };

// One row of the table. For an option that takes nothing, apply is called with an empty value,
// which those entries ignore.
struct Option {
  const char* name;
  Takes takes;
  const char* valueName;
  const char* help;
  // Applies the option; returns an empty text or what is wrong with the value.
  std::function<std::string(AppOptions&, const std::string&)> apply;
};

// Reads the whole of value as a decimal int and stores it only when it is at least minimum; on an
// error out is left as it was. With a minimum of 1, "5" is stored, while "0", "5s" and an empty
// value are refused.
std::string ParseCount(const std::string& name, const std::string& value, int minimum, std::optional<int>& out) {
  int n = 0;
  const auto r = std::from_chars(value.data(), value.data() + value.size(), n);
  // from_chars still moves its pointer past all the digits when the number does not fit, so a
  // pointer at the end means a well-formed but too large number. A huge negative number also
  // overflows, and the check for the minus sign sends it to the message about the minimum instead.
  if (r.ptr == value.data() + value.size() && r.ec == std::errc::result_out_of_range && !value.starts_with('-'))
    return name + " " + QuoteForMessage(value) + " is too large (at most " +
           std::to_string(std::numeric_limits<int>::max()) + ")";
  // The pointer check catches trailing characters: "12abc" parses as 12 without an error but stops
  // at the "a".
  if (r.ec != std::errc() || r.ptr != value.data() + value.size() || n < minimum)
    return name + " needs a whole number of " + std::to_string(minimum) + " or more, not " + QuoteForMessage(value);
  out = n;
  return {};
}

std::string ParseText(const std::string& name, const std::string& value, std::optional<std::string>& out) {
  if (value.empty()) return name + " needs a value";
  out = value;
  return {};
}

// Built at the first call and kept until the program ends, so the parser may hold pointers to its
// entries. The order here is the order of the usage text.
const std::vector<Option>& Options() {
  static const std::vector<Option> options = {
      {"--headless", Takes::Nothing, "", "run without a window, on a simulated clock (1/60 s frames)",
       [](AppOptions& o, const std::string&) { o.headless = true; return std::string(); }},
      {"--autoplay", Takes::Nothing, "", "let the bot play (press play, steer, press next or replay)",
       [](AppOptions& o, const std::string&) { o.autoplay = true; return std::string(); }},
      {"--seed", Takes::Value, "N", "seed of the random generator (a whole number)",
       [](AppOptions& o, const std::string& v) {
         std::uint64_t n = 0;
         const auto r = std::from_chars(v.data(), v.data() + v.size(), n);
         if (r.ptr == v.data() + v.size() && r.ec == std::errc::result_out_of_range && !v.starts_with('-'))
           return "--seed " + QuoteForMessage(v) + " is too large (at most 18446744073709551615)";
         // An unsigned from_chars accepts no minus sign, so "-1" ends up here as an invalid
         // argument. Zero is a valid seed.
         if (r.ec != std::errc() || r.ptr != v.data() + v.size() || v.empty())
           return "--seed needs a whole number of 0 or more, not " + QuoteForMessage(v);
         o.seed = n;
         return std::string();
       }},
      {"--data-dir", Takes::Value, "DIR", "where progress is kept (default: $XDG_DATA_HOME/tintrail)",
       [](AppOptions& o, const std::string& v) { return ParseText("--data-dir", v, o.dataDir); }},
      {"--runs", Takes::Value, "N", "stop after N results (won or lost levels)",
       [](AppOptions& o, const std::string& v) { return ParseCount("--runs", v, 1, o.runs); }},
      {"--frames", Takes::Value, "N", "stop after N frames",
       [](AppOptions& o, const std::string& v) { return ParseCount("--frames", v, 1, o.frames); }},
      {"--pause-at", Takes::Value, "N", "after frame N do what Esc does (pause a run; on the home screen open the settings)",
       [](AppOptions& o, const std::string& v) { return ParseCount("--pause-at", v, 1, o.pauseAt); }},
      {"--input", Takes::Value, "FILE", "play a pointer timeline (lines: <frame> <down|move|up> <x> <y>)",
       [](AppOptions& o, const std::string& v) { return ParseText("--input", v, o.input); }},
      {"--record", Takes::Value, "FILE", "write what the pointer did, replayable with --input",
       [](AppOptions& o, const std::string& v) { return ParseText("--record", v, o.record); }},
      {"--screenshot", Takes::Value, "FILE", "write a PNG of the last frame (after --frames)",
       [](AppOptions& o, const std::string& v) { return ParseText("--screenshot", v, o.screenshot); }},
      {"--size", Takes::Value, "WxH", "window or picture size in pixels (default 540x960)",
       [](AppOptions& o, const std::string& v) {
         const auto x = v.find('x');
         int w = 0, h = 0;
         // Accepts a side only if the text is digits to its end and within the limits, so
         // "540x960x2" fails because its second part, "960x2", stops at the "x".
         auto whole = [](const std::string& s, int& out) {
           const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
           return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= 16 && out <= OffscreenContext::kMaxSide;
         };
         // The check for a missing "x" must come first, since the substr calls after it rely on a
         // real position. For "540x960" x is 3, which gives "540" and "960".
         if (x == std::string::npos || !whole(v.substr(0, x), w) || !whole(v.substr(x + 1), h))
           return "--size needs WIDTHxHEIGHT in pixels (16 to " + std::to_string(OffscreenContext::kMaxSide) +
                  " each), not " + QuoteForMessage(v);
         // Both sides are stored only after both have passed, so a bad height never leaves a new
         // width behind.
         o.width = w;
         o.height = h;
         return std::string();
       }},
      {"--log", Takes::Value, "FILE", "append the diagnostic log to FILE as well",
       [](AppOptions& o, const std::string& v) { return ParseText("--log", v, o.logFile); }},
      {"--settings", Takes::Value, "FILE", "build settings (service keys; default settings/build.json of the assets)",
       [](AppOptions& o, const std::string& v) { return ParseText("--settings", v, o.settings); }},
      {"--assets", Takes::Value, "DIR", "the assets directory (default: <prefix>/share/tintrail installed, else the checkout's)",
       [](AppOptions& o, const std::string& v) { return ParseText("--assets", v, o.assets); }},
      {"--scene", Takes::Value, "NAME", "the scene to start (default Main)",
       [](AppOptions& o, const std::string& v) {
         // The scene is a plain string with a default, not an optional, so ParseText cannot write
         // to it and its empty check is repeated here.
         if (v.empty()) return std::string("--scene needs a value");
         o.scene = v;
         return std::string();
       }},
      {"--ads-fail", Takes::Value, "N", "make the next N ad loads fail (banner and interstitial; retries show)",
       [](AppOptions& o, const std::string& v) {
         // ParseCount writes to an optional but adsFail is a plain int, hence the local. It is
         // read only when there is no error, which is when it is sure to hold a number. Zero is
         // allowed here.
         std::optional<int> n;
         std::string error = ParseCount("--ads-fail", v, 0, n);
         if (error.empty()) o.adsFail = *n;
         return error;
       }},
      {"--no-smooth-motion", Takes::Nothing, "",
       "draw what moves in physics steps at its step poses (no blending between steps)",
       [](AppOptions& o, const std::string&) { o.smoothMotion = false; return std::string(); }},
      {"--summary", Takes::Nothing, "", "print one JSON object with the run's figures at exit",
       [](AppOptions& o, const std::string&) { o.summary = true; return std::string(); }},
      {"--verbose", Takes::Nothing, "", "show every log line here (by default only warnings and errors)",
       [](AppOptions& o, const std::string&) { o.verbose = true; return std::string(); }},
      {"--help", Takes::Nothing, "", "show this text (also -h)",
       [](AppOptions& o, const std::string&) { o.help = true; return std::string(); }},
      {"--version", Takes::Nothing, "", "show the version",
       [](AppOptions& o, const std::string&) { o.version = true; return std::string(); }},
  };
  return options;
}

}  // namespace

// Stops at the first error, with the options applied up to then still in the result, so a caller
// must look at error before using them. When an option is repeated, the later value replaces the
// earlier one.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> inlineValue;
    // Only the first "=" splits, so "--input=a=b" gives the value "a=b". "--input=" gives a value
    // that is present but empty, which differs from no value: it does not take the next argument,
    // and ParseText then refuses it.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      inlineValue = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    // The short forms every program takes.
    if (arg == "-h") arg = "--help";
    const Option* option = nullptr;
    for (const Option& o : Options())
      if (arg == o.name) option = &o;
    if (!option) {
      // Quotes the argument as it was typed, because arg may already have lost its "=value" part.
      result.error = "unknown option " + QuoteForMessage(args[i]);
      return result;
    }
    std::string value;
    if (option->takes == Takes::Value) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < args.size()) {
        // Moving i on keeps the loop from reading the value as an option. The next argument is
        // taken whatever it looks like, so "--log --verbose" logs to a file named "--verbose".
        value = args[++i];
      } else {
        result.error = std::string(option->name) + " needs a value (" + option->valueName + ")";
        return result;
      }
    } else if (inlineValue) {
      result.error = std::string(option->name) + " takes no value";
      return result;
    }
    result.error = option->apply(result.options, value);
    if (!result.error.empty()) return result;
  }
  return result;
}

std::string UsageText() {
  std::string out = "usage: tintrail [options]\n\nTintrail, a 3D arcade runner: steer the hero through the blocks of its own colour.\n\n"
                    "controls:\n"
                    "  mouse or touch        press to start, hold and drag sideways to steer\n"
                    "  keyboard              arrows or A/D steer; Space, Enter or the up arrow press\n"
                    "  gamepad               left stick or D-pad steers; A presses; Start (or Back) does what Esc does\n"
                    "  Esc                   pause a level, resume it after a 3-2-1 countdown (a level also pauses\n"
                    "                        when the window loses focus); on the home screen, open the settings\n"
                    "  F11                   fullscreen\n"
                    "  F12                   save a screenshot (in the data folder's screenshots/)\n"
                    "\noptions:\n";
  for (const Option& o : Options()) {
    std::string left = std::string("  ") + o.name + (o.takes == Takes::Value ? std::string(" ") + o.valueName : "");
    // Lines the help up at column 22: "  --runs N" is 10 characters and gets 12 spaces. A left
    // part of 22 or more characters is kept whole and followed by two spaces.
    if (left.size() < 22) left.resize(22, ' ');
    else left += "  ";
    out += left + o.help + "\n";
  }
  return out;
}

}  // namespace platform
