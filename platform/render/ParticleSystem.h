#pragma once
// Sparks, bursts and glows: particles simulated on the CPU, drawn as camera-facing squares.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/math/Random.h"
#include "platform/math/Types.h"
#include "platform/render/Material.h"

namespace platform {

class RenderSystem;

/// Where particles live once emitted: moving with the object, or left in the world.
enum class ParticleSystemSimulationSpace { Local, World };

/// The shape particles start in. Sphere: inside a ball of `radius`, flying outwards from
/// its centre. Circle: inside a disc of `radius` in the object's local xy plane, flying
/// outwards within that plane.
enum class ParticleSystemShapeType { Sphere, Circle };

/// The most particles a system keeps alive, and the most a rate or burst asks for.
inline constexpr double kMaxParticles = 100000;

/// The main settings, `ps->main` ("main" in data): `ps->main.startColor = c;`.
struct ParticleMainModule {
  /// Length of one cycle, seconds (above 0, at most 3600).
  float duration = 5.0f;
  /// Start a new cycle after `duration`; otherwise emission stops there.
  bool loop = true;
  /// Seconds a particle lives (above 0, at most 3600).
  float startLifetime = 5.0f;
  /// Initial speed, world units per second (-10000..10000; below 0 flies inwards).
  float startSpeed = 5.0f;
  /// Side length of a particle's square, world units (0..10000).
  float startSize = 1.0f;
  /// Colour of new particles (times the material's colour when drawn; 0..1 each).
  Rgba startColor = Rgba::White();
  /// Multiplier of gravity (0, -9.81, 0) acting on the particles.
  float gravityModifier = 0.0f;
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  /// Start playing each time the component becomes active.
  bool playOnAwake = true;
  /// Particles alive at most (0..100000); further emission is dropped.
  int maxParticles = 1000;

  static void Describe(Fields<ParticleMainModule>& fields);
};

/// A number of particles emitted at once (0..100000), `time` seconds into each cycle
/// (0..3600).
struct ParticleBurst {
  float time = 0.0f;
  int count = 30;

  static void Describe(Fields<ParticleBurst>& fields);
};

/// Continuous and burst emission, `ps->emission` ("emission" in data).
struct ParticleEmissionModule {
  bool enabled = true;
  /// Particles per second while playing (0..100000).
  float rateOverTime = 10.0f;
  /// At most 256 bursts.
  std::vector<ParticleBurst> bursts;

  static void Describe(Fields<ParticleEmissionModule>& fields);
};

/// Where particles start, `ps->shape` ("shape" in data): `ps->shape.radius = 3;`.
struct ParticleShapeModule {
  /// False: particles start at the object's origin, flying along its forward.
  bool enabled = true;
  ParticleSystemShapeType shapeType = ParticleSystemShapeType::Sphere;
  /// Radius of the sphere or circle, world units (0..10000).
  float radius = 1.0f;

  static void Describe(Fields<ParticleShapeModule>& fields);
};

/// One live particle.
struct Particle {
  Vec3 position{0.0f};  ///< in the simulation space (local: the object's frame)
  Vec3 velocity{0.0f};  ///< world units per second, same space
  Rgba color = Rgba::White();
  float size = 1.0f;
  float lifetime = 1.0f;  ///< seconds it lives
  float age = 0.0f;       ///< seconds it has lived
};

/// Emits and moves particles every frame on scaled time, in its Update. Deterministic: each
/// system draws its random numbers from its own generator, seeded from the engine's shared
/// `Random` when it wakes. In data:
/// `{"type": "ParticleSystem", "main": {"startColor": [1, 0.5, 0, 1], "loop": false},
///   "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 20}]},
///   "shape": {"radius": 0.5}, "material": "@materials/Spark"}`.
/// Drawn as soft round spots, by alpha when the material's shader is Transparent (in
/// emission order, not sorted) and additively otherwise.
class ParticleSystem final : public Component {
 public:
  ~ParticleSystem() override;

  ParticleMainModule main;
  ParticleEmissionModule emission;
  ParticleShapeModule shape;

  /// Starts (or goes on) playing: emission runs from the start of a cycle if it had stopped.
  void Play();
  /// Stops emitting; live particles go on until their lifetime ends.
  void Stop();
  /// Removes every live particle (playing or not).
  void Clear();
  /// Emits `count` particles now, playing or not (capped by `maxParticles`; 0 or less emits
  /// none).
  void Emit(int count);
  /// True from `Play` until `Stop`, or until a non-looping cycle ended and its particles died.
  bool isPlaying() const { return playing_; }
  /// True while emission runs (playing and within the cycle).
  bool isEmitting() const { return playing_ && emittingCycle_; }
  /// Number of live particles.
  std::size_t particleCount() const { return particles_.size(); }
  /// The live particles, in emission order.
  const std::vector<Particle>& particles() const { return particles_; }
  /// Seconds into the current cycle.
  float time() const { return static_cast<float>(cycleTime_); }
  /// Advances by `seconds`: ages and moves particles, then emits what is due.
  void Simulate(float seconds);

  /// The material drawn (null: Additive white).
  Material* sharedMaterial() const { return material_.Get(); }
  void SetSharedMaterial(Material* material) { material_ = material; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Describe(Fields<ParticleSystem>& fields);

 private:
  friend class RenderSystem;

  void EmitOne();
  void EmitDue(double from, double to, bool includeStart);

  Ref<Material> material_;
  std::vector<Particle> particles_;
  RandomGenerator random_;
  double cycleTime_ = 0.0;
  double emissionCarry_ = 0.0;
  bool playing_ = false;
  bool emittingCycle_ = false;
  bool freshCycle_ = false;
  RenderSystem* system_ = nullptr;
  std::size_t renderSlot_ = static_cast<std::size_t>(-1);
};

}  // namespace platform
