#pragma once
// Component and asset types the data tests load, and a temporary assets folder.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/core/Engine.h"

namespace platform::datatest {

/// An asset type for the "materials" folder: its name, a main colour, a shader name and
/// named colours taken by the extra hook (keys starting with "_").
class TestMaterial : public Object {
 public:
  std::string name;
  Rgba color{1, 1, 1, 1};
  std::string shader = "Standard";
  std::vector<std::pair<std::string, Rgba>> named;

  static void Describe(Fields<TestMaterial>& f) {
    f.Field("name", &TestMaterial::name)
        .Field("color", &TestMaterial::color)
        .Field("shader", &TestMaterial::shader)
        .Extra(&TestMaterial::SetOther);
  }
  std::string SetOther(const std::string& key, const FieldValue& value) {
    if (!key.starts_with("_")) return "unknown field (named colours start with \"_\")";
    Rgba c;
    const std::string error = fields::Assign(c, value, {});
    if (error.empty()) named.emplace_back(key, c);
    return error;
  }
  const Rgba* Named(const std::string& key) const {
    for (const auto& [k, c] : named)
      if (k == key) return &c;
    return nullptr;
  }
};

enum class Mode { Still = 0, Moving = 1 };

/// Plain data fields, an enum, a material and a transform reference, and counters for the
/// hooks that must (apply) and must not (Awake) run in the template store.
class Pixel : public Component {
 public:
  float speed = 1.0f;
  int count = 0;
  std::string label;
  Rgba color{1, 1, 1, 1};
  Mode mode = Mode::Still;
  Ref<TestMaterial> material;
  Ref<Transform> anchor;
  Ref<GameObject> target;
  int state = 0;  // runtime only
  int applied = 0;
  int awoken = 0;

  static void Describe(Fields<Pixel>& f) {
    f.Field("speed", &Pixel::speed)
        .Field("count", &Pixel::count).Range(0, 1000)
        .Field("label", &Pixel::label)
        .Field("color", &Pixel::color).Range(0, 1)
        .Enum("mode", &Pixel::mode, {{"Still", 0}, {"Moving", 1}})
        .Field("material", &Pixel::material)
        .Field("anchor", &Pixel::anchor)
        .Field("target", &Pixel::target)
        .Field("state", &Pixel::state, FieldUse::Runtime)
        .Apply(&Pixel::Applied);
  }
  void Applied() { ++applied; }
  void Awake() override { ++awoken; }
};

/// A stop on a route: a record with a reference inside.
struct Waypoint {
  float time = 0.0f;
  Ref<Transform> at;
  static void Describe(Fields<Waypoint>& f) { f.Field("time", &Waypoint::time).Field("at", &Waypoint::at); }
};

/// References of every shape: object, transform, component, lists, a template, records.
class Linker : public Component {
 public:
  Ref<GameObject> first;
  Ref<Transform> tip;
  Ref<Pixel> pixel;
  std::vector<Ref<GameObject>> parts;
  Ref<GameObject> prefab;
  std::vector<Waypoint> route;

  static void Describe(Fields<Linker>& f) {
    f.Field("first", &Linker::first)
        .Field("tip", &Linker::tip)
        .Field("pixel", &Linker::pixel)
        .Field("parts", &Linker::parts)
        .Field("prefab", &Linker::prefab)
        .Field("route", &Linker::route);
  }
};

/// Keeps its object across scene loads (like a game manager) and holds references to
/// objects of its first scene.
class Keeper : public Component {
 public:
  Ref<GameObject> level;
  Ref<Pixel> pixel;
  static void Describe(Fields<Keeper>& f) { f.Field("level", &Keeper::level).Field("pixel", &Keeper::pixel); }
  void Awake() override { DontDestroyOnLoad(gameObject()); }
};

/// A gauge between two bounds: each field has its own range, the apply step refuses a
/// value outside [low, high], and a label must not be empty.
class Gauge : public Component {
 public:
  float fill = 0.0f;
  float low = 0.0f;
  float high = 1.0f;
  float value = 0.0f;
  std::vector<float> sizes;
  std::string label = "gauge";

  static void Describe(Fields<Gauge>& f) {
    f.Field("fill", &Gauge::fill).Range(0, 1)
        .Field("low", &Gauge::low)
        .Field("high", &Gauge::high)
        .Field("value", &Gauge::value)
        .Field("sizes", &Gauge::sizes).Above(0).MaxCount(4)
        .Field("label", &Gauge::label).Check([](const std::string& text) {
          return text.empty() ? std::string("must not be empty") : std::string();
        })
        .Apply(&Gauge::Settle);
  }
  std::string Settle() {
    if (value >= low && value <= high) return {};
    const std::string why = "field \"value\": " + std::to_string(static_cast<int>(value)) + " is outside low..high " +
                            std::to_string(static_cast<int>(low)) + ".." + std::to_string(static_cast<int>(high));
    value = low;
    return why;
  }
};

/// Works only beside a Pixel, in a scene that holds an object "Board" and a "Board/Cell"
/// with a Pixel.
class Seeker : public Component {
 public:
  static void Describe(Fields<Seeker>& f) { f.Needs<Pixel>().NeedsObject("Board").NeedsObject<Pixel>("Board/Cell"); }
};

inline void RegisterTestTypes(Registry& registry) {
  registry.Add<Pixel>("Pixel");
  registry.Add<Linker>("Linker");
  registry.Add<Keeper>("Keeper");
  registry.Add<Gauge>("Gauge");
  registry.Add<Seeker>("Seeker");
  registry.AddAsset<TestMaterial>("Material", "materials");
}

/// The small complete project under tests/fixtures/data/project.
inline std::filesystem::path FixtureProject() { return std::filesystem::path(TINTRAIL_DATA_FIXTURES) / "project"; }

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("tintrail-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// Writes `text` to `relative` (folders made as needed).
  void Write(const std::string& relative, const std::string& text) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  void MakeFolder(const std::string& relative) const { std::filesystem::create_directories(path_ / relative); }

 private:
  std::filesystem::path path_;
};

}  // namespace platform::datatest
