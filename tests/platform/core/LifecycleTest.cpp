// The order of hooks, activation, destruction and Start, as one frame runs them.

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records the order in which the engine calls component hooks and compares it with an expected
// list. Recorder adds a line to g_events and then runs an action the test may have set, so objects
// can be created, destroyed or queried at a known point of a frame. Tests often clear the list
// after building their objects, to drop the Awake and OnEnable lines, and then run frames of 1/60
// s. With fixed steps of 0.02 s, the first frame has no step and the second has one.
std::vector<std::string> g_events;

// Notes every hook as "<object>.<Hook>" and runs optional actions in them.
class Recorder : public Component {
 public:
  std::function<void(Recorder&)> onStart;
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onAwake;
  std::function<void(Recorder&)> onDisable;

  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", nullptr); }
  void Start() override { Note("Start", onStart); }
  void Update() override { Note("Update", onUpdate); }
  void FixedUpdate() override { Note("FixedUpdate", nullptr); }
  void OnDisable() override { Note("OnDisable", onDisable); }
  void OnDestroy() override { Note("OnDestroy", nullptr); }

 private:
  // The event is noted before the action runs, so whatever the action causes is listed after it.
  // The name is read on each call, so a rename shows in later events.
  void Note(const char* hook, const std::function<void(Recorder&)>& action) {
    g_events.push_back(name() + "." + hook);
    if (action) action(*this);
  }
};

class LifecycleTest : public testing::EngineFixture {
 protected:
  // The list is global and would carry events from one test into the next.
  LifecycleTest() { g_events.clear(); }

  // A template A with a child B, both recording, outside the scene.
  GameObject* MakeTemplate() {
    GameObject* a = templates_.CreateGameObject("A");
    a->AddComponent<Recorder>();
    GameObject* b = templates_.CreateGameObject("B", a->transform());
    b->AddComponent<Recorder>();
    return a;
  }

  // A recording object A whose first Update creates a recording object C, then runs `then`.
  void CreateCInTheFirstUpdateOfA(std::function<void()> then = {}) {
    auto* rec = Create("A")->AddComponent<Recorder>();
    // The flag made lives in the stored lambda and lasts between calls, which is why the lambda is
    // mutable. C wakes and is enabled inside this Update, before then is called.
    rec->onUpdate = [this, then, made = false](Recorder&) mutable {
      if (made) return;
      made = true;
      Create("C")->AddComponent<Recorder>();
      if (then) then();
    };
  }

  Scene templates_{engine().registry(), Scene::Kind::Templates, "templates"};
};

TEST_F(LifecycleTest, TemplatesRunNoHooks) {
  MakeTemplate();
  EXPECT_THAT(g_events, IsEmpty());
}

// Awake and OnEnable run inside Instantiate, both for A before B gets its first; Start waits for
// the frame. Of the two names, only the root's gains "(Clone)".
TEST_F(LifecycleTest, InstantiateRunsAwakeAndOnEnableParentFirstThenStartBeforeTheFirstSteps) {
  GameObject* copy = engine().Instantiate(*MakeTemplate());
  EXPECT_THAT(g_events, ElementsAre("A(Clone).Awake", "A(Clone).OnEnable", "B.Awake", "B.OnEnable"));
  g_events.clear();

  copy->SetName("A");
  RunFrames(1);  // 1/60 s: no fixed step yet
  EXPECT_THAT(g_events, ElementsAre("A.Start", "B.Start", "A.Update", "B.Update"));
  g_events.clear();

  RunFrames(1);  // the accumulator passes 0.02 s: one step
  EXPECT_THAT(g_events, ElementsAre("A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update"));
}

// The start phase also takes in components that appear while it runs, so C gets its Start and an
// Update in this frame.
TEST_F(LifecycleTest, ObjectsCreatedInStartStartInTheSameFrame) {
  GameObject* a = Create("A");
  auto* rec = a->AddComponent<Recorder>();
  rec->onStart = [this](Recorder&) {
    auto* made = Create("C")->AddComponent<Recorder>();
    made->onStart = [](Recorder&) {};
  };
  g_events.clear();
  RunFrames(1);
  EXPECT_THAT(g_events, ElementsAre("A.Start", "C.Awake", "C.OnEnable", "C.Start", "A.Update", "C.Update"));
}

TEST_F(LifecycleTest, StartPendingRunsTheStartPhaseAheadAndTheFirstFrameDoesNotRepeatIt) {
  auto* rec = Create("A")->AddComponent<Recorder>();
  Ref<GameObject> gone(Create("D"));
  Ref<Recorder> made;
  rec->onStart = [&](Recorder&) {
    made = Ref<Recorder>(Create("C")->AddComponent<Recorder>());
    Destroy(gone.Get());
  };
  g_events.clear();
  // Runs the waiting Starts, C's included, then the destruction asked for in A's Start, and
  // returns to Idle. The next frame finds nothing left to start.
  engine().StartPending();
  EXPECT_THAT(g_events, ElementsAre("A.Start", "C.Awake", "C.OnEnable", "C.Start"));
  EXPECT_FALSE(gone) << "a destruction asked for in Start is done before the first frame";
  EXPECT_EQ(engine().phase(), EnginePhase::Idle);
  g_events.clear();

  RunFrames(1);
  EXPECT_THAT(g_events, ElementsAre("A.Update", "C.Update"));
}

TEST_F(LifecycleTest, StartPendingInsideAFrameIsRefusedWithALogLine) {
  // The call comes from inside A's Update. Running the start phase there would give C its Start in
  // the middle of the update phase; after the refusal C is awake but still waits.
  CreateCInTheFirstUpdateOfA([this] { engine().StartPending(); });
  g_events.clear();
  RunFrames(1);
  EXPECT_TRUE(log().Contains("StartPending: called inside a frame, which starts its components itself"));
  EXPECT_THAT(g_events, ElementsAre("A.Start", "A.Update", "C.Awake", "C.OnEnable")) << "C starts in the next frame";
}

TEST_F(LifecycleTest, ObjectsCreatedInUpdateStartNextFrameWithoutAnUpdateThisFrame) {
  CreateCInTheFirstUpdateOfA();
  g_events.clear();
  RunFrames(1);
  EXPECT_THAT(g_events, ElementsAre("A.Start", "A.Update", "C.Awake", "C.OnEnable"));
  g_events.clear();
  // C starts ahead of the fixed step, so its first FixedUpdate finds it started. The two frames
  // sum to 0.033 s, enough for one step.
  RunFrames(1);
  EXPECT_THAT(g_events, ElementsAre("C.Start", "A.FixedUpdate", "C.FixedUpdate", "A.Update", "C.Update"));
}

TEST_F(LifecycleTest, InactiveObjectGetsAwakeAtItsFirstActivation) {
  GameObject* a = Create("A");
  a->SetActive(false);
  auto* rec = a->AddComponent<Recorder>();
  RunFrames(3);
  EXPECT_THAT(g_events, IsEmpty());

  rec->SetEnabled(false);
  a->SetActive(true);  // a disabled component still wakes, but is not enabled
  EXPECT_THAT(g_events, ElementsAre("A.Awake"));
  RunFrames(1);
  EXPECT_THAT(g_events, ElementsAre("A.Awake"));

  rec->SetEnabled(true);
  // OnEnable already came from SetEnabled; the frame adds the rest. It is the fifth frame, 0.083 s
  // in all, so the fourth step of 0.02 s falls into it.
  RunFrames(1);
  EXPECT_THAT(g_events, ElementsAre("A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update"));
}

// Hooks follow the state in the hierarchy, not the object's own flag. A repeated SetActive(false)
// changes nothing, and a child switched on below an inactive parent gets OnEnable when the parent
// comes back.
TEST_F(LifecycleTest, SetActiveRunsHooksOnlyOnChangesInTheHierarchy) {
  GameObject* parent = Create("P");
  GameObject* child = Create("C", parent->transform());
  child->AddComponent<Recorder>();
  g_events.clear();

  child->SetActive(false);
  child->SetActive(false);
  EXPECT_THAT(g_events, ElementsAre("C.OnDisable"));

  parent->SetActive(false);
  child->SetActive(true);  // still inactive in the hierarchy: nothing runs
  EXPECT_THAT(g_events, ElementsAre("C.OnDisable"));
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());

  parent->SetActive(true);
  EXPECT_THAT(g_events, ElementsAre("C.OnDisable", "C.OnEnable"));
}

// Moving an object can change its state in the hierarchy, and the hooks then run inside SetParent.
// Coming back brings OnEnable without a second Awake.
TEST_F(LifecycleTest, ReparentingUnderAnInactiveObjectDisables) {
  GameObject* off = Create("Off");
  off->SetActive(false);
  GameObject* c = Create("C");
  c->AddComponent<Recorder>();
  g_events.clear();
  c->transform()->SetParent(off->transform());
  EXPECT_THAT(g_events, ElementsAre("C.OnDisable"));
  c->transform()->SetParent(nullptr);
  EXPECT_THAT(g_events, ElementsAre("C.OnDisable", "C.OnEnable"));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfThePhaseChildrenIncluded) {
  GameObject* a = Create("A");
  a->AddComponent<Recorder>();
  GameObject* b = Create("B", a->transform());
  b->AddComponent<Recorder>();
  auto* witness = Create("W")->AddComponent<Recorder>();
  Ref<GameObject> refA(a);
  Ref<GameObject> refB(b);
  bool seenAliveAfterRequest = false;
  RunFrames(1);
  a->GetComponent<Recorder>()->onUpdate = [&](Recorder& self) { Destroy(self.gameObject()); };
  // W was created after A, so its Update runs after A's request and can see whether A is still
  // there.
  witness->onUpdate = [&](Recorder&) { seenAliveAfterRequest = static_cast<bool>(refA); };
  g_events.clear();

  RunFrames(1);
  EXPECT_TRUE(seenAliveAfterRequest) << "a destroyed object stays until the phase ends";
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refB);
  // B still gets its Update after the request. When the phase ends, OnDisable runs for both A and
  // B before either gets OnDestroy.
  EXPECT_THAT(g_events, ElementsAre("A.FixedUpdate", "B.FixedUpdate", "W.FixedUpdate", "A.Update", "B.Update",
                                    "W.Update", "A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"));
}

TEST_F(LifecycleTest, DestroyAComponentLeavesTheObject) {
  GameObject* a = Create("A");
  auto* rec = a->AddComponent<Recorder>();
  Ref<Recorder> ref(rec);
  g_events.clear();
  // Asked for before the first frame, so the component goes without a Start or an Update.
  Destroy(rec);
  RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
  EXPECT_THAT(g_events, ElementsAre("A.OnDisable", "A.OnDestroy"));
}

// A component below an object to be destroyed reads as on its way out, from the request to
// its own OnDisable, in a first round and again once an earlier destruction is over; the
// others do not.
TEST_F(LifecycleTest, ComponentsBelowADestroyedObjectReadAsLeavingInEveryRound) {
  auto* witness = Create("W")->AddComponent<Recorder>();
  for (int round = 0; round < 2; ++round) {
    GameObject* a = Create("A");
    auto* below = Create("B", a->transform())->AddComponent<Recorder>();
    auto* other = Create("C")->AddComponent<Recorder>();
    RunFrames(1);
    bool armed = true;
    // The three results start as the opposite of what is expected, so a callback that never ran
    // makes the test fail.
    bool belowOnRequest = false;
    bool otherOnRequest = true;
    bool belowInItsOnDisable = false;
    witness->onUpdate = [&](Recorder&) {
      if (!std::exchange(armed, false)) return;
      EXPECT_FALSE(engine().IsDestroyRequested(*below)) << "round " << round;
      Destroy(a);
      belowOnRequest = engine().IsDestroyRequested(*below);
      otherOnRequest = engine().IsDestroyRequested(*other);
    };
    below->onDisable = [&](Recorder& self) { belowInItsOnDisable = engine().IsDestroyRequested(self); };

    RunFrames(1);
    EXPECT_TRUE(belowOnRequest) << "round " << round;
    EXPECT_FALSE(otherOnRequest) << "round " << round;
    EXPECT_TRUE(belowInItsOnDisable) << "round " << round;
    EXPECT_FALSE(engine().IsDestroyRequested(*other)) << "round " << round;
    // The witness outlives the round, but its lambda refers to variables of the loop body, so it
    // is removed before they go away.
    witness->onUpdate = nullptr;
  }
}

// Destroyed objects leave holes in the scene's lists, squeezed out only once they are many;
// either way the others keep their order, and each later destroy takes its own object.
class DestroyManyTest : public LifecycleTest, public ::testing::WithParamInterface<int> {};

TEST_P(DestroyManyTest, TheOthersKeepTheirOrderAndALaterDestroyTakesItsOwnObject) {
  constexpr int kObjects = 40;
  std::vector<GameObject*> objects;
  for (int i = 0; i < kObjects; ++i) {
    objects.push_back(Create("O" + std::to_string(i)));
    objects.back()->AddComponent<Recorder>();
  }
  RunFrames(1);
  // Every third object, up to the parameter's count.
  std::vector<std::string> survivors;
  int destroyed = 0;
  for (int i = 0; i < kObjects; ++i) {
    // There are 14 multiples of 3 below 40, so the parameter 14 takes them all and 2 takes O0 and
    // O3. O1 is never among them and is still there for the later destroy.
    if (i % 3 == 0 && destroyed < GetParam()) {
      Destroy(objects[static_cast<std::size_t>(i)]);
      ++destroyed;
    } else {
      survivors.push_back("O" + std::to_string(i));
    }
  }
  RunFrames(1);
  // One more destroy, and a new object, after the holes were or were not squeezed out.
  Destroy(objects[1]);
  survivors.erase(std::find(survivors.begin(), survivors.end(), "O1"));
  Create("New")->AddComponent<Recorder>();
  survivors.push_back("New");
  RunFrames(1);

  g_events.clear();
  RunFrames(1);
  std::vector<std::string> updates;
  // The dot in the suffix keeps FixedUpdate out; cutting its 7 characters leaves the object's
  // name.
  for (const std::string& e : g_events)
    if (e.ends_with(".Update")) updates.push_back(e.substr(0, e.size() - 7));
  EXPECT_EQ(updates, survivors);
  std::vector<std::string> found;
  for (Recorder* r : engine().FindObjectsOfType<Recorder>()) found.push_back(r->name());
  EXPECT_EQ(found, survivors);
  // With O1 gone and New added, 38 objects remain for the parameter 2 and 26 for 14.
  EXPECT_EQ(engine().scene().objectCount(), survivors.size());
}

INSTANTIATE_TEST_SUITE_P(Counts, DestroyManyTest, ::testing::Values(2, 14));

TEST_F(LifecycleTest, DestroyWithDelayWaitsForScaledTime) {
  GameObject* a = Create("A");
  Ref<GameObject> ref(a);
  Destroy(a, 0.5f);
  RunFrames(29);  // 0.483 s
  EXPECT_TRUE(ref);
  RunFrames(1);   // 0.5 s
  EXPECT_FALSE(ref);
}

// The component was never active and never woke, so its removal runs neither OnDisable nor
// OnDestroy.
TEST_F(LifecycleTest, OnDestroyRunsOnlyForAwokenComponents) {
  GameObject* a = Create("A");
  a->SetActive(false);
  a->AddComponent<Recorder>();
  Destroy(a);
  RunFrames(1);
  EXPECT_THAT(g_events, IsEmpty());
}

TEST_F(LifecycleTest, TheTransformCannotBeDestroyedAlone) {
  GameObject* a = Create("A");
  Destroy(a->transform());
  RunFrames(1);
  EXPECT_NE(a->transform(), nullptr);
  EXPECT_TRUE(log().Contains("Destroy: the Transform of \"A\" cannot be destroyed; destroy the object"));
}

TEST_F(LifecycleTest, QuitReachesAwokenComponentsOfActiveObjects) {
  struct Quitter : Component {
    int* count = nullptr;
    void OnApplicationQuit() override { ++*count; }
  };
  int count = 0;
  Create("On")->AddComponent<Quitter>()->count = &count;
  GameObject* off = Create("Off");
  off->SetActive(false);
  // Both components share one counter, so a call on the inactive object would raise it to 2.
  off->AddComponent<Quitter>()->count = &count;
  engine().Quit();
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(engine().isQuitting());
}

}  // namespace
}  // namespace platform
