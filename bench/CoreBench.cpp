// The cost of a frame, of copying a template tree and of destroying it.

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// One addition per update, so the frame figure is mostly the engine's cost of reaching each
// component.
class Spinner : public Component {
 public:
  float angle = 0.0f;
  void Update() override { angle += 1.0f; }
};

class Linked : public Component {
 public:
  Ref<Transform> target;
  Ref<GameObject> root;
  int value = 3;
  static void Describe(Fields<Linked>& f) {
    f.Field("target", &Linked::target).Field("root", &Linked::root).Field("value", &Linked::value);
  }
};

void BM_FrameOf10000Updates(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 10000; ++i) engine.scene().CreateGameObject("o")->AddComponent<Spinner>();
  // One frame runs untimed, so work done only on the first frame after creation stays out of the
  // figure.
  engine.RunFrame(1.0 / 60.0);
  for (auto _ : state) engine.RunFrame(1.0 / 60.0);
  // Counts updates rather than frames, so the reported rate is component updates per second.
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameOf10000Updates)->Unit(benchmark::kMicrosecond);

// A tree of `count` nodes, each with a component holding refs to its parent and the root.
GameObject* MakeTemplate(Scene& templates, int count) {
  GameObject* root = templates.CreateGameObject("Root");
  std::vector<GameObject*> nodes{root};
  for (int i = 1; i < count; ++i) {
    // Each node takes up to four children: nodes 1 to 4 go under the root, 5 to 8 under node 1,
    // and node 199 under node 49. The parent's index is always below i, so it is already in the
    // list.
    GameObject* parent = nodes[static_cast<std::size_t>((i - 1) / 4)];
    GameObject* node = templates.CreateGameObject("Node" + std::to_string(i), parent->transform());
    auto* link = node->AddComponent<Linked>();
    link->target = parent->transform();
    link->root = root;
    nodes.push_back(node);
  }
  return root;
}

void BM_Instantiate200NodeTemplate(benchmark::State& state) {
  LogSinks::SetStdout(false);
  Engine engine;
  engine.registry().Add<Linked>("Linked");
  Scene templates(engine.registry(), Scene::Kind::Templates, "templates");
  GameObject* tmpl = MakeTemplate(templates, 200);
  for (auto _ : state) {
    GameObject* copy = engine.Instantiate(*tmpl);
    benchmark::DoNotOptimize(copy);
    // Only the copying is timed. The copy is destroyed and a frame run off the clock, so copies
    // don't pile up in the scene from one iteration to the next.
    state.PauseTiming();
    engine.Destroy(copy);
    engine.RunFrame(0.0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Instantiate200NodeTemplate)->Unit(benchmark::kMicrosecond);

void BM_Destroy200NodeTree(benchmark::State& state) {
  Engine engine;
  engine.registry().Add<Linked>("Linked");
  Scene templates(engine.registry(), Scene::Kind::Templates, "templates");
  GameObject* tmpl = MakeTemplate(templates, 200);
  for (auto _ : state) {
    // The reverse of the benchmark above: making the copy is off the clock, and the timed part
    // includes the whole frame that carries out the destruction.
    state.PauseTiming();
    GameObject* copy = engine.Instantiate(*tmpl);
    state.ResumeTiming();
    engine.Destroy(copy);
    engine.RunFrame(0.0);  // destruction happens at the end of the phase
  }
}
BENCHMARK(BM_Destroy200NodeTree)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
