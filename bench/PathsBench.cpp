// Cost of the path facility on a track-sized path: 40 anchors winding up, down and sideways
// over about 400 world units.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/paths/BezierPath.h"
#include "platform/paths/RoadMesh.h"
#include "platform/paths/VertexPath.h"

namespace {

using platform::BezierPath;
using platform::EndOfPathInstruction;
using platform::Vec3;
using platform::VertexPath;
using platform::VertexPathSettings;

// Times building a vertex path from a Bezier path, turning it in the world, looking it up by
// distance and by nearest point, and making a road mesh from it. The benchmarks start from the
// same MakeTrack shape, so their times can be set side by side. RunQueries serves the distance
// lookups: it prepares the path and the distances outside the timed loop, and its callers pass in
// only the lookup.
constexpr int kAnchors = 40;
constexpr int kQueries = 100000;

BezierPath MakeTrack() {
  std::vector<Vec3> anchors;
  for (int i = 0; i < kAnchors; ++i) {
    const float f = static_cast<float>(i);
    anchors.emplace_back(12.0f * std::sin(f * 0.7f), 3.0f * std::sin(f * 0.3f), 10.0f * f);
  }
  BezierPath path(anchors);
  // Steps of 5 flip the parity of i, so the roll alternates: 0 gets 15, 5 gets -15, 10 gets 15.
  for (int i = 0; i < kAnchors; i += 5) path.SetRoll(static_cast<std::size_t>(i), (i % 2 == 0) ? 15.0f : -15.0f);
  return path;
}

// Distances spread over the whole path in a fixed scrambled order, so the search cannot
// ride on the cache of the previous answer.
std::vector<float> ScrambledDistances(float length) {
  std::vector<float> d(kQueries);
  std::uint32_t x = 12345;
  for (float& v : d) {
    // Unsigned arithmetic wraps modulo 2^32, and the fixed seed gives the same order in every run.
    // Dropping the weak low 8 bits leaves 24, which a float holds exactly, so the factor runs from
    // 0 to just under 1. The first x is 87628868, and 342300 / 16777216 puts the first distance at
    // about 0.0204 of the length.
    x = x * 1664525u + 1013904223u;
    v = length * static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
  }
  return d;
}

void BM_BuildVertexPath(benchmark::State& state) {
  const BezierPath track = MakeTrack();
  // Benchmark arguments are integers, so this one is in hundredths: 50 gives 0.5 and 10 gives 0.1.
  const VertexPathSettings settings{static_cast<float>(state.range(0)) / 100.0f, 2.0f};
  VertexPath path;
  for (auto _ : state) {
    path.Build(track, settings);
    benchmark::DoNotOptimize(path.length());
  }
  state.counters["vertices"] = static_cast<double>(path.vertexCount());
}
BENCHMARK(BM_BuildVertexPath)->Arg(50)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_SetLocalToWorld(benchmark::State& state) {
  VertexPath path(MakeTrack());
  float angle = 0.0f;
  for (auto _ : state) {
    angle += 0.01f;
    // Built from the identity with a growing angle, so the matrix changes from call to call.
    path.SetLocalToWorld(glm::rotate(glm::mat4(1.0f), angle, Vec3(0, 1, 0)));
    benchmark::DoNotOptimize(path.length());
  }
  state.counters["vertices"] = static_cast<double>(path.vertexCount());
}
BENCHMARK(BM_SetLocalToWorld)->Unit(benchmark::kMicrosecond);

template <typename Query>
void RunQueries(benchmark::State& state, bool scrambled, Query query) {
  VertexPath path(MakeTrack());
  path.SetLocalToWorld(glm::translate(glm::mat4(1.0f), Vec3(3, 0, -2)));
  const float length = path.length();
  const std::vector<float> distances = ScrambledDistances(length);
  for (auto _ : state) {
    // The forward ride ends near 33,333 units, many track lengths on, which is why the callers
    // pass Loop.
    for (int i = 0; i < kQueries; ++i) {
      // A rider moving forward at 20 world units a second, 60 frames a second.
      const float d = scrambled ? distances[static_cast<std::size_t>(i)] : static_cast<float>(i) * (20.0f / 60.0f);
      benchmark::DoNotOptimize(query(path, d));
    }
  }
  // Shown in seconds per query with an SI prefix: "24n" is 24 ns.
  state.counters["per_query"] = benchmark::Counter(static_cast<double>(kQueries),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
  state.counters["vertices"] = static_cast<double>(path.vertexCount());
}

void BM_PointAtDistance(benchmark::State& state) {
  RunQueries(state, state.range(0) != 0,
             [](const VertexPath& p, float d) { return p.GetPointAtDistance(d, EndOfPathInstruction::Loop); });
}
BENCHMARK(BM_PointAtDistance)->Arg(0)->Arg(1)->ArgName("scrambled")->Unit(benchmark::kMillisecond);

void BM_RotationAtDistance(benchmark::State& state) {
  RunQueries(state, true,
             [](const VertexPath& p, float d) { return p.GetRotationAtDistance(d, EndOfPathInstruction::Loop); });
}
BENCHMARK(BM_RotationAtDistance)->Unit(benchmark::kMillisecond);

void BM_ClosestDistance(benchmark::State& state) {
  VertexPath path(MakeTrack());
  const float length = path.length();
  float d = 0.0f;
  for (auto _ : state) {
    // fmod wraps d back below the length. The timing covers both lookups, and the offset moves the
    // query point away from the sampled one.
    d = std::fmod(d + 7.3f, length);
    benchmark::DoNotOptimize(path.GetClosestDistanceAlongPath(path.GetPointAtDistance(d) + Vec3(0.5f, 1, 0)));
  }
  state.counters["vertices"] = static_cast<double>(path.vertexCount());
}
BENCHMARK(BM_ClosestDistance)->Unit(benchmark::kMicrosecond);

void BM_RoadMesh(benchmark::State& state) {
  const VertexPath path(MakeTrack());
  platform::RoadMesh road;
  road.roadWidth = 4.0f;
  for (auto _ : state) benchmark::DoNotOptimize(road.Build(path).positions.size());
}
BENCHMARK(BM_RoadMesh)->Unit(benchmark::kMicrosecond);

}  // namespace
