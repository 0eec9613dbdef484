// Contact events: one enter per new touching pair, to both sides, in a fixed order, after
// each physics step.

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::ContactLog;
using testing::ContactRecorder;
using testing::Motion;
using testing::TransformMover;

// Builds small scenes with the fixture's helpers, runs a number of physics steps and compares the
// contact log as a whole. A log line reads "receiver kind other", and lines pile up through a
// test, so a later check repeats the earlier lines. Within a pair the collider registered first is
// told first, which makes the order of creation in a test part of its expectation. A step lasts a
// fiftieth of a second, so the step counts follow from speeds and distances. Parameterised
// fixtures run one scene over several shapes, motions or ways of removing an object.
class ContactEventsTest : public testing::PhysicsFixture {};

// The 150 steps are three seconds, while the fall of 2.5 units takes about 0.7, so most of the run
// is resting contact. The exact log shows that resting adds no further lines. A box of side 1 on a
// ground surface at y = 0 settles with its centre at 0.5.
TEST_F(ContactEventsTest, BoxDroppedOnGroundCollidesOnceOnBothSidesAndComesToRest) {
  GameObject* ground = Ground();
  GameObject* crate = Box("Crate", Vec3(0.0f, 3.0f, 0.0f), Vec3(1.0f), Motion::Dynamic);

  Step(150);

  EXPECT_THAT(ContactLog(), ElementsAre("Ground collision Crate", "Crate collision Ground"));
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(crate->transform()->position().x, 0.0f, 1e-3f);
  EXPECT_LT(glm::length(Body(crate).velocity()), 0.05f);
  // Both heard of the same contact in the same step.
  EXPECT_EQ(Recorder(ground).steps, Recorder(crate).steps);
}

// Checks the contents of the two Collision records made for one contact: whom each names, and how
// normals, points and velocities mirror each other.
TEST_F(ContactEventsTest, CollisionTellsEachSideAboutTheOther) {
  GameObject* ground = Ground();
  GameObject* crate = Box("Crate", Vec3(0.0f, 2.0f, 0.0f), Vec3(1.0f), Motion::Dynamic);
  Step(60);

  // Must stop the test on failure: front() on an empty vector is undefined. The references taken
  // below point into the recorders' lists, so no step may run while they are in use.
  ASSERT_EQ(Recorder(crate).collisions.size(), 1u);
  ASSERT_EQ(Recorder(ground).collisions.size(), 1u);
  const Collision& seenByCrate = Recorder(crate).collisions.front();
  const Collision& seenByGround = Recorder(ground).collisions.front();

  EXPECT_EQ(seenByCrate.collider.Get(), ground->GetComponent<BoxCollider>());
  EXPECT_EQ(seenByCrate.gameObject.Get(), ground);
  EXPECT_EQ(seenByCrate.transform.Get(), ground->transform());
  // The ground has a collider but no body, so the crate sees an empty rigidbody, while the ground
  // sees the crate's.
  EXPECT_TRUE(seenByCrate.rigidbody.IsEmpty());
  EXPECT_EQ(seenByGround.rigidbody.Get(), &Body(crate));

  // At least one contact point is needed before GetContact(0) is read below.
  ASSERT_GE(seenByCrate.contactCount(), 1);
  ASSERT_EQ(seenByGround.contactCount(), seenByCrate.contactCount());
  // Normals push the receiver away from the other side.
  EXPECT_NEAR(seenByCrate.GetContact(0).normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(seenByGround.GetContact(0).normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(seenByCrate.GetContact(0).point.y, 0.0f, 0.1f);
  // The crate fell about 1.5 units: it met the ground at roughly 5.4 units per second.
  EXPECT_GT(seenByCrate.relativeVelocity.y, 4.5f);
  // The velocity is the other side's minus the receiver's. The crate falls at about -5.4 and the
  // ground stands still, so the crate sees 0 - (-5.4) = +5.4 and the ground sees the opposite.
  EXPECT_NEAR(seenByGround.relativeVelocity.y, -seenByCrate.relativeVelocity.y, 1e-5f);
}

// The overlap lasts from y = 0.75 down to -0.75, which is many steps, yet it yields one line per
// side.
TEST_F(ContactEventsTest, TriggersReportOverlapsAndNeverPush) {
  Box("Gate", Vec3(0.0f, 0.0f, 0.0f), Vec3(4.0f, 0.5f, 4.0f), Motion::Static, true);
  GameObject* crate = Box("Crate", Vec3(0.0f, 2.0f, 0.0f), Vec3(1.0f), Motion::Dynamic);

  Step(50);  // one second: the crate falls freely through the gate

  EXPECT_THAT(ContactLog(), ElementsAre("Gate trigger Crate", "Crate trigger Gate"));
  // Free fall for a second covers about 4.9 units, from 2 to roughly -2.9. Had the gate pushed,
  // the crate would have rested at 0.75.
  EXPECT_LT(crate->transform()->position().y, -1.5f);
}

// ---- A kinematic trigger moved by its transform through static colliders ----

struct PassCase {
  // Doubles as the test's name suffix, so it may hold only letters, digits and underscores.
  const char* name;
  bool targetIsTrigger;
  bool targetIsSphere;
  // GoogleTest finds this through the argument's type and prints the name instead of the raw bytes
  // of the struct.
  friend void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }
};

// PhysicsFixture is a test class already, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second test base.
class KinematicPassTest : public testing::PhysicsFixture, public ::testing::WithParamInterface<PassCase> {};

// The runner's radius and the target's half width are both 0.5, so they overlap while the runner
// is within 1 unit of the centre: 2 units of travel, or about ten steps each way. One pair of
// lines per pass shows that staying inside does not report again.
TEST_P(KinematicPassTest, ReportsOncePerEntryAndAgainAfterLeaving) {
  const PassCase& c = GetParam();
  // The target is made before the runner and so comes first in the log. Even the solid target
  // gives trigger lines, since the runner is a trigger.
  if (c.targetIsSphere) Ball("Target", Vec3(0.0f), 0.5f, Motion::Static, c.targetIsTrigger);
  else Box("Target", Vec3(0.0f), Vec3(1.0f), Motion::Static, c.targetIsTrigger);
  GameObject* runner = Ball("Runner", Vec3(-5.0f, 0.0f, 0.0f), 0.5f, Motion::Kinematic, true);
  auto* mover = runner->AddComponent<TransformMover>();
  mover->velocity = Vec3(10.0f, 0.0f, 0.0f);  // 0.2 units a step: several steps inside

  Step(50);  // to x = 5, through the target
  EXPECT_THAT(ContactLog(), ElementsAre("Target trigger Runner", "Runner trigger Target"));
  EXPECT_NEAR(runner->transform()->position().x, 5.0f, 1e-3f);

  // A second entry can be reported only if the pair was dropped when the runner left on the first
  // pass.
  mover->velocity = -mover->velocity;
  Step(50);  // back through it
  EXPECT_THAT(ContactLog(), ElementsAre("Target trigger Runner", "Runner trigger Target", "Target trigger Runner",
                                        "Runner trigger Target"));
  // A kinematic body reports the speed of its moves.
  EXPECT_NEAR(Body(runner).velocity().x, -10.0f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Targets, KinematicPassTest,
                         ::testing::Values(PassCase{"StaticTriggerBox", true, false},
                                           PassCase{"StaticSolidBox", false, false},
                                           PassCase{"StaticTriggerSphere", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A trigger meets a body as far as their shapes reach, the margins Bullet keeps inside
// them included: deep inside, just overlapping, and just apart.
struct TriggerReachCase {
  const char* name;
  const char* shape;  // "sphere" (radius 0.5), "capsule" (radius 0.5, height 2, upright), "box" (side 1)
  float x;            // the probe's centre; the trigger is a box of side 2 at the origin
  bool offCentre;     // the probe's collider sits 1 unit above its body's origin (a compound)
  bool meets;
  friend void PrintTo(const TriggerReachCase& c, std::ostream* os) { *os << c.name; }
};

// The gate reaches 1 unit from the origin and each probe shape 0.5 along x, so they meet below x =
// 1.5. The cases at 1.45 and 1.55 leave 0.05 on either side of that edge.
class TriggerReachTest : public testing::PhysicsFixture, public ::testing::WithParamInterface<TriggerReachCase> {};

TEST_P(TriggerReachTest, EntersWhenTheShapesMeet) {
  const TriggerReachCase& c = GetParam();
  Box("Gate", Vec3(0.0f), Vec3(2.0f), Motion::Static, true);
  // Made a std::string so that == compares the characters; on two char pointers it would compare
  // addresses.
  const std::string shape = c.shape;
  // An off-centre probe starts one unit lower, and its collider is raised by one unit below. The
  // shape is thus back at y = 0 and the same x limits apply.
  const Vec3 at(c.x, c.offCentre ? -1.0f : 0.0f, 0.0f);
  GameObject* probe = nullptr;
  if (shape == "sphere") {
    probe = Ball("Probe", at, 0.5f, Motion::Kinematic);
  } else if (shape == "capsule") {
    probe = Make<CapsuleCollider>("Probe", at, Motion::Kinematic, false, [](CapsuleCollider& capsule) {
      capsule.SetRadius(0.5f);
      capsule.SetHeight(2.0f);
    });
  } else {
    probe = Box("Probe", at, Vec3(1.0f), Motion::Kinematic);
  }
  // Set before the first step, so the shape is not stepped at its lower place.
  if (c.offCentre) probe->GetComponent<Collider>()->SetCenter(Vec3(0.0f, 1.0f, 0.0f));

  // Nothing moves here: the bodies are static or kinematic, and the result depends on the starting
  // overlap alone.
  Step(2);
  if (c.meets) EXPECT_THAT(ContactLog(), ElementsAre("Gate trigger Probe", "Probe trigger Gate"));
  else EXPECT_THAT(ContactLog(), IsEmpty());
}

// Deep overlaps are listed beside the near misses because a shape wholly inside the gate has no
// surface crossing the gate's.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerReachTest,
    ::testing::Values(TriggerReachCase{"SphereDeepInside", "sphere", 0.0f, false, true},
                      TriggerReachCase{"SphereJustIn", "sphere", 1.45f, false, true},
                      TriggerReachCase{"SphereJustOut", "sphere", 1.55f, false, false},
                      TriggerReachCase{"CapsuleDeepInside", "capsule", 0.2f, false, true},
                      TriggerReachCase{"CapsuleJustIn", "capsule", 1.45f, false, true},
                      TriggerReachCase{"CapsuleJustOut", "capsule", 1.55f, false, false},
                      TriggerReachCase{"BoxDeepInside", "box", 0.0f, false, true},
                      TriggerReachCase{"BoxJustIn", "box", 1.45f, false, true},
                      TriggerReachCase{"BoxJustOut", "box", 1.55f, false, false},
                      TriggerReachCase{"OffCentreSphereDeepInside", "sphere", 0.0f, true, true},
                      TriggerReachCase{"OffCentreSphereJustOut", "sphere", 1.55f, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct KinematicPairCase {
  const char* name;
  bool firstIsTrigger;
  bool secondIsTrigger;
  // The word expected in the log lines, "trigger" or "collision".
  const char* kind;
  friend void PrintTo(const KinematicPairCase& c, std::ostream* os) { *os << c.name; }
};

class KinematicPairTest : public testing::PhysicsFixture, public ::testing::WithParamInterface<KinematicPairCase> {};

// Each box moves 0.1 units a step, so the gap between centres shrinks by 0.2. From 6 it reaches
// the touching distance of 1 after 25 steps, and after 40 the boxes are 2 apart on swapped sides.
// The run thus covers one entry and one exit.
TEST_P(KinematicPairTest, TwoKinematicBodiesMeet) {
  const KinematicPairCase& c = GetParam();
  GameObject* a = Box("A", Vec3(-3.0f, 0.0f, 0.0f), Vec3(1.0f), Motion::Kinematic, c.firstIsTrigger);
  GameObject* b = Box("B", Vec3(3.0f, 0.0f, 0.0f), Vec3(1.0f), Motion::Kinematic, c.secondIsTrigger);
  a->AddComponent<TransformMover>()->velocity = Vec3(5.0f, 0.0f, 0.0f);
  b->AddComponent<TransformMover>()->velocity = Vec3(-5.0f, 0.0f, 0.0f);

  Step(40);  // they pass through each other: kinematic bodies are never pushed

  const std::string kind = c.kind;
  EXPECT_THAT(ContactLog(), ElementsAre("A " + kind + " B", "B " + kind + " A"));
  // -3 + 40 * 0.1 = 1. The narrow tolerance would show the slightest push, even between two
  // solids.
  EXPECT_NEAR(a->transform()->position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(b->transform()->position().x, -1.0f, 1e-3f);
}

// A single trigger in the pair is enough to make the event a trigger; a collision takes two
// solids.
INSTANTIATE_TEST_SUITE_P(Pairs, KinematicPairTest,
                         ::testing::Values(KinematicPairCase{"TriggerAgainstTrigger", true, true, "trigger"},
                                           KinematicPairCase{"TriggerAgainstSolid", true, false, "trigger"},
                                           KinematicPairCase{"SolidAgainstSolid", false, false, "collision"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The ram covers 4 units in 20 steps, from x = -3 to 1, and first touches the wall at x = -1,
// halfway through the run. The wall does not stop it, and the overlap still counts as one
// collision.
TEST_F(ContactEventsTest, KinematicSolidAgainstStaticSolidIsACollision) {
  Box("Wall", Vec3(0.0f), Vec3(1.0f));
  GameObject* ram = Box("Ram", Vec3(-3.0f, 0.0f, 0.0f), Vec3(1.0f), Motion::Kinematic);
  ram->AddComponent<TransformMover>()->velocity = Vec3(10.0f, 0.0f, 0.0f);
  Step(20);
  EXPECT_THAT(ContactLog(), ElementsAre("Wall collision Ram", "Ram collision Wall"));
}

// ---- Colliders that stop being usable during the calls ----

struct RemovalCase {
  const char* name;
  // A plain function pointer is enough, because the lambdas in the table capture nothing.
  void (*remove)(GameObject& crate);
  friend void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }
};

class RemovedByHandlerTest : public testing::PhysicsFixture, public ::testing::WithParamInterface<RemovalCase> {};

// The ground's handler takes the crate out of use between the two calls of one pair. The crate's
// call, still to come, must then be dropped.
TEST_P(RemovedByHandlerTest, SecondSideHearsNothing) {
  GameObject* ground = Ground();  // registered first: its side is called first
  Box("Crate", Vec3(0.0f, 1.0f, 0.0f), Vec3(1.0f), Motion::Dynamic);
  // Installed before the first step, so the very first contact already runs it. The crate is
  // reached through the record itself, as a game's handler would do.
  Recorder(ground).onCollision = [&](ContactRecorder&, const Collision& c) { GetParam().remove(*c.gameObject); };

  // The crate falls half a unit to touch the ground, about 0.3 of the 0.8 seconds run here. The
  // rest shows that no late line follows.
  Step(40);

  EXPECT_THAT(ContactLog(), ElementsAre("Ground collision Crate"));
}

// Three ways to drop out: the collider alone, the whole object switched off, and the object
// destroyed. Destruction is the strictest, as the second call must not reach an object on its way
// out.
INSTANTIATE_TEST_SUITE_P(
    Removals, RemovedByHandlerTest,
    ::testing::Values(RemovalCase{"DisableCollider", [](GameObject& o) { o.GetComponent<BoxCollider>()->SetEnabled(false); }},
                      RemovalCase{"DeactivateObject", [](GameObject& o) { o.SetActive(false); }},
                      RemovalCase{"DestroyObject", [](GameObject& o) { Destroy(&o); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The reverse of the removal cases above: the receiver takes itself out instead of the other side,
// and the pair ends all the same.
TEST_F(ContactEventsTest, HandlerRemovingItsOwnColliderStopsThePairAtOnce) {
  // The gate disables itself: the crate, the second side, hears nothing.
  GameObject* gate = Box("Gate", Vec3(0.0f), Vec3(2.0f), Motion::Static, true);
  Box("Crate", Vec3(0.0f, 2.0f, 0.0f), Vec3(1.0f), Motion::Dynamic);
  Recorder(gate).onTrigger = [](ContactRecorder& self, Collider&) { self.gameObject()->SetActive(false); };
  Step(40);
  EXPECT_THAT(ContactLog(), ElementsAre("Gate trigger Crate"));
}

// The crate ends up with three recorders on one object: the one Box adds, a disabled one and an
// enabled one. Both enabled recorders must hear the collision, so the calls do not stop at the
// first component.
TEST_F(ContactEventsTest, OnlyActiveAndEnabledComponentsAreCalled) {
  Ground();
  GameObject* crate = Box("Crate", Vec3(0.0f, 1.0f, 0.0f), Vec3(1.0f), Motion::Dynamic);
  auto* muted = crate->AddComponent<ContactRecorder>();
  // Switched off before any step, so the collision finds it disabled.
  muted->SetEnabled(false);
  auto* listening = crate->AddComponent<ContactRecorder>();

  Step(40);

  EXPECT_TRUE(muted->collisions.empty());
  EXPECT_EQ(listening->collisions.size(), 1u);
  EXPECT_EQ(Recorder(crate).collisions.size(), 1u);
}

// Create adds no recorder, unlike Box and Ball, so both objects get theirs by hand. The only
// collider sits on the wheel, the only body on the cart.
TEST_F(ContactEventsTest, ColliderOnAChildOfTheBodyBelongsToItAndReportsToBothObjects) {
  Ground();
  GameObject* cart = Create("Cart");
  cart->transform()->SetPosition(Vec3(0.0f, 2.0f, 0.0f));
  cart->AddComponent<ContactRecorder>();
  // Keeps the cart upright on its single ball. If it tipped, the wheel would no longer be straight
  // below and the heights checked at the end would not hold.
  cart->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
  GameObject* wheel = Create("Wheel", cart->transform());
  wheel->transform()->SetLocalPosition(Vec3(0.0f, -0.5f, 0.0f));
  wheel->AddComponent<ContactRecorder>();
  auto* tyre = wheel->AddComponent<SphereCollider>();
  tyre->SetRadius(0.25f);

  Step(100);

  EXPECT_EQ(tyre->attachedRigidbody(), &Body(cart));
  // The ground hears once, with the wheel named, because the collider belongs to that object. On
  // the other side the collider's object is told first and then the body's object.
  EXPECT_THAT(ContactLog(), ElementsAre("Ground collision Wheel", "Wheel collision Ground", "Cart collision Ground"));
  // The cart fell as one body until the wheel rested on the ground.
  EXPECT_NEAR(wheel->transform()->position().y, 0.25f, 0.03f);
  // The wheel's centre rests one radius, 0.25, above the ground, and the cart sits 0.5 above the
  // wheel.
  EXPECT_NEAR(cart->transform()->position().y, 0.75f, 0.03f);
}

// A trigger on a child and a solid collider on the parent share one body. The exact log also shows
// that these two do not report each other, although they overlap throughout.
TEST_F(ContactEventsTest, TriggerRidingOnASolidBodyReportsWithoutPushing) {
  Ground();
  GameObject* crate = Box("Crate", Vec3(0.0f, 3.0f, 0.0f), Vec3(1.0f), Motion::Dynamic);
  Body(crate).SetConstraints(RigidbodyConstraints::FreezeRotation);
  GameObject* sensor = Create("Sensor", crate->transform());
  sensor->AddComponent<ContactRecorder>();
  auto* field = sensor->AddComponent<SphereCollider>();
  // With radius 1.5 the sensor touches the ground when the crate's centre is at 1.5, one unit
  // before the crate's own box lands at 0.5. This is why the trigger lines come first.
  field->SetRadius(1.5f);
  field->SetIsTrigger(true);

  Step(100);

  EXPECT_EQ(field->attachedRigidbody(), &Body(crate));
  EXPECT_THAT(ContactLog(), ElementsAre("Ground trigger Sensor", "Sensor trigger Ground", "Crate trigger Ground",
                                        "Ground collision Crate", "Crate collision Ground"));
  // The crate rests on its box; a sensor that pushed would have held it near 1.5.
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(sensor->transform()->position().y, 0.5f, 0.03f);
}

// Deactivating must forget the pair. If it were remembered, the coin's return would look like a
// continued overlap and the second two lines would be missing.
TEST_F(ContactEventsTest, ObjectReactivatedWhileOverlappingReportsAgain) {
  Box("Gate", Vec3(0.0f), Vec3(2.0f), Motion::Static, true);
  GameObject* coin = Ball("Coin", Vec3(0.0f), 0.5f, Motion::Kinematic, true);
  Step(2);
  coin->SetActive(false);  // a pooled object going back to its pool ...
  // These steps run with the coin out of the world, before it returns to the same place.
  Step(2);
  coin->SetActive(true);  // ... and out again at the same place
  Step(2);
  EXPECT_THAT(ContactLog(), ElementsAre("Gate trigger Coin", "Coin trigger Gate", "Gate trigger Coin", "Coin trigger Gate"));
}

TEST_F(ContactEventsTest, PairsGoOutInTheOrderTheirCollidersWereRegistered) {
  // The three boxes share one place, yet none reports another: all are static.
  for (const char* name : {"A", "B", "C"}) Box(name, Vec3(10.0f, 0.0f, 0.0f), Vec3(1.0f), Motion::Static, true);
  GameObject* probe = Ball("K", Vec3(0.0f), 0.5f, Motion::Kinematic, true);
  Step(2);
  // Until now the probe was 10 units away. The jump makes all three pairs begin in the same step,
  // so the log's order comes from the sorting of pairs and not from time.
  probe->transform()->SetPosition(Vec3(10.0f, 0.0f, 0.0f));  // into all three at once
  Step(1);
  EXPECT_THAT(ContactLog(), ElementsAre("A trigger K", "K trigger A", "B trigger K", "K trigger B", "C trigger K",
                                        "K trigger C"));
}

// Extra is created in the middle of the calls, at a place where it overlaps the probe at once. Its
// pair must wait for the next step instead of joining the calls under way.
TEST_F(ContactEventsTest, CollidersAddedDuringTheCallsTakePartFromTheNextStep) {
  GameObject* gate = Box("Gate", Vec3(0.0f), Vec3(1.0f), Motion::Static, true);
  GameObject* probe = Ball("K", Vec3(0.0f), 0.5f, Motion::Kinematic, true);
  GameObject* extra = nullptr;
  Recorder(gate).onTrigger = [&](ContactRecorder&, Collider&) {
    // Makes the extra box once, even if the gate's handler were to run again.
    if (!extra) extra = Box("Extra", Vec3(0.0f), Vec3(1.0f), Motion::Static, true);
  };
  Step(1);
  EXPECT_THAT(ContactLog(), ElementsAre("Gate trigger K", "K trigger Gate"));
  Step(1);
  // Extra registered after K: the pair's lower side is K.
  EXPECT_THAT(ContactLog(), ElementsAre("Gate trigger K", "K trigger Gate", "K trigger Extra", "Extra trigger K"));
  // The probe's latest event and Extra's first come from the same step, and the next line places
  // that step directly after the gate's.
  EXPECT_EQ(Recorder(extra).steps.front(), Recorder(probe).steps.back());
  EXPECT_EQ(Recorder(gate).steps.front() + 1, Recorder(extra).steps.front());
}

// ---- Bodies appear where their transform is ----

struct PlacementCase {
  const char* name;
  // Gets both scenes so that one signature serves all cases: the first two build directly in the
  // live scene, the third builds a template and instantiates it.
  GameObject* (*make)(Scene& live, Scene& templates);
  friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

class PlacementTest : public testing::PhysicsFixture, public ::testing::WithParamInterface<PlacementCase> {};

// The trigger box covers the origin out to 1 unit. A body that entered the world at the default
// position for even one step would leave a line in the log.
TEST_P(PlacementTest, BodyMadeFarAwayNeverTouchesTheOrigin) {
  Box("Origin", Vec3(0.0f), Vec3(2.0f), Motion::Static, true);
  // Lives until the end of the test, so a template made in it is still there while its copy is
  // stepped.
  Scene templates(engine().registry(), Scene::Kind::Templates, "templates");
  GameObject* far = GetParam().make(engine().scene(), templates);
  Step(5);
  EXPECT_THAT(ContactLog(), IsEmpty());
  EXPECT_NEAR(far->transform()->position().x, 100.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PlacementTest,
    ::testing::Values(
        PlacementCase{"AddComponentsThenMove",
                      [](Scene& live, Scene&) {
                        GameObject* o = live.CreateGameObject("Far");
                        o->AddComponent<BoxCollider>();
                        o->AddComponent<Rigidbody>()->SetUseGravity(false);
                        // The move comes after the components were added but before any step, so
                        // the body must take its place from the transform as it stands at the
                        // step.
                        o->transform()->SetPosition(Vec3(100.0f, 0.0f, 0.0f));
                        return o;
                      }},
        PlacementCase{"BodyFirstThenColliderThenMove",
                      [](Scene& live, Scene&) {
                        GameObject* o = live.CreateGameObject("Far");
                        // Here the body exists before it has a shape, and the collider joins it
                        // afterwards. Being kinematic, it needs no switch for gravity.
                        o->AddComponent<Rigidbody>()->SetIsKinematic(true);
                        o->AddComponent<SphereCollider>()->SetIsTrigger(true);
                        o->transform()->SetPosition(Vec3(100.0f, 0.0f, 0.0f));
                        return o;
                      }},
        PlacementCase{"InstantiatedAtAPosition",
                      [](Scene&, Scene& templates) {
                        // The template itself stays at its default place in the templates scene;
                        // the copy receives its position as part of being made.
                        GameObject* t = templates.CreateGameObject("Far");
                        t->AddComponent<BoxCollider>();
                        t->AddComponent<Rigidbody>()->SetUseGravity(false);
                        return Engine::Current()->Instantiate(*t, Vec3(100.0f, 0.0f, 0.0f), Identity());
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// A collider without a body can still be moved by its transform, and the world must follow. One
// crate falls where the shelf was, the other where it is now.
TEST_F(ContactEventsTest, StaticColliderMovedByItsTransformIsHitWhereItIsNow) {
  GameObject* shelf = Box("Shelf", Vec3(0.0f), Vec3(2.0f, 0.2f, 2.0f));
  // Lets the world take in the old position first; without these steps the move would be no
  // different from placing the shelf there at the start.
  Step(3);  // the shelf has been in the world at x = 0
  shelf->transform()->SetPosition(Vec3(10.0f, 0.0f, 0.0f));
  GameObject* onOldPlace = Box("Early", Vec3(0.0f, 1.0f, 0.0f), Vec3(0.5f), Motion::Dynamic);
  GameObject* onNewPlace = Box("Late", Vec3(10.0f, 1.0f, 0.0f), Vec3(0.5f), Motion::Dynamic);

  Step(60);

  EXPECT_THAT(ContactLog(), ElementsAre("Shelf collision Late", "Late collision Shelf"));
  // Half the shelf's thickness plus half the crate: 0.1 + 0.25 = 0.35.
  EXPECT_NEAR(onNewPlace->transform()->position().y, 0.35f, 0.03f);
  // Nothing is left at x = 0, so this crate falls on for the whole 1.2 seconds.
  EXPECT_LT(onOldPlace->transform()->position().y, -1.0f);
}

// A sleeping body is not simulated, so without a wake-up the crate would hang in the air once its
// support is gone.
TEST_F(ContactEventsTest, MovingAStaticColliderAwayWakesWhatSleptOnIt) {
  GameObject* shelf = Box("Shelf", Vec3(0.0f), Vec3(2.0f, 0.2f, 2.0f));
  // Starts 0.01 above its resting height of 0.35, so it settles and falls asleep soon.
  GameObject* crate = Box("Crate", Vec3(0.0f, 0.36f, 0.0f), Vec3(0.5f), Motion::Dynamic);
  // The test means something only once the crate sleeps; an awake one would fall anyway.
  ASSERT_TRUE(RunUntil([&] { return Body(crate).IsSleeping(); }, 1000, kStep));
  const float rest = crate->transform()->position().y;

  shelf->transform()->SetPosition(Vec3(0.0f, 0.0f, 10.0f));
  // Half a second of free fall is about 1.2 units, well past the 0.5 asked for below.
  Step(25);

  EXPECT_FALSE(Body(crate).IsSleeping());
  EXPECT_LT(crate->transform()->position().y, rest - 0.5f);
}

// A static moved next to one of many sleeping crates wakes that one and lets the others
// sleep on, whether few sleep (each is tested on its own) or many (the broadphase is asked).
class MovedStaticWakesTest : public ContactEventsTest, public ::testing::WithParamInterface<int> {};

// Crates stand 3 units apart in rows of ten, already at resting height. With 80 of them the last
// is at x = 12, z = 6; with 3 it is at x = -9, z = -15.
TEST_P(MovedStaticWakesTest, OnlyTheSleepersItsBoxMeetsWake) {
  const int crates = GetParam();
  Ground();
  std::vector<GameObject*> sleepers;
  for (int i = 0; i < crates; ++i)
    sleepers.push_back(Box("Crate" + std::to_string(i), Vec3(3.0f * static_cast<float>(i % 10) - 15.0f, 0.5f,
                                                             3.0f * static_cast<float>(i / 10) - 15.0f),
                           Vec3(1.0f), Motion::Dynamic));
  // Waits at z = 30, clear of the grid, while the crates fall asleep. As a trigger it cannot push
  // the crate it later overlaps, so waking is its sole effect.
  GameObject* post = Box("Post", Vec3(0.0f, 0.5f, 30.0f), Vec3(0.2f, 1.0f, 0.2f), Motion::Static, /*trigger=*/true);
  ASSERT_TRUE(RunUntil(
      [&] { return std::all_of(sleepers.begin(), sleepers.end(), [&](GameObject* c) { return Body(c).IsSleeping(); }); },
      1000, kStep));

  // Beside the last crate: the post's box meets that crate's and no other's.
  const Vec3 last = sleepers.back()->transform()->position();
  // The half widths 0.1 and 0.5 add up to 0.6, so an offset of 0.55 overlaps by 0.05. The next
  // crate is 3 units off and out of reach.
  post->transform()->SetPosition(last + Vec3(0.55f, 0.0f, 0.0f));
  Step(1);

  EXPECT_FALSE(Body(sleepers.back()).IsSleeping());
  // The loop stops before the last crate, which was checked above; the index in the message names
  // a crate that woke wrongly.
  for (int i = 0; i + 1 < crates; ++i) EXPECT_TRUE(Body(sleepers[static_cast<std::size_t>(i)]).IsSleeping()) << i;
}

// One small and one large count, so that both ways of finding the sleepers are run.
INSTANTIATE_TEST_SUITE_P(Sleepers, MovedStaticWakesTest, ::testing::Values(3, 80));

}  // namespace
}  // namespace platform
