#include "platform/data/BuildSettings.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/ReadFile.h"
#include "platform/data/AssetStore.h"
#include "platform/data/Json.h"
#include "platform/math/Text.h"

namespace platform {
namespace {

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool IsKeyCharacter(char c) { return IsLetterOrDigit(c) || c == '_' || c == '-'; }
bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
// A character of an object name: anything but the control characters (UTF-8 passes).
bool IsNameCharacter(char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F; }

// One setting: where it goes and what form it must have. `length` 0 means a text of 1 to
// `kMaxNameBytes` bytes.
struct Rule {
  const char* key;
  std::string BuildSettings::*member;
  std::size_t length;
  bool (*accepts)(char);
  const char* form;
};

// The receiver names a scene object and is shown in log lines: short, and no control
// character that a terminal would act on.
constexpr std::size_t kMaxNameBytes = 64;

constexpr const char* kUnitForm = "16 lowercase hexadecimal characters";

const Rule kRules[] = {
    {"adServiceKey", &BuildSettings::adServiceKey, 86, IsKeyCharacter,
     "86 characters of letters, digits, \"_\" and \"-\""},
    {"bannerAndroid", &BuildSettings::bannerAndroid, 16, IsLowerHex, kUnitForm},
    {"interstitialAndroid", &BuildSettings::interstitialAndroid, 16, IsLowerHex, kUnitForm},
    {"rewardedAndroid", &BuildSettings::rewardedAndroid, 16, IsLowerHex, kUnitForm},
    {"bannerIos", &BuildSettings::bannerIos, 16, IsLowerHex, kUnitForm},
    {"interstitialIos", &BuildSettings::interstitialIos, 16, IsLowerHex, kUnitForm},
    {"rewardedIos", &BuildSettings::rewardedIos, 16, IsLowerHex, kUnitForm},
    {"attributionDevKey", &BuildSettings::attributionDevKey, 22, IsLetterOrDigit, "22 letters and digits"},
    {"attributionReceiver", &BuildSettings::attributionReceiver, 0, IsNameCharacter,
     "an object name of 1 to 64 bytes without control characters"},
};

bool Fits(const Rule& rule, const std::string& value) {
  const bool sized = rule.length == 0 ? !value.empty() && value.size() <= kMaxNameBytes : value.size() == rule.length;
  return sized && std::all_of(value.begin(), value.end(), rule.accepts);
}

// The setting whose name is within three edits of `key`, or null.
const char* Nearest(const std::string& key) {
  const char* best = nullptr;
  std::size_t bestDistance = 4;
  for (const Rule& rule : kRules) {
    const std::string name = rule.key;
    // More than three bytes longer or shorter is more than three edits away (and a long key
    // must not cost a long comparison).
    if (key.size() > name.size() + 3 || key.size() + 3 < name.size()) continue;
    std::vector<std::size_t> row(name.size() + 1);
    for (std::size_t j = 0; j <= name.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= key.size(); ++i) {
      std::size_t diagonal = row[0];
      row[0] = i;
      for (std::size_t j = 1; j <= name.size(); ++j) {
        const std::size_t above = row[j];
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (key[i - 1] == name[j - 1] ? 0 : 1)});
        diagonal = above;
      }
    }
    if (row[name.size()] < bestDistance) {
      bestDistance = row[name.size()];
      best = rule.key;
    }
  }
  return best;
}

std::string AllNames() {
  std::string out;
  for (const Rule& rule : kRules) out += (out.empty() ? "" : ", ") + std::string(rule.key);
  return out;
}

}  // namespace

std::string BuildSettings::Redacted() const {
  std::string out = "BuildSettings{";
  for (const Rule& rule : kRules) {
    if (&rule != &kRules[0]) out += ", ";
    const std::string& value = this->*rule.member;
    out += rule.key;
    out += ": ";
    if (rule.member == &BuildSettings::attributionReceiver) out += QuoteForMessage(value, kMaxNameBytes);
    else out += value.empty() ? "unset" : "set";
  }
  return out + "}";
}

std::filesystem::path BuildSettings::DefaultPath() {
  return AssetStore::DefaultDirectory() / "settings" / "build.json";
}

bool ParseBuildSettings(std::string_view text, const std::filesystem::path& path, BuildSettings& out, std::string& error) {
  const std::string file = "build settings \"" + path.generic_string() + "\": ";
  Json doc;
  std::string why;
  // A syntax error must not quote the text: it may be in the middle of a key.
  if (!ParseJson(text, doc, why, JsonErrorDetail::PositionOnly)) {
    error = file + why;
    return false;
  }
  if (!doc.is_object()) {
    error = file + "expected a table of settings, found " + JsonKindName(doc);
    return false;
  }
  for (const auto& item : doc.items()) {
    const bool known = std::any_of(std::begin(kRules), std::end(kRules), [&](const Rule& r) { return item.key() == r.key; });
    if (!known) {
      // The key itself is not echoed: it may be a value pasted in the wrong place.
      const char* near = Nearest(item.key());
      error = file + "a setting has an unknown name" + (near ? " (did you mean \"" + std::string(near) + "\"?)" : std::string()) +
              "; the settings are " + AllNames();
      return false;
    }
  }
  BuildSettings read;
  for (const Rule& rule : kRules) {
    const auto it = doc.find(rule.key);
    if (it == doc.end()) {
      error = file + "setting \"" + std::string(rule.key) + "\" is missing";
      return false;
    }
    if (!it->is_string()) {
      error = file + "setting \"" + std::string(rule.key) + "\" must be " + (rule.length == 0 ? "" : "a text of ") +
              rule.form + ", found " + JsonKindName(*it);
      return false;
    }
    const std::string& value = it->get_ref<const std::string&>();
    if (!Fits(rule, value)) {
      error = file + "setting \"" + std::string(rule.key) + "\" must be " + rule.form;
      return false;
    }
    read.*rule.member = value;
  }
  out = std::move(read);
  return true;
}

bool LoadBuildSettings(const std::filesystem::path& path, BuildSettings& out, std::string& error) {
  std::string text;
  std::string why;
  if (!ReadFileWithLimit(path, BuildSettings::kMaxFileBytes, text, why)) {
    error = "build settings \"" + path.generic_string() + "\": " + why;
    return false;
  }
  return ParseBuildSettings(text, path, out, error);
}

namespace {
const BuildSettings* g_current = nullptr;
}

const BuildSettings& BuildSettings::Current() {
  static const BuildSettings empty;
  return g_current ? *g_current : empty;
}

void BuildSettings::SetCurrent(const BuildSettings* settings) { g_current = settings; }

}  // namespace platform
