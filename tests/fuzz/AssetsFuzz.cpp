// The asset store on a folder written from the input: every template, scene and material
// reader of the loader, with the engine's and the game's types and their field tables.
//
// Input: files, each introduced by a line "== <path>" (relative to the assets folder; ".."
// and other odd names are dropped); text before the first such line is
// "templates/Fuzz.json". A load either succeeds or fails with one line of message.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "game/Game.h"
#include "platform/app/EngineTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/AssetStore.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace platform;

constexpr std::size_t kMaxFiles = 24;

// A relative path of plain names ("templates/Levels/Level01.json"), or empty.
std::string CleanPath(std::string_view path) {
  std::string out;
  std::size_t names = 0;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string_view name = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    start = slash == std::string_view::npos ? path.size() + 1 : slash + 1;
    if (name.empty() || name == "." || name == ".." || name.size() > 64 || ++names > 5) return {};
    for (char c : name) {
      const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                         c == '-' || c == '.';
      if (!plain) return {};
    }
    out += (out.empty() ? "" : "/") + std::string(name);
  }
  return out;
}

void WriteFile(const std::filesystem::path& root, const std::string& relative, std::string_view text) {
  if (relative.empty()) return;
  const std::filesystem::path file = root / relative;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec || std::filesystem::is_directory(file, ec)) return;
  std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

Engine& TheEngine() {
  static Engine* engine = [] {
    LogSinks::SetStdout(false);
    auto* made = new Engine(EngineOptions{1});
    RegisterEngineTypes(made->registry());
    game::Register(made->registry());
    return made;
  }();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine& engine = TheEngine();
  const std::filesystem::path& root = fuzz::FreshScratch("fuzz-assets");
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  std::string path = "templates/Fuzz.json";
  std::size_t bodyStart = 0;
  std::size_t files = 0;
  for (std::size_t line = 0; line < input.size();) {
    const std::size_t end = input.find('\n', line);
    const std::size_t next = end == std::string_view::npos ? input.size() : end + 1;
    if (input.substr(line, 3) == "== " && files + 1 < kMaxFiles) {
      const std::string_view body = input.substr(bodyStart, line - bodyStart);
      // Nothing before the first marker is no file.
      if (files > 0 || body.find_first_not_of(" \t\r\n") != std::string_view::npos) WriteFile(root, path, body);
      ++files;
      path = CleanPath(input.substr(line + 3, (end == std::string_view::npos ? input.size() : end) - line - 3));
      bodyStart = next;
    }
    line = next;
  }
  WriteFile(root, path, input.substr(bodyStart));

  AssetStore store(engine.registry(), root);
  std::string error;
  if (store.Load(error)) return 0;
  fuzz::Require(!error.empty(), "a failed load has a message");
  fuzz::Require(error.find('\n') == std::string::npos, "a load's message is one line");
  return 0;
}
