// Rendering costs: one frame of 5,000 cubes of 3 materials at 540 x 960 drawn offscreen
// (Mesa's software rasteriser here), the CPU side of building that frame, and particles.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Render.h"
#include "platform/render/RenderSystem.h"

namespace platform {
namespace {

// Measures drawing a grid of cubes through GL, building the same frame on the CPU alone, and
// stepping particles. CubeScene fills an engine with a camera, a light and the cubes, and the
// first two benchmarks share it. The GL one attaches a renderer to the scene's RenderSystem and
// runs whole engine frames, while BM_BuildFrame calls the RenderSystem directly and needs no GL
// context. The particle benchmark uses an engine of its own.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A track-like field of cubes in front of a camera: 50 across, 10 high, 10 deep.
struct CubeScene {
  Engine engine{EngineOptions{1}};
  Material red{"Red", MaterialShader::Standard, Rgba(1, 0, 0, 1)};
  Material green{"Green", MaterialShader::Standard, Rgba(0, 1, 0, 1)};
  Material blue{"Blue", MaterialShader::Unlit, Rgba(0, 0, 1, 1)};

  explicit CubeScene(int cubes) {
    RegisterRender(engine.registry());
    Screen::SetSize(kWidth, kHeight);
    GameObject* camera = engine.scene().CreateGameObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform()->SetPosition({0, 5, -100});
    camera->AddComponent<Camera>();
    GameObject* sun = engine.scene().CreateGameObject("Sun");
    sun->transform()->SetRotation(Euler(50, -30, 0));
    sun->AddComponent<Light>();
    Material* materials[] = {&red, &green, &blue};
    for (int i = 0; i < cubes; ++i) {
      GameObject* o = engine.scene().CreateGameObject("Cube");
      // x runs from -25 to 24, y from 0 to 9, and z grows by 2 for each full layer of 500. Cube
      // 1234 lands at (9, 4, 4) and, as 1234 % 3 is 1, is green.
      o->transform()->SetPosition({static_cast<float>(i % 50) - 25, static_cast<float>(i / 50 % 10),
                                   static_cast<float>(i / 500) * 2});
      o->AddComponent<MeshFilter>()->mesh = PrimitiveType::Cube;
      o->AddComponent<MeshRenderer>()->SetSharedMaterial(materials[i % 3]);
    }
  }
};

void BM_RenderCubesOffscreen(benchmark::State& state) {
  std::string error;
  auto context = OffscreenContext::Create(kWidth, kHeight, &error);
  if (!context) {
    state.SkipWithError(("no offscreen GL context: " + error).c_str());
    return;
  }
  // GL calls need a current context, so the context is created first; being declared first, it is
  // also destroyed last.
  auto renderer = GlRenderer::Create(&error);
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  CubeScene scene(static_cast<int>(state.range(0)));
  RenderSystem& system = RenderSystem::Of(scene.engine);
  system.SetBackend(renderer.get());
  scene.engine.RunFrame(1.0 / 60.0);  // uploads the cube mesh
  // Waits for the warm-up frame, so that its drawing does not spill into the first timed one.
  context->Finish();
  for (auto _ : state) {
    scene.engine.RunFrame(1.0 / 60.0);
    context->Finish();  // count the rasterising, not only the issuing
  }
  state.counters["drawCalls"] = system.stats().drawCalls;
  state.counters["instances"] = system.stats().meshInstances;
  state.SetLabel(renderer->description());
  // Detached while the renderer still exists, and after the last frame's stats have been read.
  system.SetBackend(nullptr);
}
// Wall-clock time, because a software rasteriser may work on other threads, which this thread's
// CPU time would miss.
BENCHMARK(BM_RenderCubesOffscreen)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BuildFrame(benchmark::State& state) {
  CubeScene scene(static_cast<int>(state.range(0)));
  RenderSystem& system = RenderSystem::Of(scene.engine);
  RenderFrame frame;
  for (auto _ : state) {
    system.BuildFrame(frame);
    benchmark::DoNotOptimize(frame.instances.data());
  }
  // Reads the last frame built; at(0) throws if that frame has no camera.
  state.counters["batches"] = static_cast<double>(frame.cameras.at(0).opaque.size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildFrame)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_ParticlesSimulate(benchmark::State& state) {
  Engine engine(EngineOptions{1});
  RegisterRender(engine.registry());
  auto* ps = engine.scene().CreateGameObject("Fx")->AddComponent<ParticleSystem>();
  ps->main.maxParticles = static_cast<int>(state.range(0));
  // At 1/60 second a step, this lifetime lasts about 60 million steps, so particles do not expire
  // and thin out the load during the run.
  ps->main.startLifetime = 1e6f;
  ps->main.gravityModifier = 1;
  ps->Emit(static_cast<int>(state.range(0)));
  for (auto _ : state) ps->Simulate(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticlesSimulate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace platform
