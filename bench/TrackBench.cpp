// Track content in the game's own scene: assembling a whole level with its pixel groups and
// blocks, and one fixed step in which 50 blocks burst into cubes mid-level, per cube, beside
// the physics figure of template cubes joining a live world (the burst of
// bench/PhysicsBench.cpp, repeated here, and run again within the burst's own iterations so
// both figures are measured at the same time).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/hero/Body.h"
#include "game/hero/Follow.h"
#include "game/levels/Level.h"
#include "game/run/MainController.h"
#include "game/track/GroupPixelPath.h"
#include "game/track/ItemPixels.h"
#include "game/track/Pixel.h"
#include "game/track/PixelPool.h"
#include "platform/app/EngineTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/AssetStore.h"
#include "platform/data/Resources.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Ui.h"

// Every allocation of the program is counted, so a benchmark can say how many a step made.
namespace {
std::size_t gAllocations = 0;
}  // namespace

// The replacements hand out and take back malloc's memory, which the compiler cannot tell.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using platform::Engine;
using platform::GameObject;
using platform::PhysicsWorld;
using platform::Vec3;
using Clock = std::chrono::steady_clock;

constexpr double kStep = 0.02;  // one frame of exactly one fixed step

double MicrosecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The cube join of BM_ReferenceCubeJoinMidLevel, for the burst's figure beside it.
double gJoinMidLevelUsPerCube = 0.0;

// The reference's cube template: a box collider of `size` and a dynamic body.
GameObject& MakeCube(platform::Scene& templates, float size) {
  GameObject* cube = templates.CreateGameObject("Cube");
  cube->AddComponent<platform::BoxCollider>()->SetSize(Vec3(size));
  cube->AddComponent<platform::Rigidbody>();
  return *cube;
}

// One round of cubes joining a world: `count` copies of `cube` in a block of rows `z` ahead,
// timed as their instantiation plus the next step's build; then they are destroyed and the
// world runs one frame and `framesBetween` more. Returns the round's microseconds.
double CubeJoinRound(Engine& engine, const GameObject& cube, int count, float z, int framesBetween,
                     std::vector<GameObject*>& joined) {
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  joined.clear();
  const auto start = Clock::now();
  for (int i = 0; i < count; ++i) {
    const Vec3 at(static_cast<float>(i % 20) * 0.6f - 6.0f, 3.0f + static_cast<float>(i / 100) * 0.6f,
                  z + static_cast<float>((i / 20) % 5) * 0.6f);
    joined.push_back(engine.Instantiate(cube, at, platform::Quat(1.0f, 0.0f, 0.0f, 0.0f)));
  }
  const double instantiate = MicrosecondsSince(start);
  engine.RunFrame(kStep);
  const double us = instantiate + world.lastStep().buildMs * 1000.0;
  for (GameObject* c : joined) platform::Destroy(c);
  for (int i = 0; i <= framesBetween; ++i) engine.RunFrame(kStep);
  return us;
}

// The benchmark's rounds of CubeJoinRound. Returns the microseconds a cube.
double CubeJoinRounds(benchmark::State& state, Engine& engine, const GameObject& cube, int count, float z,
                      int framesBetween) {
  std::vector<GameObject*> joined;
  double total = 0.0;
  for (auto _ : state) {
    const double us = CubeJoinRound(engine, cube, count, z, framesBetween, joined);
    total += us;
    state.SetIterationTime(us / 1e6);
  }
  return total / (static_cast<double>(state.iterations()) * count);
}

// ---- The reference: 400 template cubes (box collider and rigidbody) joining a world of 500
// resting bodies, timed as instantiation plus the next step's build, exactly as
// BM_Burst400CubesJoin/500 of bench/PhysicsBench.cpp does.

// The reference's world in an engine of its own, which can stay alive beside the game's and
// run its rounds by turns with it (each inside an `Engine::CurrentScope`).
class ReferenceWorld {
 public:
  static constexpr int kLive = 500;
  static constexpr int kBurst = 400;
  static constexpr float kCube = 0.5f;

  ReferenceWorld() {
    platform::LogSinks::SetStdout(false);
    platform::RegisterPhysics(engine_.registry());
    auto box = [&](const Vec3& at, const Vec3& size) {
      GameObject* o = engine_.scene().CreateGameObject("Box");
      o->transform()->SetPosition(at);
      o->AddComponent<platform::BoxCollider>()->SetSize(size);
      return o;
    };
    box(Vec3(0.0f, -0.5f, 0.0f), Vec3(400.0f, 1.0f, 400.0f));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(kLive))));
    for (int i = 0; i < kLive; ++i) {
      const Vec3 at(static_cast<float>(i % side) - side / 2.0f, kCube / 2.0f,
                    static_cast<float>(i / side) - side / 2.0f);
      box(at, Vec3(kCube))->AddComponent<platform::Rigidbody>();
    }
    for (int i = 0; i < 150; ++i) engine_.RunFrame(kStep);
  }

  Engine& engine() { return engine_; }
  const GameObject& cube() const { return cube_; }
  /// One round of the reference, in microseconds a cube.
  double Round() { return CubeJoinRound(engine_, cube_, kBurst, 0.0f, 0, joined_) / kBurst; }

 private:
  Engine engine_;
  platform::Scene templates_{engine_.registry(), platform::Scene::Kind::Templates, "templates"};
  const GameObject& cube_ = MakeCube(templates_, kCube);
  std::vector<GameObject*> joined_;
};

void BM_ReferenceCubeJoin(benchmark::State& state) {
  ReferenceWorld reference;
  state.counters["us_per_cube"] =
      CubeJoinRounds(state, reference.engine(), reference.cube(), ReferenceWorld::kBurst, 0.0f, 0);
}
BENCHMARK(BM_ReferenceCubeJoin)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- The game's scene ----

// The main scene of the game's assets after its first frames: the run is prepared and its
// level stands with every group filled.
struct GameScene {
  GameScene() : prefs(platform::PreferenceStore::OpenInMemory()) {
    platform::LogSinks::SetStdout(false);
    platform::PlayerPrefs::SetStore(&prefs);
    engine = std::make_unique<Engine>();
    platform::RegisterEngineTypes(engine->registry());
    game::Register(engine->registry());
    store = std::make_unique<platform::AssetStore>(engine->registry(),
                                                   std::filesystem::path(TINTRAIL_SOURCE_DIR) / "assets");
    std::string why;
    ok = store->Load(why);
    error = why;
    if (!ok) return;
    engine->SetSceneSource(store.get());
    platform::Resources::SetStore(store.get());
    engine->LoadSceneNow("Main");
    for (int i = 0; i < 3; ++i) engine->RunFrame(kStep);
    mc = game::MainController::Instance();
    ok = mc && mc->selectLevel && mc->player && mc->player->body;
    if (!ok) error = "the main scene has no run controller with a level and a hero";
  }
  ~GameScene() {
    engine.reset();
    platform::Resources::SetStore(nullptr);
    platform::PlayerPrefs::SetStore(nullptr);
  }
  // Replaces the level with a fresh copy of `level` (untimed work of the callers).
  void NewLevel(const GameObject& level) {
    if (game::Level* old = mc->selectLevel.Get()) platform::Destroy(old->gameObject());
    engine->RunFrame(kStep);
    GameObject* made = platform::Instantiate(level, mc->contLevel->transform());
    mc->selectLevel = made->GetComponent<game::Level>();
    engine->RunFrame(kStep);
  }
  // The blocks of the level that have not burst.
  std::vector<game::ItemPixels*> IntactBlocks() const {
    std::vector<game::ItemPixels*> out;
    for (game::ItemPixels* b : engine->FindObjectsOfType<game::ItemPixels>())
      if (b->objSizeRect && b->objSizeRect->GetComponent<platform::BoxCollider>()) out.push_back(b);
    return out;
  }

  platform::PreferenceStore prefs;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<platform::AssetStore> store;
  game::MainController* mc = nullptr;
  bool ok = false;
  std::string error;
};

// The reference's cube (box collider and rigidbody, from a template) joining the game's level
// instead of a small world: 200 cubes a round above the track, timed as instantiation plus
// the next step's build, as BM_ReferenceCubeJoin times them. With `frames_between:80` the
// level runs 80 frames between rounds, as it does between the rounds of the burst below, so
// the two figures differ only in the cube and in what a burst does around it.
void BM_ReferenceCubeJoinMidLevel(benchmark::State& state) {
  constexpr int kCubes = 200;
  GameScene scene;
  if (!scene.ok) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  platform::Scene templates(scene.engine->registry(), platform::Scene::Kind::Templates, "templates");
  const int between = static_cast<int>(state.range(0));
  const double perCube = CubeJoinRounds(state, *scene.engine, MakeCube(templates, 0.5f), kCubes, 40.0f, between);
  if (between > 0) gJoinMidLevelUsPerCube = perCube;
  state.counters["us_per_cube"] = perCube;
}
BENCHMARK(BM_ReferenceCubeJoinMidLevel)
    ->ArgName("frames_between")
    ->Arg(0)
    ->Arg(80)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Assembling a level: the level template drawn into parts, each part's package creating a
// group, the groups filling their lanes with blocks on their first frame, and the physics
// step that builds their triggers. Timed: the level's instantiation and that first frame.
void BM_AssembleLevelWithGroupsAndBlocks(benchmark::State& state) {
  GameScene scene;
  if (!scene.ok) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  const GameObject* level = scene.store->FindTemplate("templates/Levels/Level01");
  double blocks = 0.0;
  double groups = 0.0;
  double build = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    if (game::Level* old = scene.mc->selectLevel.Get()) platform::Destroy(old->gameObject());
    scene.engine->RunFrame(kStep);
    state.ResumeTiming();
    GameObject* made = platform::Instantiate(*level, scene.mc->contLevel->transform());
    scene.engine->RunFrame(kStep);
    state.PauseTiming();
    scene.mc->selectLevel = made->GetComponent<game::Level>();
    blocks += static_cast<double>(scene.engine->FindObjectsOfType<game::ItemPixels>().size());
    groups += static_cast<double>(scene.engine->FindObjectsOfType<game::GroupPixelPath>().size());
    build += PhysicsWorld::Of(*scene.engine).lastStep().buildMs;
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["blocks"] = blocks / n;
  state.counters["groups"] = groups / n;
  state.counters["build_ms"] = build / n;
}
BENCHMARK(BM_AssembleLevelWithGroupsAndBlocks)->Unit(benchmark::kMillisecond);

// One fixed step mid-level in which 50 blocks burst: 50 probes tagged "Player" (each the child
// of a carrier whose Follow names the hero's body, as the hero is) hover over 50 intact blocks
// spread over the level and come down into the top of their slabs in one step, as far as the
// hero moves in a step, without touching the track; the rectangles' triggers burst them,
// counting pixels and fever, and the cubes come from the scene's pool of cubes or from their
// template. Per cube: that frame's time above the quiet frame before it (the same world, the
// probes coming down as far without reaching a block), plus the next step's build, which takes
// the cubes into the physics world, less the part of it a query of the burst frame (the hero's
// shadow) already made within that frame, so no build is counted twice (`build_us_per_cube` is
// the whole build, wherever it ran); `allocs_per_cube` counts every allocation of the burst
// frame against the objects each cube is made of (`objects_per_cube`). Between rounds the
// cubes run out their 1.5 s and are parked for the next bursts, so every round bursts into the
// same world; `new_cubes:1` empties the pool before each round, so every cube is copied from
// its template, as at the first bursts of a run. `join_us_per_cube` is the reference's figure
// from its rounds in the same iterations (ten rounds to warm its world, then three timed), and
// `ratio_to_join` the burst's figure against it.
void BM_FixedStepWith50BlocksBursting(benchmark::State& state) {
  constexpr int kBlocks = 50;
  constexpr int kReferenceWarmRounds = 10;
  constexpr int kReferenceRounds = 3;
  // A probe's centre over its block's slab (0.24 thick, on the track) when it enters: its
  // 0.3 sphere reaches 0.1 into the slab's top and stays 0.14 above the track. The hero's own
  // contact with the track goes on through every frame of a run, so new contacts of 50 probes
  // with the track would be no part of a burst.
  constexpr float kProbeRadius = 0.3f;
  constexpr float kOverSlab = 0.32f;
  const bool fresh = state.range(0) == 1;
  GameScene scene;
  if (!scene.ok) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  Engine& engine = *scene.engine;
  // The reference's world lives beside the level and runs its rounds in each iteration, after
  // the burst and before the frames in which its cubes run out, so a slow spell of the machine
  // falls on both figures alike and the level's frames warm it again before the next burst.
  ReferenceWorld reference;
  const Engine::CurrentScope playing(engine);
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  const GameObject* level = scene.store->FindTemplate("templates/Levels/Level01");
  std::vector<platform::Transform*> probes;
  for (int i = 0; i < kBlocks; ++i) {
    GameObject* carrier = engine.scene().CreateGameObject("Probe");
    carrier->AddComponent<game::Follow>()->body = scene.mc->player->body;
    GameObject* probe = engine.scene().CreateGameObject("Hero", carrier->transform());
    probe->SetTag("Player");
    probe->AddComponent<platform::SphereCollider>()->SetRadius(kProbeRadius);
    probe->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
    carrier->transform()->SetPosition(Vec3(0.0f, -500.0f, 0.0f));
    probes.push_back(carrier->transform());
  }
  engine.RunFrame(kStep);
  int objectsPerCube = 0;
  if (const GameObject* cube = scene.store->FindTemplate("templates/track/PixelCube")) {
    // An object and its components, the transform included, for the cube and its child.
    const platform::Transform* t = cube->transform();
    objectsPerCube += 1 + static_cast<int>(cube->components().size());
    for (int i = 0; i < t->childCount(); ++i) objectsPerCube += 1 + static_cast<int>(t->GetChild(i)->gameObject()->components().size());
  }
  double perCube = 0.0;
  double cubes = 0.0;
  double burstUs = 0.0;
  double quietUs = 0.0;
  double dispatchUs = 0.0;
  double buildUs = 0.0;
  double allocations = 0.0;
  double joinUs = 0.0;
  for (auto _ : state) {
    std::vector<game::ItemPixels*> intact = scene.IntactBlocks();
    if (intact.size() < static_cast<std::size_t>(kBlocks)) {
      scene.NewLevel(*level);
      intact = scene.IntactBlocks();
    }
    scene.mc->SetCounterFever(0);
    std::vector<Vec3> targets;
    const std::size_t stride = std::max<std::size_t>(1, intact.size() / kBlocks);
    for (int i = 0; i < kBlocks; ++i) {
      targets.push_back(intact[(static_cast<std::size_t>(i) * stride) % intact.size()]->objSizeRect->transform()->position() +
                        Vec3(0.0f, kOverSlab, 0.0f));
      probes[static_cast<std::size_t>(i)]->SetPosition(targets.back() + Vec3(0.0f, 2.0f, 0.0f));
    }
    if (fresh) game::PixelPool::Of(engine.scene()).Clear();
    engine.RunFrame(kStep);
    // A quiet frame of the same world, for the frame's own cost: the probes come down as far
    // as they do in the burst frame, without reaching a block.
    for (int i = 0; i < kBlocks; ++i) probes[static_cast<std::size_t>(i)]->SetPosition(targets[static_cast<std::size_t>(i)] + Vec3(0.0f, 1.0f, 0.0f));
    auto start = Clock::now();
    engine.RunFrame(kStep);
    const double quiet = MicrosecondsSince(start);
    for (int i = 0; i < kBlocks; ++i) probes[static_cast<std::size_t>(i)]->SetPosition(targets[static_cast<std::size_t>(i)]);
    const std::size_t before = engine.FindObjectsOfType<game::Pixel>().size();
    const std::size_t allocationsBefore = gAllocations;
    start = Clock::now();
    engine.RunFrame(kStep);
    const double burst = MicrosecondsSince(start);
    const double allocated = static_cast<double>(gAllocations - allocationsBefore);
    const double dispatch = world.lastStep().dispatchMs * 1000.0;
    // A query after the step (the hero's shadow) may have built the cubes already, within the
    // frame's time; the next step counts that build again in its figure.
    const double builtInFrame = world.pendingBuildMs() * 1000.0;
    const double made = static_cast<double>(engine.FindObjectsOfType<game::Pixel>().size() - before);
    engine.RunFrame(kStep);
    const double build = world.lastStep().buildMs * 1000.0;
    const double us = std::max(0.0, burst - quiet) + (build - builtInFrame);
    state.SetIterationTime(us / 1e6);
    perCube += made > 0.0 ? us / made : 0.0;
    cubes += made;
    burstUs += burst;
    quietUs += quiet;
    dispatchUs += dispatch;
    buildUs += build;
    allocations += allocated;
    {
      const Engine::CurrentScope referenceTurn(reference.engine());
      // Untimed rounds warm the reference's world again after the level's frames.
      for (int i = 0; i < kReferenceWarmRounds; ++i) reference.Round();
      for (int i = 0; i < kReferenceRounds; ++i) joinUs += reference.Round();
    }
    // Untimed: the probes leave and the cubes run out their lifetime.
    for (platform::Transform* p : probes) p->SetPosition(Vec3(0.0f, -500.0f, 0.0f));
    for (int i = 0; i < 80 && !engine.FindObjectsOfType<game::Pixel>().empty(); ++i) engine.RunFrame(kStep);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["cubes"] = cubes / n;
  state.counters["us_per_cube"] = perCube / n;
  state.counters["burst_frame_us"] = burstUs / n;
  state.counters["quiet_frame_us"] = quietUs / n;
  state.counters["dispatch_us_per_cube"] = dispatchUs / cubes;
  state.counters["build_us_per_cube"] = buildUs / cubes;
  state.counters["allocs_per_cube"] = allocations / cubes;
  state.counters["objects_per_cube"] = objectsPerCube;
  const double joinUsPerCube = joinUs / (n * kReferenceRounds);
  state.counters["join_us_per_cube"] = joinUsPerCube;
  if (joinUsPerCube > 0.0) state.counters["ratio_to_join"] = (perCube / n) / joinUsPerCube;
  if (gJoinMidLevelUsPerCube > 0.0) state.counters["ratio_to_join_mid_level"] = (perCube / n) / gJoinMidLevelUsPerCube;
}
BENCHMARK(BM_FixedStepWith50BlocksBursting)
    ->ArgName("new_cubes")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
