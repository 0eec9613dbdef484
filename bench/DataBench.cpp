// Loading a whole assets folder, and copying a loaded template into the scene.
//
// The folder is generated once in a temporary folder: 8 materials and 200 templates -- 150
// blocks (3 objects, a Pixel with references), 40 groups nesting 4 blocks each with "set"
// overrides and references into the copies, 10 levels nesting 4 groups each -- plus one
// 300-object template (23 nested groups under a root) for the Instantiate figure.
//
// BM_LoadWideTemplate loads one template of 99,999 children, 3.9 MB of text, on its own: with
// its root the most objects one template may expand to (goal: well under 1 s);
// BM_RefuseOversizeTemplate offers the store one of 1,310,000 children,
// 50 MB, past the size a data file may have; BM_ParseWideTemplate parses both texts in
// memory and BM_ParseWideTable one table of 200,000 keys. They once took tens to hundreds
// of seconds, in time quadratic in their size.

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/Engine.h"
#include "platform/data/AssetStore.h"
#include "platform/data/Json.h"

namespace {

using namespace platform;

class BenchMaterial : public Object {
 public:
  Rgba color{1, 1, 1, 1};
  std::string shader;
  static void Describe(Fields<BenchMaterial>& f) { f.Field("color", &BenchMaterial::color).Field("shader", &BenchMaterial::shader); }
};

class BenchPixel : public Component {
 public:
  float speed = 1.0f;
  int count = 0;
  Vec3 offset{0.0f};
  Ref<Transform> anchor;
  Ref<BenchMaterial> material;
  static void Describe(Fields<BenchPixel>& f) {
    f.Field("speed", &BenchPixel::speed)
        .Field("count", &BenchPixel::count)
        .Field("offset", &BenchPixel::offset)
        .Field("anchor", &BenchPixel::anchor)
        .Field("material", &BenchPixel::material);
  }
};

class BenchLink : public Component {
 public:
  Ref<GameObject> first;
  std::vector<Ref<Transform>> tips;
  Ref<GameObject> prefab;
  static void Describe(Fields<BenchLink>& f) {
    f.Field("first", &BenchLink::first).Field("tips", &BenchLink::tips).Field("prefab", &BenchLink::prefab);
  }
};

void Register(Registry& registry) {
  registry.Add<BenchPixel>("BenchPixel");
  registry.Add<BenchLink>("BenchLink");
  registry.AddAsset<BenchMaterial>("Material", "materials");
}

void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

std::string Group(int g, const std::string& name) {
  std::string children;
  std::string tips;
  for (int b = 0; b < 4; ++b) {
    const int block = (g * 4 + b) % 150;
    children += std::string(b ? ",\n" : "") + "    { \"template\": \"templates/blocks/Block" + std::to_string(block) +
                "\", \"name\": \"B" + std::to_string(b) + "\", \"position\": [" + std::to_string(b) +
                ", 0, 0], \"set\": { \"BenchPixel.count\": " + std::to_string(b) + ", \"Body/Tip:position\": [0, " +
                std::to_string(b) + ", 0] } }";
    tips += std::string(b ? ", " : "") + "\"#B" + std::to_string(b) + "/Body/Tip\"";
  }
  return "// group " + name + "\n{\n  \"name\": \"" + name +
         "\",\n  \"components\": [{ \"type\": \"BenchLink\", \"first\": \"#B0\", \"tips\": [" + tips +
         "], \"prefab\": \"@templates/blocks/Block" + std::to_string(g) + "\" }],\n  \"children\": [\n" + children +
         "\n  ]\n}\n";
}

// Writes the synthetic folder once per process.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    const auto root = std::filesystem::temp_directory_path() / ("tintrail-data-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    for (int m = 0; m < 8; ++m) {
      Write(root / ("materials/M" + std::to_string(m) + ".json"),
            "{ \"color\": [" + std::to_string(m / 8.0) + ", 0.5, 0.25, 1], \"shader\": \"Unlit\" }");
    }
    for (int b = 0; b < 150; ++b) {
      Write(root / ("templates/blocks/Block" + std::to_string(b) + ".json"),
            "{\n  \"tag\": \"Pixel\",\n  \"components\": [{ \"type\": \"BenchPixel\", \"speed\": " + std::to_string(b * 0.5) +
                ", \"offset\": [1, 2, 3], \"anchor\": \"#Body/Tip\", \"material\": \"@materials/M" + std::to_string(b % 8) +
                "\" }],\n  \"children\": [{ \"name\": \"Body\", \"scale\": [1, 2, 1], \"children\": [{ \"name\": \"Tip\", "
                "\"position\": [0, 1, 0] }] }]\n}\n");
    }
    for (int g = 0; g < 40; ++g) Write(root / ("templates/groups/Group" + std::to_string(g) + ".json"), Group(g, "Group" + std::to_string(g)));
    for (int l = 0; l < 10; ++l) {
      std::string children;
      for (int i = 0; i < 4; ++i) {
        children += std::string(i ? ", " : "") + "{ \"template\": \"templates/groups/Group" + std::to_string((l * 4 + i) % 40) +
                    "\", \"name\": \"G" + std::to_string(i) + "\", \"position\": [0, 0, " + std::to_string(i * 10) + "] }";
      }
      Write(root / ("templates/levels/Level" + std::to_string(l) + ".json"),
            "{ \"components\": [{ \"type\": \"BenchLink\", \"first\": \"#G3/B2\", \"tips\": [\"#G0/B0/Body/Tip\", "
            "\"#G1/B3/Body/Tip\"] }], \"children\": [" + children + "] }");
    }
    std::string big;
    for (int i = 0; i < 23; ++i) {
      big += std::string(i ? ", " : "") + "{ \"template\": \"templates/groups/Group" + std::to_string(i % 40) +
             "\", \"name\": \"G" + std::to_string(i) + "\" }";
    }
    Write(root / "big/Big.json", "{ \"children\": [" + big + "] }");
    return root;
  }();
  return folder;
}

struct Cleanup {
  ~Cleanup() {
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
  }
} g_cleanup;

void BM_LoadAll(benchmark::State& state) {
  Engine engine;
  Register(engine.registry());
  std::size_t templates = 0;
  std::size_t objects = 0;
  for (auto _ : state) {
    AssetStore store(engine.registry(), Folder());
    std::string error;
    if (!store.Load(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    templates = store.templateCount();
    objects = store.objectCount();
    benchmark::DoNotOptimize(store.FindTemplate("big/Big"));
  }
  state.counters["templates"] = static_cast<double>(templates);
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadAll)->Unit(benchmark::kMillisecond);

void BM_Instantiate300(benchmark::State& state) {
  Engine engine;
  Register(engine.registry());
  AssetStore store(engine.registry(), Folder());
  std::string error;
  if (!store.Load(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const GameObject* big = store.FindTemplate("big/Big");
  int nodes = 0;
  auto count = [&](auto& self, const Transform* t) -> void {
    ++nodes;
    for (int i = 0; i < t->childCount(); ++i) self(self, t->GetChild(i));
  };
  count(count, big->transform());
  for (auto _ : state) {
    GameObject* copy = engine.Instantiate(*big);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    engine.Destroy(copy);
    engine.RunFrame(0.0);
    state.ResumeTiming();
  }
  state.counters["objects"] = nodes;
}
BENCHMARK(BM_Instantiate300)->Unit(benchmark::kMicrosecond);

// One template of `children` children, each a named, placed object: 320,000 children take
// 12 MB of text, 1,310,000 take 50 MB.
std::string WideText(int children) {
  std::string text = "{\"children\": [\n";
  for (int i = 0; i < children; ++i) {
    text += std::string(i ? ",\n" : "") + "{\"name\":\"C" + std::to_string(i) + "\",\"position\":[" + std::to_string(i % 10) +
            ",0," + std::to_string(i % 7) + "]}";
  }
  return text + "\n]}\n";
}

// Folders each holding one wide template, made on first use and removed at exit (by the
// holder itself: it is made after any other static, so it is gone before them).
struct WideFolderSet {
  std::map<int, std::filesystem::path> folders;
  ~WideFolderSet() {
    std::error_code ec;
    for (const auto& [children, folder] : folders) std::filesystem::remove_all(folder, ec);
  }
};

const std::filesystem::path& WideFolder(int children) {
  static WideFolderSet made;
  if (const auto found = made.folders.find(children); found != made.folders.end()) return found->second;
  const auto root = std::filesystem::temp_directory_path() /
                    ("tintrail-data-bench-wide-" + std::to_string(::getpid()) + "-" + std::to_string(children));
  std::filesystem::remove_all(root);
  Write(root / "templates/Wide.json", WideText(children));
  return made.folders.emplace(children, root).first->second;
}

// Loads the wide template through the asset store, from reading the file to the objects made.
void BM_LoadWideTemplate(benchmark::State& state) {
  Engine engine;
  const std::filesystem::path& folder = WideFolder(static_cast<int>(state.range(0)));
  const std::uintmax_t bytes = std::filesystem::file_size(folder / "templates/Wide.json");
  std::size_t objects = 0;
  for (auto _ : state) {
    AssetStore store(engine.registry(), folder);
    std::string error;
    if (!store.Load(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    objects = store.objectCount();
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_LoadWideTemplate)->Arg(99999)->Unit(benchmark::kMillisecond);

// A 50 MB template is past the size a data file may have: the store refuses it unread.
void BM_RefuseOversizeTemplate(benchmark::State& state) {
  Engine engine;
  const std::filesystem::path& folder = WideFolder(static_cast<int>(state.range(0)));
  const std::uintmax_t bytes = std::filesystem::file_size(folder / "templates/Wide.json");
  for (auto _ : state) {
    AssetStore store(engine.registry(), folder);
    std::string error;
    if (store.Load(error) || error.find("is larger than") == std::string::npos) {
      state.SkipWithError(("the oversize template was not refused for its size: " + error).c_str());
      return;
    }
  }
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_RefuseOversizeTemplate)->Arg(1310000)->Unit(benchmark::kMicrosecond);

// Parses `text` once an iteration; false (the benchmark skipped with the message) when it
// does not parse.
bool ParseEachIteration(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    Json doc;
    std::string error;
    if (!ParseJson(text, doc, error)) {
      state.SkipWithError(error.c_str());
      return false;
    }
    benchmark::DoNotOptimize(doc.size());
  }
  return true;
}

// The parse alone of the wide template's text, held in memory: time grows with the size
// of the text, 50 MB included.
void BM_ParseWideTemplate(benchmark::State& state) {
  const std::string text = WideText(static_cast<int>(state.range(0)));
  if (!ParseEachIteration(state, text)) return;
  state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseWideTemplate)->Arg(320000)->Arg(1310000)->Unit(benchmark::kMillisecond);

void BM_ParseWideTable(benchmark::State& state) {
  std::string text = "{";
  for (int i = 0; i < 200000; ++i) text += std::string(i ? ", " : "") + "\"key" + std::to_string(i) + "\": " + std::to_string(i);
  text += "}";
  if (!ParseEachIteration(state, text)) return;
  state.counters["keys"] = 200000;
}
BENCHMARK(BM_ParseWideTable)->Unit(benchmark::kMillisecond);

}  // namespace
