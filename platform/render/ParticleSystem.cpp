/*
 * Simulates particles on the CPU: each step ages and moves the living ones, drops the expired,
 * then emits what the elapsed part of the cycle calls for. A cycle runs from 0 to the duration and
 * either wraps or ends emission. Playing and emitting are separate states, so a system that does
 * not loop still counts as playing until its last particle dies. While enabled it is registered
 * with the render system.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/time/Time.h"
#include "platform/render/RenderSystem.h"

namespace platform {
namespace {
constexpr float kGravity = -9.81f;
// Rounding slack when turning accumulated emission into whole particles, so 60 frames of
// 1/60 s at 10 per second give exactly 10.
constexpr double kEmitEpsilon = 1e-6;
}  // namespace

ParticleSystem::~ParticleSystem() {
  if (system_) system_->Remove(*this);
}

void ParticleSystem::Play() {
  // Does nothing while playing, even if emission has ended and only leftover particles remain.
  // Otherwise the cycle restarts at 0, and living particles are kept.
  if (playing_) return;
  playing_ = true;
  emittingCycle_ = true;
  freshCycle_ = true;
  cycleTime_ = 0.0;
  emissionCarry_ = 0.0;
}

// Ends emission only; `Simulate` goes on moving and ageing the living particles until they expire.
void ParticleSystem::Stop() {
  playing_ = false;
  emittingCycle_ = false;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  // Only as many as there is room for: a huge count costs nothing beyond the cap.
  const int room = main.maxParticles - static_cast<int>(particles_.size());
  // A negative count or no room left gives no iterations.
  for (int i = 0; i < std::min(count, room); ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
  Vec3 position(0.0f);
  Vec3 direction(0, 0, 1);
  if (shape.enabled) {
    const float radius = std::max(shape.radius, 0.0f);
    if (shape.shapeType == ParticleSystemShapeType::Circle) {
      const float angle = random_.Value() * 2.0f * std::numbers::pi_v<float>;
      direction = Vec3(std::cos(angle), std::sin(angle), 0.0f);
      // The square root spreads particles evenly over the disc: a draw of 0.25 lands at half the
      // radius, which encloses a quarter of the area.
      position = direction * (std::sqrt(random_.Value()) * radius);
    } else {
      position = random_.InsideUnitSphere() * radius;
      const float length = glm::length(position);
      // At the centre, as with radius 0, there is no outward direction to normalise, so a random
      // one is taken.
      direction = length > 1e-6f ? position / length : random_.OnUnitSphere();
    }
  }
  Particle p;
  p.color = main.startColor;
  p.size = main.startSize;
  p.lifetime = std::max(main.startLifetime, 1e-4f);
  // World particles are placed once at birth and then ignore the object's movement; local ones are
  // stored in the object's space.
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
    p.position = transform()->TransformPoint(position);
    p.velocity = transform()->TransformDirection(direction) * main.startSpeed;
  } else {
    p.position = position;
    p.velocity = direction * main.startSpeed;
  }
  particles_.push_back(p);
}

void ParticleSystem::EmitDue(double from, double to, bool includeStart) {
  if (!emission.enabled) return;
  for (const ParticleBurst& burst : emission.bursts) {
    const double t = burst.time;
    // The start is excluded unless the cycle is fresh, so a burst on the border of two steps fires
    // once. With steps 0 to 0.5 and 0.5 to 1, a burst at 0.5 belongs to the first, and one at 0
    // fires only through `includeStart`.
    if ((includeStart ? t >= from : t > from) && t <= to) Emit(burst.count);
  }
  const double rate = std::isfinite(emission.rateOverTime) ? std::max(0.0, static_cast<double>(emission.rateOverTime)) : 0.0;
  emissionCarry_ += rate * (to - from);
  const double whole = std::floor(emissionCarry_ + kEmitEpsilon);
  // The fraction waits for the next step: 10 per second over 0.25 s gives 2.5, so 2 are emitted
  // and 0.5 is carried. The clamp absorbs a tiny negative rest left by the epsilon. Particles that
  // find no room are not carried over.
  emissionCarry_ = std::max(0.0, emissionCarry_ - whole);
  // Never more than there is room for: a rate set from code may ask for more than an int holds.
  const double room = std::max(0.0, static_cast<double>(main.maxParticles) - static_cast<double>(particles_.size()));
  Emit(static_cast<int>(std::min(whole, room)));
}

void ParticleSystem::Simulate(float seconds) {
  // Written as a negation so that NaN is rejected along with negative steps. Zero passes and can
  // still fire a burst at time 0.
  if (!(seconds >= 0.0f)) return;
  // Age and move first: particles emitted below start this frame where they were born.
  Vec3 gravity(0.0f, kGravity * main.gravityModifier, 0.0f);
  if (main.simulationSpace == ParticleSystemSimulationSpace::Local)
    gravity = transform()->InverseTransformDirection(gravity);
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity += gravity * seconds;
    p.position += p.velocity * seconds;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (playing_ && emittingCycle_) {
    // The lower limit keeps the division and the loop below from working with a zero duration.
    const double duration = std::max(static_cast<double>(main.duration), 1e-3);
    double from = cycleTime_;
    double to = cycleTime_ + seconds;
    // A step over many cycles (a warm-up from code; a frame is at most 0.1 s) runs the last
    // 64 only: what the earlier ones would emit is dropped, so the step ends in bounded time.
    constexpr double kMostCycles = 64;
    if (main.loop && to / duration > kMostCycles) {
      from = 0.0;
      // With duration 1 and `to` at 100.25 this gives 63.25: 63 whole cycles and the last partial
      // one, ending at the same phase.
      to = duration * (kMostCycles - 1) + std::fmod(to, duration);
      freshCycle_ = true;
    }
    // Each pass finishes one cycle. With duration 5, a step from 4.9 to 5.2 emits for 4.9 to 5
    // here, then wraps and leaves 0 to 0.2 of a fresh cycle for the call after the loop.
    while (to >= duration) {
      EmitDue(from, duration, freshCycle_);
      freshCycle_ = false;
      if (!main.loop) {
        emittingCycle_ = false;
        to = duration;
        break;
      }
      to -= duration;
      from = 0.0;
      freshCycle_ = true;
    }
    if (emittingCycle_) {
      EmitDue(from, to, freshCycle_);
      freshCycle_ = false;
    }
    cycleTime_ = to;
  }
  if (playing_ && !emittingCycle_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Awake() {
  // Two 32-bit draws from the shared generator fill the 64-bit seed.
  random_.Seed((static_cast<std::uint64_t>(Random::Shared().NextU32()) << 32) | Random::Shared().NextU32());
}

void ParticleSystem::OnEnable() {
  system_ = RenderSystem::For(*this);
  if (system_) system_->Add(*this);
  if (main.playOnAwake) {
    // Gets past the early return in `Play`, so enabling restarts the cycle even if `Play` was
    // called before.
    playing_ = false;
    Play();
  }
}

void ParticleSystem::OnDisable() {
  if (system_) system_->Remove(*this);
  // Keeps the destructor from removing this system a second time.
  system_ = nullptr;
  Stop();
  Clear();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleMainModule::Describe(Fields<ParticleMainModule>& fields) {
  // The limits here describe the fields as data; code can write them directly, so the simulation
  // clamps duration, lifetime and rate again itself.
  fields.Field("duration", &ParticleMainModule::duration).Above(0).Max(3600)
      .Field("loop", &ParticleMainModule::loop)
      .Field("startLifetime", &ParticleMainModule::startLifetime).Above(0).Max(3600)
      .Field("startSpeed", &ParticleMainModule::startSpeed).Range(-10000, 10000)
      .Field("startSize", &ParticleMainModule::startSize).Range(0, 10000)
      .Field("startColor", &ParticleMainModule::startColor).Range(0, 1)
      .Field("gravityModifier", &ParticleMainModule::gravityModifier)
      .Enum("simulationSpace", &ParticleMainModule::simulationSpace,
            {{"Local", static_cast<int>(ParticleSystemSimulationSpace::Local)},
             {"World", static_cast<int>(ParticleSystemSimulationSpace::World)}})
      .Field("playOnAwake", &ParticleMainModule::playOnAwake)
      .Field("maxParticles", &ParticleMainModule::maxParticles).Range(0, kMaxParticles);
}

void ParticleBurst::Describe(Fields<ParticleBurst>& fields) {
  fields.Field("time", &ParticleBurst::time).Range(0, 3600).Field("count", &ParticleBurst::count).Range(0, kMaxParticles);
}

void ParticleEmissionModule::Describe(Fields<ParticleEmissionModule>& fields) {
  fields.Field("enabled", &ParticleEmissionModule::enabled)
      .Field("rateOverTime", &ParticleEmissionModule::rateOverTime).Range(0, kMaxParticles)
      .Field("bursts", &ParticleEmissionModule::bursts).MaxCount(256);
}

void ParticleShapeModule::Describe(Fields<ParticleShapeModule>& fields) {
  fields.Field("enabled", &ParticleShapeModule::enabled)
      .Enum("shapeType", &ParticleShapeModule::shapeType,
            {{"Sphere", static_cast<int>(ParticleSystemShapeType::Sphere)},
             {"Circle", static_cast<int>(ParticleSystemShapeType::Circle)}})
      .Field("radius", &ParticleShapeModule::radius).Range(0, 10000);
}

void ParticleSystem::Describe(Fields<ParticleSystem>& fields) {
  fields.Field("main", &ParticleSystem::main)
      .Field("emission", &ParticleSystem::emission)
      .Field("shape", &ParticleSystem::shape)
      .Field("material", &ParticleSystem::material_)
      .Action("Play", &ParticleSystem::Play)
      .Action("Stop", &ParticleSystem::Stop)
      .Action("Clear", &ParticleSystem::Clear);
}

}  // namespace platform
