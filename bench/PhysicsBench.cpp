// A physics step with 2,000 small dynamic cubes resting on a ground among 500 static
// triggers, awake and asleep, and the contact comparison when 500 pairs change every step.
// Counters give milliseconds per step for each part (sync, simulate, contacts, dispatch).

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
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

}  // namespace
}  // namespace platform
