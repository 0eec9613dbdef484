// ParticleSystem: emission by rate and bursts, lifetimes, play state, determinism.

#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "platform/render/Render.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

// Drives particle systems frame by frame, or by direct Emit and Simulate calls, and checks how
// many particles live, where they start and whether the system still plays. Make applies a test's
// settings before the system wakes; settings changed later on the returned pointer affect the next
// Emit. Expected counts follow from rate, bursts, lifetime and the fixture's frame step of 1/60 s.
// The last tests cover extreme settings and loading the modules from data records.
class ParticleSystemTest : public testing::EngineFixture {
 protected:
  ParticleSystemTest() { RegisterRender(engine().registry()); }

  // A system with its settings given before it wakes (as data would set them).
  ParticleSystem* Make(const std::function<void(ParticleSystem&)>& setup) {
    GameObject* o = Create("Fx");
    // The component does not wake while its object is inactive, so a setup that turns playOnAwake
    // off comes in time to keep the system from starting.
    o->SetActive(false);
    auto* ps = o->AddComponent<ParticleSystem>();
    setup(*ps);
    o->SetActive(true);
    return ps;
  }

  // Frame count after which `seconds` have passed at 1/60 s a frame.
  static int Frames(double seconds) { return static_cast<int>(std::lround(seconds * 60.0)); }
};

// Entries of `expected` must be in ascending time, because the test runs only the frames between
// one entry and the next.
struct BurstCase {
  const char* name;
  float burstTime;
  int count;
  float lifetime;
  // (seconds since the system started, particles alive then)
  std::vector<std::pair<double, int>> expected;

  friend void PrintTo(const BurstCase& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one the engine fixture already has.
class ParticleBurstTest : public ParticleSystemTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(ParticleBurstTest, BurstEmitsItsCountAtItsTimeAndParticlesDieAfterTheirLifetime) {
  const BurstCase& c = GetParam();
  ParticleSystem* ps = Make([&](ParticleSystem& s) {
    // Without looping a burst can fire once at most, and with a rate of 0 the bursts are the only
    // source of particles.
    s.main.loop = false;
    s.main.duration = 3.0f;
    s.main.startLifetime = c.lifetime;
    s.emission.rateOverTime = 0;
    s.emission.bursts = {{c.burstTime, c.count}};
  });
  int frame = 0;
  for (const auto& [seconds, alive] : c.expected) {
    const int target = Frames(seconds);
    // For "Later" the times 0.4 and 0.55 s are frames 24 and 33, so the second entry runs 9 more
    // frames.
    RunFrames(target - frame);
    frame = target;
    EXPECT_EQ(static_cast<int>(ps->particleCount()), alive) << c.name << " at " << seconds << " s";
  }
}

// "Capped" asks for 5000 particles and gets 1000, the limit that applies when maxParticles is left
// alone. The burst of "AfterDuration" is set for 4 s, past the 3 s duration, so it never fires.
// The sample times keep clear of births and deaths: the particles of "Later" are born at 0.5 s and
// die at 0.75 s, and the checks fall at 0.7 and 0.85 s.
INSTANTIATE_TEST_SUITE_P(
    Bursts, ParticleBurstTest,
    ::testing::Values(BurstCase{"AtStart", 0.0f, 20, 1.0f, {{0.1, 20}, {0.9, 20}, {1.2, 0}}},
                      BurstCase{"Later", 0.5f, 7, 0.25f, {{0.4, 0}, {0.55, 7}, {0.7, 7}, {0.85, 0}}},
                      BurstCase{"Capped", 0.0f, 5000, 2.0f, {{0.1, 1000}, {1.9, 1000}, {2.2, 0}}},
                      BurstCase{"AfterDuration", 4.0f, 9, 1.0f, {{4.5, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleSystemTest, RateOverTimeEmitsThatManyPerSecond) {
  ParticleSystem* ps = Make([](ParticleSystem& s) {
    s.emission.rateOverTime = 10;
    // Ten seconds outlast the two seconds run here, so no particle dies and the count equals the
    // number emitted.
    s.main.startLifetime = 10;
  });
  RunFrames(60);
  EXPECT_EQ(ps->particleCount(), 10u);
  RunFrames(60);
  EXPECT_EQ(ps->particleCount(), 20u);
}

TEST_F(ParticleSystemTest, StopStopsEmissionAndParticlesLiveOn) {
  ParticleSystem* ps = Make([](ParticleSystem& s) {
    s.emission.rateOverTime = 30;
    s.main.startLifetime = 1;
  });
  RunFrames(30);
  EXPECT_TRUE(ps->isPlaying());
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  const std::size_t alive = ps->particleCount();
  // 30 a second over half a second is about 15; the looser bound leaves room for rounding at the
  // frame edges.
  EXPECT_GT(alive, 10u);
  // Ten frames bring the oldest particle to about 0.67 s, still short of its 1 s lifetime. The 60
  // frames after that outlast even the youngest.
  RunFrames(10);
  EXPECT_LE(ps->particleCount(), alive);
  EXPECT_GT(ps->particleCount(), 0u);
  RunFrames(60);
  EXPECT_EQ(ps->particleCount(), 0u);
  ps->Play();
  RunFrames(30);
  // Play after Stop emits at the full rate again: 30 frames give 15, give or take the one at a
  // frame's edge.
  EXPECT_NEAR(static_cast<double>(ps->particleCount()), 15.0, 1.0);
}

TEST_F(ParticleSystemTest, PlayOnAwakeOffWaitsForPlayAndEmitWorksAnyway) {
  ParticleSystem* ps = Make([](ParticleSystem& s) { s.main.playOnAwake = false; });
  RunFrames(30);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0u);
  // Emit adds its particles at once, with no frame run and the system not playing.
  ps->Emit(4);
  EXPECT_EQ(ps->particleCount(), 4u);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0u);
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsPlayingWhenItsLastParticleDies) {
  ParticleSystem* ps = Make([](ParticleSystem& s) {
    s.main.loop = false;
    s.main.duration = 0.5f;
    s.main.startLifetime = 0.5f;
    s.emission.rateOverTime = 20;
  });
  // At 0.6 s emission has ended with the 0.5 s duration, but particles born shortly before that
  // live until nearly 1 s, so the system still counts as playing. The next 0.5 s takes it past the
  // last death.
  RunFrames(Frames(0.6));
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  RunFrames(Frames(0.5));
  EXPECT_EQ(ps->particleCount(), 0u);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, LoopingBurstsFireEachCycle) {
  ParticleSystem* ps = Make([](ParticleSystem& s) {
    s.main.duration = 0.5f;
    s.main.startLifetime = 10;
    s.emission.rateOverTime = 0;
    s.emission.bursts = {{0.0f, 3}};
  });
  RunFrames(Frames(1.6));  // cycles start at 0, 0.5, 1.0 and 1.5 s
  // Four cycles of 3 particles, and none has reached its 10 s lifetime.
  EXPECT_EQ(ps->particleCount(), 12u);
}

TEST_F(ParticleSystemTest, ShapeRadiusBoundsWhereParticlesStart) {
  ParticleSystem* ps = Make([](ParticleSystem& s) {
    s.main.playOnAwake = false;
    s.main.startSpeed = 0;
  });
  ps->shape.radius = 3;
  ps->Emit(200);
  float farthest = 0;
  for (const Particle& p : ps->particles()) farthest = std::max(farthest, glm::length(p.position));
  EXPECT_LE(farthest, 3.0f + 1e-4f);
  // A start beyond 2 shows that the positions spread outwards through the radius and do not huddle
  // at the centre.
  EXPECT_GT(farthest, 2.0f);
  ps->Clear();
  ps->shape.shapeType = ParticleSystemShapeType::Circle;
  ps->Emit(50);
  // The circle lies in the object's xy plane, so each start has z = 0.
  for (const Particle& p : ps->particles()) EXPECT_FLOAT_EQ(p.position.z, 0.0f);
}

TEST_F(ParticleSystemTest, StartColourChangesApplyToNewParticles) {
  ParticleSystem* ps = Make([](ParticleSystem& s) { s.main.playOnAwake = false; });
  ps->Emit(1);
  ps->main.startColor = Rgba(1, 0, 0, 1);
  ps->Emit(1);
  // A particle takes its colour at birth, so the first one stays white after startColor changes.
  EXPECT_EQ(ps->particles()[0].color, Rgba::White());
  EXPECT_EQ(ps->particles()[1].color, Rgba(1, 0, 0, 1));
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayWhenTheObjectMovesAndGravityPulls) {
  ParticleSystem* ps = Make([](ParticleSystem& s) {
    s.main.playOnAwake = false;
    s.main.simulationSpace = ParticleSystemSimulationSpace::World;
    s.main.startSpeed = 0;
    s.main.gravityModifier = 1;
    // With the shape off, particles start exactly at the object's position, which allows the exact
    // comparison below.
    s.shape.enabled = false;
  });
  ps->transform()->SetPosition({5, 0, 0});
  ps->Emit(1);
  EXPECT_EQ(ps->particles()[0].position, Vec3(5, 0, 0));
  ps->transform()->SetPosition({0, 0, 0});
  ps->Simulate(1.0f);
  EXPECT_FLOAT_EQ(ps->particles()[0].position.x, 5.0f);
  // The whole second is one step in which gravity changes the velocity first and the new velocity
  // then moves the particle: -9.81 * 1 * 1. Exact free fall, or many small steps, would end near
  // -4.9.
  EXPECT_NEAR(ps->particles()[0].position.y, -9.81f, 1e-4f);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
  auto positions = [] {
    // Each call builds its own engine from the same options, so both runs begin with the same
    // random state and share nothing else.
    Engine engine(EngineOptions{77});
    RegisterRender(engine.registry());
    auto* ps = engine.scene().CreateGameObject("Fx")->AddComponent<ParticleSystem>();
    ps->Emit(5);
    std::vector<Vec3> out;
    for (const Particle& p : ps->particles()) out.push_back(p.position);
    return out;
  };
  EXPECT_EQ(positions(), positions());
}

// Settings from code beyond what data accepts: a rate whose count overflows an int, a step
// over billions of cycles. Emission stops at the cap and the step ends.
TEST_F(ParticleSystemTest, HugeRatesAndStepsStayWithinTheCap) {
  ParticleSystem* ps = Make([](ParticleSystem& s) {
    s.main.maxParticles = 500;
    s.main.duration = 0.001f;
    s.main.startLifetime = 3600.0f;
    // One frame's share is 1e12 / 60, about 1.7e10 particles, while an int ends near 2.1e9.
    s.emission.rateOverTime = 1e12f;
  });
  RunFrames(2);
  EXPECT_EQ(ps->particleCount(), 500u);
  ps->Clear();
  ps->Simulate(1e9f);
  EXPECT_EQ(ps->particleCount(), 500u);
  EXPECT_TRUE(ps->isPlaying());
  // time() is the position within the current cycle, so it stays below the duration however far
  // the step went.
  EXPECT_LT(ps->time(), 0.001f);
}

TEST_F(ParticleSystemTest, ModulesLoadFromDataRecords) {
  const TypeInfo* type = engine().registry().Find("ParticleSystem");
  ASSERT_NE(type, nullptr);
  ParticleSystem* ps = Make([](ParticleSystem& s) { s.main.playOnAwake = false; });
  // In data a colour is a list of numbers and an enum value is given by its name.
  const FieldValue main(FieldValue::Map{{"startColor", FieldValue(FieldValue::List{1.0, 0.5, 0.0, 1.0})},
                                        {"loop", FieldValue(false)},
                                        {"simulationSpace", FieldValue("World")}});
  const FieldValue emission(FieldValue::Map{
      {"rateOverTime", FieldValue(0)},
      {"bursts", FieldValue(FieldValue::List{FieldValue(FieldValue::Map{{"time", FieldValue(0.25)}, {"count", FieldValue(20)}})})}});
  const FieldValue shape(FieldValue::Map{{"radius", FieldValue(0.5)}});
  EXPECT_EQ(type->FindField("main")->assign(static_cast<Object*>(ps), main), "");
  EXPECT_EQ(type->FindField("emission")->assign(static_cast<Object*>(ps), emission), "");
  EXPECT_EQ(type->FindField("shape")->assign(static_cast<Object*>(ps), shape), "");
  EXPECT_EQ(ps->main.startColor, Rgba(1, 0.5f, 0, 1));
  EXPECT_FALSE(ps->main.loop);
  EXPECT_EQ(ps->main.simulationSpace, ParticleSystemSimulationSpace::World);
  ASSERT_EQ(ps->emission.bursts.size(), 1u);
  EXPECT_EQ(ps->emission.bursts[0].count, 20);
  EXPECT_FLOAT_EQ(ps->shape.radius, 0.5f);
  // A key the module does not have is refused, and the message names both the key and the record
  // type.
  EXPECT_EQ(type->FindField("shape")->assign(static_cast<Object*>(ps), FieldValue(FieldValue::Map{{"size", FieldValue(1)}})),
            "unknown field \"size\" of ParticleShapeModule");
}

}  // namespace
}  // namespace platform
