/*
 * Loads named blobs of bytes from one file into a map and writes the map back. The constructor
 * reads all of the file or nothing of it. Find, Put and Forget then work in memory, and Save
 * touches the disk only when one of the last two has changed something.
 */
#include "platform/render/GlProgramCache.h"

#include <charconv>
#include <fstream>
#include <system_error>

#include "platform/core/ReadFile.h"

namespace platform {
namespace {

constexpr std::string_view kHeader = "tintrail gl programs 1";

// The next line of `text` from `at` (without its newline), or nothing at the end.
bool NextLine(std::string_view text, std::size_t& at, std::string_view& line) {
  if (at >= text.size()) return false;
  const std::size_t end = text.find('\n', at);
  if (end == std::string_view::npos) return false;
  line = text.substr(at, end - at);
  at = end + 1;
  return true;
}

// The whole word must be the number: "12x", an empty word and a value too large for T all fail.
template <class T> bool Whole(std::string_view word, T& out) {
  const auto r = std::from_chars(word.data(), word.data() + word.size(), out);
  return r.ec == std::errc() && r.ptr == word.data() + word.size();
}

}  // namespace

GlProgramCache::GlProgramCache(std::filesystem::path file, std::string key) : file_(std::move(file)), key_(std::move(key)) {
  std::string text;
  std::string why;
  if (file_.empty() || !ReadFileWithLimit(file_, kMaxFileBytes, text, why)) return;
  // Filled aside and moved into place only when the whole file reads well; each early return
  // leaves the cache empty.
  std::map<std::string, Binary, std::less<>> read;
  std::size_t at = 0;
  std::string_view line;
  if (!NextLine(text, at, line) || line != kHeader) return;
  if (!NextLine(text, at, line) || line != key_) return;
  while (at < text.size()) {
    if (!NextLine(text, at, line)) return;
    const std::size_t first = line.find(' ');
    const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos || first == 0) return;
    Binary binary;
    std::size_t length = 0;
    // `at` is never past the end here, so the subtraction cannot wrap, and a length beyond what is
    // left is refused before substr.
    if (!Whole(line.substr(first + 1, second - first - 1), binary.format) || !Whole(line.substr(second + 1), length) ||
        length == 0 || length > text.size() - at)
      return;
    binary.bytes = text.substr(at, length);
    at += length;
    read[std::string(line.substr(0, first))] = std::move(binary);
  }
  binaries_ = std::move(read);
  loaded_ = binaries_.size();
}

const GlProgramCache::Binary* GlProgramCache::Find(std::string_view name) const {
  const auto it = binaries_.find(name);
  return it == binaries_.end() ? nullptr : &it->second;
}

void GlProgramCache::Put(const std::string& name, Binary binary) {
  // An empty binary would be saved with length 0, at which the constructor rejects the whole file.
  if (binary.bytes.empty()) return;
  binaries_[name] = std::move(binary);
  changed_ = true;
}

void GlProgramCache::Forget(std::string_view name) {
  const auto it = binaries_.find(name);
  if (it == binaries_.end()) return;
  binaries_.erase(it);
  changed_ = true;
}

bool GlProgramCache::Save(std::string* error) {
  if (!changed_ || file_.empty()) return true;
  auto fail = [&](const std::string& why) {
    if (error) *error = file_.string() + ": " + why;
    return false;
  };
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  if (ec) return fail("cannot make its folder: " + ec.message());
  std::string text = std::string(kHeader) + "\n" + key_ + "\n";
  for (const auto& [name, binary] : binaries_)
    text += name + " " + std::to_string(binary.format) + " " + std::to_string(binary.bytes.size()) + "\n" + binary.bytes;
  // Written beside the target and renamed over it, so a failed write leaves the old file as it
  // was; the block closes the stream first.
  const std::filesystem::path temporary = file_.string() + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      std::filesystem::remove(temporary, ec);
      return fail("cannot be written");
    }
  }
  std::filesystem::rename(temporary, file_, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    return fail("cannot be replaced");
  }
  // Cleared only on success, so a later Save tries again.
  changed_ = false;
  return true;
}

}  // namespace platform
