// A physics step with 2,000 small dynamic cubes resting on a ground among 500 static
// triggers, awake and asleep, and the contact comparison when 500 pairs change every step.
// Counters give milliseconds per step for each part (sync, simulate, contacts, dispatch).
// Then a burst of 400 cubes instantiated from a template joining worlds of 500 and 4,000
// live bodies: microseconds per cube for the instantiation and the step's build.

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {
namespace {

constexpr int kColumns = 50;
constexpr int kRows = 40;  // 2,000 cubes, one a unit cell
constexpr float kCube = 0.5f;
constexpr double kStep = 0.02;

// Counts its contact calls, as a game component would look at them.
class Listener : public Component {
 public:
  int calls = 0;
  void OnTriggerEnter(Collider&) override { ++calls; }
  void OnCollisionEnter(const Collision&) override { ++calls; }
};

struct Field {
  std::unique_ptr<Engine> engine;
  std::vector<Rigidbody*> cubes;
  std::vector<Transform*> probes;
};

GameObject* MakeBox(Engine& engine, const Vec3& position, const Vec3& size, bool trigger) {
  GameObject* object = engine.scene().CreateGameObject("Box");
  object->transform()->SetPosition(position);
  auto* box = object->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  return object;
}

// Ground, 2,000 cubes resting on it and 500 static triggers, one around every fourth cube.
Field MakeField() {
  LogSinks::SetStdout(false);
  Field field;
  field.engine = std::make_unique<Engine>();
  Engine& engine = *field.engine;
  RegisterPhysics(engine.registry());
  PhysicsWorld::Of(engine);
  MakeBox(engine, Vec3(0.0f, -0.5f, 0.0f), Vec3(200.0f, 1.0f, 200.0f), false);
  for (int x = 0; x < kColumns; ++x)
    for (int z = 0; z < kRows; ++z) {
      const Vec3 cell(static_cast<float>(x) - kColumns / 2.0f, kCube / 2.0f, static_cast<float>(z) - kRows / 2.0f);
      GameObject* cube = MakeBox(engine, cell, Vec3(kCube), false);
      cube->AddComponent<Listener>();
      field.cubes.push_back(cube->AddComponent<Rigidbody>());
      if (x % 2 == 0 && z % 2 == 0) MakeBox(engine, cell, Vec3(0.8f), true);
    }
  for (int i = 0; i < 60; ++i) engine.RunFrame(kStep);  // settle
  return field;
}

void Report(benchmark::State& state, const PhysicsStepStats& sum, std::int64_t steps) {
  const double n = static_cast<double>(steps);
  state.counters["sync_ms"] = sum.syncMs / n;
  state.counters["simulate_ms"] = sum.simulateMs / n;
  state.counters["contacts_ms"] = sum.contactsMs / n;
  state.counters["dispatch_ms"] = sum.dispatchMs / n;
  state.counters["pairs"] = static_cast<double>(sum.touchingPairs) / n;
  state.counters["enters"] = static_cast<double>(sum.enterEvents) / n;
}

void Add(PhysicsStepStats& sum, const PhysicsStepStats& step) {
  sum.syncMs += step.syncMs;
  sum.simulateMs += step.simulateMs;
  sum.contactsMs += step.contactsMs;
  sum.dispatchMs += step.dispatchMs;
  sum.touchingPairs += step.touchingPairs;
  sum.enterEvents += step.enterEvents;
}

// Every cube awake: the full cost of a step.
void BM_Step2000AwakeCubes500Triggers(benchmark::State& state) {
  Field field = MakeField();
  PhysicsWorld& world = PhysicsWorld::Of(*field.engine);
  PhysicsStepStats sum;
  for (auto _ : state) {
    for (Rigidbody* cube : field.cubes) cube->WakeUp();
    field.engine->RunFrame(kStep);
    Add(sum, world.lastStep());
  }
  Report(state, sum, state.iterations());
}
BENCHMARK(BM_Step2000AwakeCubes500Triggers)->Unit(benchmark::kMillisecond);

// Every cube asleep: what a settled scene costs.
void BM_Step2000SleepingCubes500Triggers(benchmark::State& state) {
  Field field = MakeField();
  for (int i = 0; i < 200; ++i) field.engine->RunFrame(kStep);
  PhysicsWorld& world = PhysicsWorld::Of(*field.engine);
  PhysicsStepStats sum;
  for (auto _ : state) {
    field.engine->RunFrame(kStep);
    Add(sum, world.lastStep());
  }
  Report(state, sum, state.iterations());
}
BENCHMARK(BM_Step2000SleepingCubes500Triggers)->Unit(benchmark::kMillisecond);

// The comparison under churn: 500 kinematic trigger probes jump between cubes and empty air
// every step, so 500 pairs start (and 500 end) each second step among ~2,500 touching pairs.
void BM_ContactDiffWith500ChangingPairs(benchmark::State& state) {
  Field field = MakeField();
  Engine& engine = *field.engine;
  for (int i = 0; i < 500; ++i) {
    GameObject* probe = engine.scene().CreateGameObject("Probe");
    auto* sphere = probe->AddComponent<SphereCollider>();
    sphere->SetRadius(0.2f);
    sphere->SetIsTrigger(true);
    probe->AddComponent<Rigidbody>()->SetIsKinematic(true);
    probe->AddComponent<Listener>();
    field.probes.push_back(probe->transform());
  }
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  PhysicsStepStats sum;
  int phase = 0;
  for (auto _ : state) {
    const float height = (phase++ % 2 == 0) ? kCube / 2.0f : 20.0f;
    for (std::size_t i = 0; i < field.probes.size(); ++i) {
      const Vec3 cell = field.cubes[i * 4 + 1]->transform()->position();
      field.probes[i]->SetPosition(Vec3(cell.x, height, cell.z));
    }
    engine.RunFrame(kStep);
    Add(sum, world.lastStep());
  }
  Report(state, sum, state.iterations());
}
BENCHMARK(BM_ContactDiffWith500ChangingPairs)->Unit(benchmark::kMillisecond);

// ---- A burst of cubes joining a live world ----
//
// `live` cubes rest asleep on the ground; a template with a box collider and a rigidbody is
// instantiated 400 times in one frame (a block bursting into cubes of 0.5 a side, 0.6 apart)
// above them, and the next frame's step builds them into the world. The timed part is the
// 400 instantiations plus the step's build (`buildMs`); afterwards the cubes are destroyed
// again, untimed but reported (`remove_us`, that step's build), so every round joins the same
// world. `first_us_per_cube` is the first round alone, before the world has bodies to reuse.

constexpr int kBurst = 400;

struct LiveWorld {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Scene> templates;
  GameObject* cube = nullptr;
};

LiveWorld MakeLiveWorld(int live) {
  LogSinks::SetStdout(false);
  LiveWorld w;
  w.engine = std::make_unique<Engine>();
  Engine& engine = *w.engine;
  RegisterPhysics(engine.registry());
  PhysicsWorld::Of(engine);
  MakeBox(engine, Vec3(0.0f, -0.5f, 0.0f), Vec3(400.0f, 1.0f, 400.0f), false);
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(live))));
  for (int i = 0; i < live; ++i) {
    const Vec3 cell(static_cast<float>(i % side) - side / 2.0f, kCube / 2.0f, static_cast<float>(i / side) - side / 2.0f);
    MakeBox(engine, cell, Vec3(kCube), false)->AddComponent<Rigidbody>();
  }
  for (int i = 0; i < 150; ++i) engine.RunFrame(kStep);  // settle onto the ground and fall asleep
  w.templates = std::make_unique<Scene>(engine.registry(), Scene::Kind::Templates, "templates");
  w.cube = w.templates->CreateGameObject("Cube");
  w.cube->AddComponent<BoxCollider>()->SetSize(Vec3(kCube));
  w.cube->AddComponent<Rigidbody>();
  return w;
}

void BM_Burst400CubesJoin(benchmark::State& state) {
  LiveWorld w = MakeLiveWorld(static_cast<int>(state.range(0)));
  Engine& engine = *w.engine;
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  std::vector<GameObject*> burst;
  double instantiateUs = 0.0;
  double buildUs = 0.0;
  double syncUs = 0.0;
  double removeUs = 0.0;
  double added = 0.0;
  double first = -1.0;
  for (auto _ : state) {
    burst.clear();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBurst; ++i) {
      const Vec3 at(static_cast<float>(i % 20) * 0.6f - 6.0f, 3.0f + static_cast<float>(i / 100) * 0.6f,
                    static_cast<float>((i / 20) % 5) * 0.6f);
      burst.push_back(engine.Instantiate(*w.cube, at, Quat(1.0f, 0.0f, 0.0f, 0.0f)));
    }
    const double instantiate = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    engine.RunFrame(kStep);
    const PhysicsStepStats& joined = world.lastStep();
    const double build = joined.buildMs * 1000.0;
    instantiateUs += instantiate;
    buildUs += build;
    syncUs += joined.syncMs * 1000.0;
    added += joined.objectsAdded;
    state.SetIterationTime((instantiate + build) / 1e6);
    if (first < 0.0) first = (instantiate + build) / kBurst;
    // Untimed: the cubes leave again, so every round joins the same world.
    for (GameObject* cube : burst) Destroy(cube);
    engine.RunFrame(kStep);
    removeUs += world.lastStep().buildMs * 1000.0;
  }
  const double n = static_cast<double>(state.iterations()) * kBurst;
  state.counters["us_per_cube"] = (instantiateUs + buildUs) / n;
  state.counters["first_us_per_cube"] = first;
  state.counters["instantiate_us"] = instantiateUs / n;
  state.counters["build_us"] = buildUs / n;
  state.counters["sync_us"] = syncUs / n;
  state.counters["remove_us"] = removeUs / n;
  state.counters["added_per_cube"] = added / n;
  state.counters["live"] = static_cast<double>(world.bodyCount());
}
BENCHMARK(BM_Burst400CubesJoin)->Arg(500)->Arg(4000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace platform
