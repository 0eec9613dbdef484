// Batched building: what is added, removed or changed between two steps is built once, as
// what it finally is, at the next step or query; contact events are the same as ever.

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
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::ContactLog;
using testing::ContactRecorder;
using testing::Motion;

class PhysicsBodiesTest : public testing::PhysicsFixture {
 protected:
  // A world that has stepped once with a ground in it, so a step's figures are the crate's.
  void SetUp() override {
    Ground();
    Step(1);
  }
};

// ---- A collider and a rigidbody joining in one frame ----

struct JoinCase {
  const char* name;
  // Builds the crate at (0, 2, 0) and returns the collider that is expected to meet the ground.
  Collider* (*make)(Scene& live, Scene& templates);
  std::vector<std::string> contacts;  // after the crate has landed
  friend void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }
};

class JoinTest : public PhysicsBodiesTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinTest, BuildsOneDynamicBodyAtTheNextStepAndReportsTheLandingOnce) {
  engine().registry().Add<ContactRecorder>("ContactRecorder");  // so copies keep their recorder
  Scene templates(engine().registry(), Scene::Kind::Templates, "templates");
  Collider* collider = GetParam().make(engine().scene(), templates);
  Rigidbody* body = collider->attachedRigidbody();

  // Before the step the body is waiting, yet answers as it will be built.
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->isKinematic());
  EXPECT_TRUE(world().hasPendingChanges());
  EXPECT_EQ(world().bodyCount(), 1);

  Step(1);
  EXPECT_FALSE(world().hasPendingChanges());
  EXPECT_EQ(world().lastStep().objectsAdded, 1);  // one Bullet body, never a static one first
  EXPECT_EQ(world().lastStep().objectsRemoved, 0);
  EXPECT_LT(body->velocity().y, 0.0f);  // it is dynamic: it falls from the first step

  Step(80);
  EXPECT_THAT(ContactLog(), ElementsAreArray(GetParam().contacts));
  EXPECT_NEAR(collider->bounds().min().y, 0.0f, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, JoinTest,
    ::testing::Values(
        JoinCase{"ColliderThenBody",
                 [](Scene& live, Scene&) -> Collider* {
                   GameObject* o = live.CreateGameObject("Crate");
                   o->transform()->SetPosition(Vec3(0.0f, 2.0f, 0.0f));
                   o->AddComponent<ContactRecorder>();
                   auto* box = o->AddComponent<BoxCollider>();
                   o->AddComponent<Rigidbody>();
                   return box;
                 },
                 {"Ground collision Crate", "Crate collision Ground"}},
        JoinCase{"BodyThenColliderThenMoved",
                 [](Scene& live, Scene&) -> Collider* {
                   GameObject* o = live.CreateGameObject("Crate");
                   o->AddComponent<ContactRecorder>();
                   o->AddComponent<Rigidbody>();
                   auto* box = o->AddComponent<BoxCollider>();
                   o->transform()->SetPosition(Vec3(0.0f, 2.0f, 0.0f));
                   return box;
                 },
                 {"Ground collision Crate", "Crate collision Ground"}},
        JoinCase{"InstantiatedFromATemplate",
                 [](Scene&, Scene& templates) -> Collider* {
                   GameObject* t = templates.CreateGameObject("Crate");
                   t->AddComponent<ContactRecorder>();
                   t->AddComponent<BoxCollider>();
                   t->AddComponent<Rigidbody>();
                   GameObject* copy = Engine::Current()->Instantiate(*t, Vec3(0.0f, 2.0f, 0.0f), Identity());
                   copy->SetName("Crate");
                   return copy->GetComponent<BoxCollider>();
                 },
                 {"Ground collision Crate", "Crate collision Ground"}},
        JoinCase{"ColliderOnAChildMadeBeforeTheBody",
                 [](Scene& live, Scene&) -> Collider* {
                   GameObject* cart = live.CreateGameObject("Cart");
                   cart->transform()->SetPosition(Vec3(0.0f, 2.0f, 0.0f));
                   cart->AddComponent<ContactRecorder>();
                   GameObject* wheel = live.CreateGameObject("Wheel", cart->transform());
                   wheel->transform()->SetLocalPosition(Vec3(0.0f, -0.5f, 0.0f));
                   wheel->AddComponent<ContactRecorder>();
                   auto* tyre = wheel->AddComponent<SphereCollider>();
                   tyre->SetRadius(0.25f);
                   cart->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
                   return tyre;
                 },
                 {"Ground collision Wheel", "Wheel collision Ground", "Cart collision Ground"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsBodiesTest, BodyMadeKinematicInItsFirstFrameJoinsAsKinematicAndMeetsStatics) {
  Box("Wall", Vec3(3.0f, 2.0f, 0.0f), Vec3(1.0f));
  GameObject* ram = Box("Ram", Vec3(0.0f, 2.0f, 0.0f), Vec3(1.0f), Motion::Dynamic);
  Body(ram).SetIsKinematic(true);
  ram->AddComponent<testing::TransformMover>()->velocity = Vec3(10.0f, 0.0f, 0.0f);

  Step(1);
  EXPECT_EQ(world().lastStep().objectsAdded, 2);  // the wall and the ram, each once
  EXPECT_EQ(world().lastStep().objectsRemoved, 0);
  Step(20);
  EXPECT_THAT(ContactLog(), ElementsAre("Wall collision Ram", "Ram collision Wall"));
  EXPECT_NEAR(ram->transform()->position().y, 2.0f, 1e-5f);  // no gravity, never pushed
}

TEST_F(PhysicsBodiesTest, SwitchingKindAndBackBeforeTheStepLeavesBulletAlone) {
  GameObject* crate = Box("Crate", Vec3(0.0f, 2.0f, 0.0f), Vec3(1.0f), Motion::Dynamic);
  Step(1);
  Body(crate).SetIsKinematic(true);
  Body(crate).SetIsKinematic(false);
  Step(1);
  EXPECT_EQ(world().lastStep().objectsAdded, 0);
  EXPECT_EQ(world().lastStep().objectsRemoved, 0);
  Body(crate).SetIsKinematic(true);
  Step(1);
  EXPECT_EQ(world().lastStep().objectsAdded, 1);  // taken out and put back once, as kinematic
  EXPECT_EQ(world().lastStep().objectsRemoved, 1);
}

// ---- Removed and added again before the step ----

struct ReturnCase {
  const char* name;
  void (*leaveAndReturn)(GameObject& crate);
  bool pairStartsAgain;  // the collider itself was registered again
  friend void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.name; }
};

class ReturnTest : public PhysicsBodiesTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnTest, LeavesBulletsWorldUntouched) {
  GameObject* crate = Box("Crate", Vec3(0.0f, 0.5f, 0.0f), Vec3(1.0f), Motion::Dynamic);
  Step(5);
  ASSERT_THAT(ContactLog(), ElementsAre("Ground collision Crate", "Crate collision Ground"));
  crate->transform()->SetPosition(Vec3(4.0f, 0.5f, 0.0f));

  GetParam().leaveAndReturn(*crate);
  EXPECT_EQ(world().bodyCount(), 1);
  EXPECT_EQ(world().colliderCount(), 2);

  Step(1);
  EXPECT_EQ(world().lastStep().objectsAdded, 0);
  EXPECT_EQ(world().lastStep().objectsRemoved, 0);
  EXPECT_NEAR(crate->transform()->position().x, 4.0f, 1e-3f);  // where its transform put it
  const std::vector<std::string> landing = {"Ground collision Crate", "Crate collision Ground"};
  std::vector<std::string> expected = landing;
  if (GetParam().pairStartsAgain) expected.insert(expected.end(), landing.begin(), landing.end());
  EXPECT_THAT(ContactLog(), ElementsAreArray(expected));

  // It is as it was: a dynamic body that rests on the ground and reports nothing more.
  Step(20);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
  EXPECT_THAT(ContactLog(), ElementsAreArray(expected));
}

TEST_F(PhysicsBodiesTest, BodyBackBeforeTheStepForgetsItsVelocity) {
  GameObject* ball = Ball("Ball", Vec3(0.0f, 5.0f, 0.0f), 0.5f, Motion::Dynamic);
  Body(ball).SetUseGravity(false);
  Body(ball).SetVelocity(Vec3(3.0f, 0.0f, 0.0f));
  Step(2);
  ball->SetActive(false);
  ball->SetActive(true);
  EXPECT_EQ(Body(ball).velocity(), Vec3(0.0f));
  const float x = ball->transform()->position().x;
  Step(5);
  EXPECT_EQ(ball->transform()->position().x, x);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ReturnTest,
    ::testing::Values(ReturnCase{"ObjectDeactivatedAndActivated",
                                 [](GameObject& o) {
                                   o.SetActive(false);
                                   o.SetActive(true);
                                 },
                                 true},
                      ReturnCase{"BodyDisabledAndEnabled",
                                 [](GameObject& o) {
                                   o.GetComponent<Rigidbody>()->SetEnabled(false);
                                   o.GetComponent<Rigidbody>()->SetEnabled(true);
                                 },
                                 false},
                      ReturnCase{"ColliderDisabledAndEnabled",
                                 [](GameObject& o) {
                                   o.GetComponent<Collider>()->SetEnabled(false);
                                   o.GetComponent<Collider>()->SetEnabled(true);
                                 },
                                 true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- An object switched off across steps (a pooled object parked and taken back) ----

struct IdleCase {
  const char* name;
  Vec3 sizeWhileOff;  // the crate's box size set while it is switched off
  float top;          // the crate's top once it rests again
  friend void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }
};

class IdleTest : public PhysicsBodiesTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleTest, ComesBackAsItIsNowAndWhatWasKeptGoesWithTheObject) {
  // A box above its pivot, as a burst cube's is: the body's shape is a one-part compound.
  GameObject* crate = Box("Crate", Vec3(0.0f, 0.0f, 0.0f), Vec3(1.0f), Motion::Dynamic);
  crate->GetComponent<BoxCollider>()->SetCenter(Vec3(0.0f, 0.5f, 0.0f));
  Step(30);
  crate->SetActive(false);
  Step(1);
  EXPECT_EQ(world().bodyCount(), 0);
  EXPECT_EQ(world().idleCount(), 2);  // its collider and its body, out of Bullet's world
  RaycastHit hit;
  ASSERT_TRUE(world().Raycast(Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f, hit));
  EXPECT_EQ(hit.collider->name(), "Ground");

  // Moved and perhaps resized while off, it comes back there, at that size, and lands anew.
  crate->transform()->SetPosition(Vec3(3.0f, 2.0f, 0.0f));
  crate->GetComponent<BoxCollider>()->SetSize(GetParam().sizeWhileOff);
  crate->SetActive(true);
  ContactLog().clear();
  Step(1);
  EXPECT_EQ(world().idleCount(), 0);
  EXPECT_EQ(world().lastStep().objectsAdded, 1);
  Step(60);
  EXPECT_THAT(ContactLog(), ElementsAre("Ground collision Crate", "Crate collision Ground"));
  ASSERT_TRUE(world().Raycast(Vec3(3.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f, hit));
  EXPECT_EQ(hit.collider->name(), "Crate");
  EXPECT_NEAR(hit.point.y, GetParam().top, 0.03f);

  // Destroyed while off, nothing is kept for it.
  crate->SetActive(false);
  Step(1);
  EXPECT_EQ(world().idleCount(), 2);
  Destroy(crate);
  Step(1);
  EXPECT_EQ(world().idleCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, IdleTest,
                         ::testing::Values(IdleCase{"Unchanged", Vec3(1.0f), 1.0f},
                                           IdleCase{"ResizedWhileOff", Vec3(2.0f), 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsBodiesTest, RemovalsLeaveTogetherAtTheNextStep) {
  std::vector<GameObject*> crates;
  for (int i = 0; i < 5; ++i)
    crates.push_back(Box("Crate", Vec3(1.5f * static_cast<float>(i), 0.5f, 0.0f), Vec3(1.0f), Motion::Dynamic));
  Step(3);
  for (GameObject* crate : crates) Destroy(crate);
  Step(1);
  EXPECT_EQ(world().bodyCount(), 0);
  EXPECT_EQ(world().colliderCount(), 1);
  EXPECT_EQ(world().lastStep().objectsRemoved, 5);
  EXPECT_EQ(world().lastStep().touchingPairs, 0);
  RaycastHit hit;
  ASSERT_TRUE(world().Raycast(Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f, hit));
  EXPECT_EQ(hit.collider->name(), "Ground");
}

TEST_F(PhysicsBodiesTest, CrateOnACrateThatLeavesFalls) {
  GameObject* below = Box("Below", Vec3(0.0f, 0.5f, 0.0f), Vec3(1.0f), Motion::Dynamic);
  GameObject* above = Box("Above", Vec3(0.0f, 1.5f, 0.0f), Vec3(1.0f), Motion::Dynamic);
  ASSERT_TRUE(RunUntil([&] { return Body(above).IsSleeping() && Body(below).IsSleeping(); }, 1000, kStep));

  Destroy(below);
  Step(30);

  EXPECT_FALSE(Body(above).IsSleeping());
  EXPECT_NEAR(above->transform()->position().y, 0.5f, 0.03f);
}

// ---- Changes during the contact calls ----

TEST_F(PhysicsBodiesTest, TriggerAddedDuringTheCallsIsSeenByAQueryAtOnceAndPairsFromTheNextStep) {
  GameObject* gate = Box("Gate", Vec3(0.0f, 5.0f, 0.0f), Vec3(1.0f), Motion::Static, true);
  GameObject* probe = Ball("K", Vec3(0.0f, 5.0f, 0.0f), 0.5f, Motion::Kinematic, true);
  GameObject* extra = nullptr;
  std::vector<Collider*> seen;
  Recorder(gate).onTrigger = [&](ContactRecorder&, Collider&) {
    if (extra) return;
    extra = Ball("Extra", Vec3(0.0f, 5.0f, 0.0f), 0.5f, Motion::Kinematic, true);
    seen = world().OverlapSphere(Vec3(0.0f, 5.0f, 0.0f), 0.1f);  // builds it in the middle of the calls
  };

  Step(1);
  // The calls of this step went on as found: the probe still heard of the gate.
  EXPECT_THAT(ContactLog(), ElementsAre("Gate trigger K", "K trigger Gate"));
  EXPECT_THAT(seen, ElementsAre(gate->GetComponent<Collider>(), probe->GetComponent<Collider>(),
                                extra->GetComponent<Collider>()));

  Step(1);
  EXPECT_THAT(ContactLog(), ElementsAre("Gate trigger K", "K trigger Gate", "Gate trigger Extra", "Extra trigger Gate",
                                        "K trigger Extra", "Extra trigger K"));
}

// ---- Queries between a change and the step ----

struct QueryCase {
  const char* name;
  Motion motion;
  bool onChild;  // the collider sits on a child of the body's object
  friend void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }
};

class QueryTest : public PhysicsBodiesTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(QueryTest, SeesTheNewColliderAndNoLongerTheRemovedOne) {
  const QueryCase& c = GetParam();
  GameObject* owner = Create("Owner");
  owner->transform()->SetPosition(Vec3(0.0f, 3.0f, 0.0f));
  GameObject* holder = c.onChild ? Create("Holder", owner->transform()) : owner;
  if (c.onChild) holder->transform()->SetLocalPosition(Vec3(2.0f, 0.0f, 0.0f));
  auto* box = holder->AddComponent<BoxCollider>();
  Rigidbody* body = nullptr;
  if (c.motion != Motion::Static) {
    body = owner->AddComponent<Rigidbody>();
    body->SetIsKinematic(c.motion == Motion::Kinematic);
  }
  const Vec3 at = holder->transform()->position();

  RaycastHit hit;
  ASSERT_TRUE(world().Raycast(at + Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 10.0f, hit));
  EXPECT_EQ(hit.collider.Get(), box);
  EXPECT_EQ(hit.rigidbody.Get(), body);
  EXPECT_NEAR(hit.point.y, at.y + 0.5f, 1e-4f);
  EXPECT_THAT(world().OverlapSphere(at, 0.1f), ElementsAre(box));
  EXPECT_FALSE(world().hasPendingChanges());

  // The step after the query builds nothing more.
  Step(1);
  EXPECT_EQ(world().lastStep().objectsAdded, 1);
  EXPECT_EQ(world().lastStep().objectsRemoved, 0);

  box->SetEnabled(false);
  EXPECT_TRUE(world().OverlapSphere(holder->transform()->position(), 0.1f).empty());
  EXPECT_FALSE(world().Raycast(holder->transform()->position() + Vec3(0.0f, 5.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f),
                               5.2f, hit));
}

INSTANTIATE_TEST_SUITE_P(Kinds, QueryTest,
                         ::testing::Values(QueryCase{"Static", Motion::Static, false},
                                           QueryCase{"Dynamic", Motion::Dynamic, false},
                                           QueryCase{"Kinematic", Motion::Kinematic, false},
                                           QueryCase{"ChildOfADynamicBody", Motion::Dynamic, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Queries between steps see bodies where they are now ----

struct MovedCase {
  const char* name;
  Motion motion;
  bool joinsAfterTheStep;  // built by a query after the step, so its box is fresh until it moves
  bool movedByTheStep;     // moved by its velocity in the step, otherwise by its transform after it
  bool riderAt3;           // a trigger on a child 3 units along x rides on the body's solid box
  friend void PrintTo(const MovedCase& c, std::ostream* os) { *os << c.name; }
};

class MovedBoxTest : public PhysicsBodiesTest, public ::testing::WithParamInterface<MovedCase> {};

TEST_P(MovedBoxTest, ARaycastFindsTheBodyWhereItIsNowAndNotWhereItWas) {
  const MovedCase& c = GetParam();
  auto make = [&] {
    GameObject* crate = Box("Crate", Vec3(0.0f, 3.0f, 0.0f), Vec3(1.0f), c.motion);
    Body(crate).SetUseGravity(false);
    if (c.movedByTheStep) Body(crate).SetVelocity(Vec3(500.0f, 0.0f, 0.0f));  // 10 units in a step
    if (c.riderAt3) {
      GameObject* holder = Create("Sensor", crate->transform());
      holder->transform()->SetLocalPosition(Vec3(3.0f, 0.0f, 0.0f));
      holder->AddComponent<BoxCollider>()->SetIsTrigger(true);
    }
    return crate;
  };
  RaycastHit hit;
  auto down = [&](float x) {
    return world().Raycast(Vec3(x, 10.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), 20.0f, hit) ? hit.collider->name() : "none";
  };
  GameObject* crate = c.joinsAfterTheStep ? nullptr : make();
  Step(1);
  if (!crate) {
    crate = make();
    ASSERT_EQ(down(0.0f), "Crate");  // the query builds it
  }
  if (!c.movedByTheStep) crate->transform()->SetPosition(Vec3(10.0f, 3.0f, 0.0f));
  if (c.movedByTheStep && c.joinsAfterTheStep) Step(1);
  ASSERT_NEAR(crate->transform()->position().x, 10.0f, 0.01f);

  EXPECT_EQ(down(10.0f), "Crate");
  EXPECT_EQ(down(0.0f), "Ground");
  if (c.riderAt3) {
    EXPECT_EQ(down(13.0f), "Sensor");
    EXPECT_EQ(down(3.0f), "Ground");
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MovedBoxTest,
                         ::testing::Values(MovedCase{"DynamicMovedByTheStep", Motion::Dynamic, false, true, false},
                                           MovedCase{"DynamicJoinedThenMovedByTheStep", Motion::Dynamic, true, true, false},
                                           MovedCase{"DynamicMovedByItsTransform", Motion::Dynamic, false, false, false},
                                           MovedCase{"DynamicJoinedThenMovedByItsTransform", Motion::Dynamic, true, false, false},
                                           MovedCase{"KinematicMovedByItsTransform", Motion::Kinematic, false, false, true},
                                           MovedCase{"KinematicJoinedThenMovedByItsTransform", Motion::Kinematic, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A new body's own calls before the build ----

TEST_F(PhysicsBodiesTest, NewBodyTakesForcesAndTorquesWithItsCollidersMassAndInertia) {
  GameObject* block = Box("Block", Vec3(0.0f, 50.0f, 0.0f), Vec3(2.0f), Motion::Dynamic);
  Rigidbody& body = Body(block);
  body.SetUseGravity(false);
  body.SetMass(2.0f);
  body.AddForce(Vec3(4.0f, 0.0f, 0.0f), ForceMode::Impulse);
  EXPECT_NEAR(body.velocity().x, 2.0f, 1e-5f);
  // A solid box of mass 2 and side 2: 2 * (2² + 2²) / 12 about each axis.
  body.AddTorque(Vec3(0.0f, 4.0f, 0.0f), ForceMode::Impulse);
  EXPECT_NEAR(body.angularVelocity().y, 4.0f / (2.0f * 8.0f / 12.0f), 1e-3f);
  Step(1);
  EXPECT_NEAR(body.velocity().x, 2.0f, 1e-5f);
  EXPECT_NEAR(body.angularVelocity().y, 3.0f, 0.01f);  // less the angular drag of one step
}

TEST_F(PhysicsBodiesTest, NewBodyPutToSleepStaysAsleep) {
  GameObject* crate = Box("Crate", Vec3(0.0f, 10.0f, 0.0f), Vec3(1.0f), Motion::Dynamic);
  Body(crate).Sleep();
  EXPECT_TRUE(Body(crate).IsSleeping());
  Step(10);
  EXPECT_TRUE(Body(crate).IsSleeping());
  EXPECT_EQ(crate->transform()->position().y, 10.0f);
}

}  // namespace
}  // namespace platform
