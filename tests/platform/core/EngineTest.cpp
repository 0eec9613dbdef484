// The frame loop: fixed steps from frame times, pausing, scene loads and what survives them.

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::EngineFixture;

// Counts both callbacks and records what Time::deltaTime() says in each: the fixed step inside
// FixedUpdate, the scaled frame time inside Update.
class StepCounter : public Component {
 public:
  int steps = 0;
  int updates = 0;
  std::vector<float> fixedDeltas;
  std::vector<float> frameDeltas;
  void FixedUpdate() override {
    ++steps;
    fixedDeltas.push_back(Time::deltaTime());
  }
  void Update() override {
    ++updates;
    frameDeltas.push_back(Time::deltaTime());
  }
};

struct StepCase {
  const char* name;
  std::vector<double> frames;    // seconds of each frame
  std::vector<int> stepsPerFrame;
};

class FixedStepTest : public testing::EngineFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FixedStepTest, StepsFollowTheAccumulatedFrameTime) {
  auto* counter = Create("Counter")->AddComponent<StepCounter>();
  std::vector<int> seen;
  for (double frame : GetParam().frames) {
    // Steps are counted as a difference per frame, so a step that arrives one frame early or late
    // fails even if the total is right.
    const int before = counter->steps;
    engine().RunFrame(frame);
    seen.push_back(counter->steps - before);
  }
  EXPECT_THAT(seen, ElementsAreArray(GetParam().stepsPerFrame));
  for (float dt : counter->fixedDeltas) EXPECT_FLOAT_EQ(dt, 0.02f);
}

// Unused time carries over. Two frames of 0.05 s: the first runs 2 steps and leaves 0.01, the
// second has 0.06 and runs 3. In "varying", 0.01 is left after the first frame, 0.011 is too
// little, 0.020 is one step, and 0.07 runs 3. The 0.5 s stall counts as 0.1, thus 5 steps with
// nothing left over. A negative frame counts as zero: were it subtracted, the following 0.02 would
// not give a step. Six sixtieths make 0.1 s, so the sixth frame's step must survive rounding.
INSTANTIATE_TEST_SUITE_P(
    Frames, FixedStepTest,
    ::testing::Values(StepCase{"exact", {0.02, 0.02, 0.02}, {1, 1, 1}},
                      StepCase{"short", {0.01, 0.01, 0.01, 0.01}, {0, 1, 0, 1}},
                      StepCase{"sixtieths", {1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0, 1 / 60.0}, {0, 1, 1, 1, 1, 1}},
                      StepCase{"long", {0.05, 0.05}, {2, 3}},
                      StepCase{"stall capped at 0.1 s", {0.5, 0.02}, {5, 1}},
                      StepCase{"varying", {0.03, 0.001, 0.009, 0.07}, {1, 0, 1, 3}},
                      StepCase{"zero and negative", {0.0, -1.0, 0.02}, {0, 0, 1}}),
    [](const auto& info) {
      // GoogleTest names may hold letters, digits and underscores, so "stall capped at 0.1 s"
      // becomes "stall_capped_at_0_1_s".
      std::string n = info.param.name;
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST_F(EngineFixture, TimeScaleZeroPausesStepsUpdatesSeeZeroAndTimersWait) {
  auto* counter = Create("Counter")->AddComponent<StepCounter>();
  bool fired = false;
  // The delay runs on scaled time, so at scale zero it stays pending however many frames pass.
  scheduler().Invoke(*counter, "later", 0.05f, [&] { fired = true; });
  Time::SetTimeScale(0.0f);
  RunFrames(30);
  EXPECT_EQ(counter->steps, 0);
  EXPECT_EQ(counter->updates, 30);
  EXPECT_FLOAT_EQ(counter->frameDeltas.back(), 0.0f);
  EXPECT_FALSE(fired);
  EXPECT_GT(Time::unscaledTime(), 0.49f);
  Time::SetTimeScale(1.0f);
  // Four frames are about 0.066 s, enough for the 0.05 s delay and for at least one 0.02 s step.
  RunFrames(4);
  EXPECT_TRUE(fired);
  EXPECT_GT(counter->steps, 0);
}

// Pauses the engine from its Update when asked to, as a pause button would.
class Pauser : public Component {
 public:
  bool pauseNow = false;
  int updates = 0;
  void Update() override {
    ++updates;
    if (pauseNow) engine->SetPaused(true);
    // Cleared after use so that one request pauses once; otherwise the kept tree, which still
    // updates, would pause the engine again after it was resumed.
    pauseNow = false;
  }
  Engine* engine = nullptr;
};

class Starter : public Component {
 public:
  bool started = false;
  void Start() override { started = true; }
};

TEST_F(EngineFixture, APausedEngineRunsOnlyTheTreesKeptRunningFromTheNextFrameOn) {
  GameObject* menu = Create("Menu");
  // Naming one button keeps its whole root tree, so the Pauser on the sibling "Item" keeps
  // updating as well.
  engine().KeepRunningWhilePaused(Create("Button", menu->transform()));  // its root is kept
  auto* pauser = Create("Item", menu->transform())->AddComponent<Pauser>();
  pauser->engine = &engine();
  auto* game = Create("Game")->AddComponent<StepCounter>();
  RunFrames(3);
  pauser->pauseNow = true;  // asked in an Update: this frame still runs whole
  RunFrames(1);
  bool fired = false;
  // Queued after the pausing frame with no delay, so it would fire in the very next frame if the
  // scheduler were running.
  scheduler().Invoke(*game, "now", 0.0f, [&] { fired = true; });
  // Three frames plus the pausing one: the pause does not cut the game's Update out of the frame
  // it was asked in.
  EXPECT_EQ(game->updates, 4);
  EXPECT_TRUE(engine().paused());
  const int steps = game->steps;
  const double time = engine().clock().time;
  auto* late = Create("Late")->AddComponent<Starter>();
  RunFrames(20);
  EXPECT_EQ(game->updates, 4) << "no Update for the game";
  EXPECT_EQ(game->steps, steps) << "no fixed step";
  EXPECT_EQ(engine().clock().time, time);
  EXPECT_FALSE(fired) << "a call due at the next frame waits for the end of the pause";
  EXPECT_FALSE(late->started) << "nor does anything start";
  EXPECT_EQ(pauser->updates, 24) << "the kept tree runs";
  engine().SetPaused(false);
  RunFrames(1);
  EXPECT_EQ(game->updates, 5);
  EXPECT_TRUE(fired);
  EXPECT_TRUE(late->started);
  EXPECT_FLOAT_EQ(game->frameDeltas.back(), static_cast<float>(kFrame)) << "and the time runs again";
}

// ---- Scene loads ----

// Builds named scenes from object trees kept in a template store.
class TestScenes : public SceneSource {
 public:
  // The trees live in a Templates scene owned here; scenes_ holds bare pointers into it, so they
  // are valid as long as this object is.
  explicit TestScenes(Registry& registry) : store_(registry, Scene::Kind::Templates, "store") {}
  GameObject* AddRoot(const std::string& scene, const std::string& name) {
    GameObject* o = store_.CreateGameObject(name);
    scenes_[scene].push_back(o);
    return o;
  }
  const std::vector<GameObject*>* FindSceneRoots(std::string_view name) const override {
    auto it = scenes_.find(std::string(name));
    // Null means there is no such scene, which is how an unknown name differs from a scene without
    // roots.
    return it == scenes_.end() ? nullptr : &it->second;
  }

 private:
  Scene store_;
  std::map<std::string, std::vector<GameObject*>> scenes_;
};

// The first to wake wins the static slot, and a later one destroys its own object. A Ref to a
// destroyed object reads empty, so after a reload the new instance finds the slot free.
struct Singleton : Component {
  static Ref<Singleton> _instance;
  void Awake() override {
    if (_instance && _instance.Get() != this) {
      Destroy(gameObject());
      // Without this return the duplicate would put itself in the slot just before being
      // destroyed.
      return;
    }
    _instance = this;
  }
};
Ref<Singleton> Singleton::_instance;

class SceneLoadTest : public testing::EngineFixture {
 protected:
  // The base fixture is built first, so engine() is ready when scenes_ takes its registry. "Main"
  // gets two roots, Canvas with the singleton and Level.
  SceneLoadTest() : scenes_(engine().registry()) {
    engine().registry().Add<Singleton>("Singleton");
    scenes_.AddRoot("Main", "Canvas")->AddComponent<Singleton>();
    scenes_.AddRoot("Main", "Level");
    engine().SetSceneSource(&scenes_);
  }
  TestScenes scenes_;
};

TEST_F(SceneLoadTest, ReloadDestroysEverythingButKeptObjectsAndStaticRefsReadEmpty) {
  ASSERT_TRUE(engine().LoadSceneNow("Main"));
  EXPECT_EQ(engine().activeSceneName(), "Main");
  GameObject* canvas = GameObject::Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  // A second Ref to the old instance, since the static one is claimed by the new Canvas during the
  // reload.
  Ref<Singleton> first = Singleton::_instance;
  ASSERT_TRUE(first);
  Ref<GameObject> level(GameObject::Find("Level"));
  GameObject* kept = Create("Kept");
  DontDestroyOnLoad(kept);
  Ref<GameObject> keptRef(kept);

  SceneManager::LoadScene("Main");
  EXPECT_TRUE(level) << "the load waits for the end of the frame";
  RunFrames(1);

  EXPECT_FALSE(level);
  EXPECT_FALSE(first) << "the previous scene's singleton reads empty";
  EXPECT_TRUE(keptRef);
  ASSERT_TRUE(Singleton::_instance);
  EXPECT_NE(Singleton::_instance.Get(), nullptr);
  // The new Canvas, the new Level and Kept.
  EXPECT_EQ(engine().scene().GetRootGameObjects().size(), 3u);
}

TEST_F(SceneLoadTest, ADuplicateSingletonDestroysItsOwnObject) {
  scenes_.AddRoot("Main", "Canvas2")->AddComponent<Singleton>();
  ASSERT_TRUE(engine().LoadSceneNow("Main"));
  // Both canvases are there after loading; the frame lets the Destroy called from Awake take
  // effect.
  RunFrames(1);
  EXPECT_NE(GameObject::Find("Canvas"), nullptr);
  EXPECT_EQ(GameObject::Find("Canvas2"), nullptr);
}

TEST_F(SceneLoadTest, UnknownSceneIsLoggedAndChangesNothing) {
  ASSERT_TRUE(engine().LoadSceneNow("Main"));
  Ref<GameObject> level(GameObject::Find("Level"));
  SceneManager::LoadScene("Nowhere");
  RunFrames(1);
  EXPECT_TRUE(level);
  EXPECT_EQ(engine().activeSceneName(), "Main");
  EXPECT_TRUE(log().Contains("LoadScene: there is no scene \"Nowhere\""));
}

// ---- Finding ----

struct Marker : Component {};

TEST_F(EngineFixture, FindByNamePathAndTagSeesOnlyActiveObjects) {
  GameObject* a = Create("A");
  GameObject* b = Create("B", a->transform());
  b->SetTag("Player");
  GameObject* hidden = Create("Hidden");
  hidden->SetActive(false);
  hidden->SetTag("Player");
  hidden->AddComponent<Marker>();
  GameObject* shown = Create("Shown");
  auto* marker = shown->AddComponent<Marker>();

  EXPECT_EQ(GameObject::Find("B"), b);
  EXPECT_EQ(GameObject::Find("A/B"), b);
  EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Player"), b);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
  EXPECT_EQ(FindObjectOfType<Marker>(), marker);
  EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
  EXPECT_EQ(a->transform()->Find("B"), b->transform());
}

std::vector<std::string> NamesOf(const std::vector<GameObject*>& objects) {
  std::vector<std::string> out;
  for (const GameObject* o : objects) out.push_back(o->name());
  return out;
}

TEST_F(EngineFixture, TaggedObjectsAreFoundInCreationOrderWhateverOrderTheirTagsCameIn) {
  std::vector<GameObject*> filler;  // destroyed below, so the scene squeezes its lists
  for (int i = 0; i < 40; ++i) filler.push_back(Create("Filler" + std::to_string(i)));
  GameObject* a = Create("A");
  GameObject* b = Create("B");
  GameObject* c = Create("C");
  GameObject* d = Create("D");
  // Tagged in the order D, B, A, while the result must follow creation: A, B, D.
  d->SetTag("Crate");
  b->SetTag("Crate");
  a->SetTag("Crate");
  c->SetTag("Lamp");
  EXPECT_THAT(NamesOf(GameObject::FindGameObjectsWithTag("Crate")), ElementsAre("A", "B", "D"));
  EXPECT_EQ(GameObject::FindWithTag("Crate"), a);

  // Retagging moves B to the other tag's results, and the inactive A drops out of the search
  // without losing its tag.
  b->SetTag("Lamp");
  a->SetActive(false);
  EXPECT_THAT(NamesOf(GameObject::FindGameObjectsWithTag("Crate")), ElementsAre("D"));
  EXPECT_THAT(NamesOf(GameObject::FindGameObjectsWithTag("Lamp")), ElementsAre("B", "C"));
  a->SetActive(true);

  // With B, 41 of the 44 objects go, so the survivors' order must hold after heavy removal.
  for (GameObject* f : filler) Destroy(f);
  Destroy(b);
  RunFrames(1);
  GameObject* copy = Instantiate(*a);
  copy->SetName("CopyOfA");
  // Tagged away and back again, D must return to its creation place before CopyOfA, not to the
  // end. The copy brought its tag along from A.
  d->SetTag("Lamp");
  d->SetTag("Crate");
  EXPECT_THAT(NamesOf(GameObject::FindGameObjectsWithTag("Crate")), ElementsAre("A", "D", "CopyOfA"));
  EXPECT_THAT(NamesOf(GameObject::FindGameObjectsWithTag(Tag::Named("Lamp"))), ElementsAre("C"));
  EXPECT_TRUE(copy->CompareTag("Crate"));
  EXPECT_TRUE(copy->CompareTag(Tag::Named("Crate")));
  EXPECT_THAT(GameObject::FindGameObjectsWithTag("NoObjectEverHadThis"), ::testing::IsEmpty());
  EXPECT_EQ(GameObject::FindWithTag("Untagged"), nullptr);  // every object left has a tag
  GameObject* plain = Create("Plain");
  EXPECT_EQ(GameObject::FindWithTag("Untagged"), plain);
  EXPECT_EQ(GameObject::FindWithTag(Tag()), plain);
  EXPECT_EQ(plain->tag(), "Untagged");
}

struct Beacon final : Component {};

TEST_F(EngineFixture, FindingAFinalClassMeetsItsOwnComponentsInCreationOrder) {
  std::vector<Beacon*> beacons;
  for (int i = 0; i < 6; ++i) {
    GameObject* o = Create("Beacon" + std::to_string(i));
    o->AddComponent<Marker>();
    beacons.push_back(o->AddComponent<Beacon>());
  }
  beacons[4]->gameObject()->SetActive(false);
  Destroy(beacons[1]);
  Destroy(beacons[2]->gameObject());
  // Six minus the inactive Beacon4; the two destroyed ones still count until the frame ends.
  EXPECT_EQ(FindObjectsOfType<Beacon>().size(), 5u);  // destroyed at the end of the frame
  RunFrames(1);
  Create("Late")->AddComponent<Beacon>();

  std::vector<std::string> found;
  for (Beacon* b : FindObjectsOfType<Beacon>()) found.push_back(b->gameObject()->name());
  EXPECT_THAT(found, ElementsAre("Beacon0", "Beacon3", "Beacon5", "Late"));
  EXPECT_EQ(FindObjectOfType<Beacon>(), beacons[0]);
  // Beacon1 lost its Beacon component but its object stays, so its Marker is among the four.
  EXPECT_EQ(FindObjectsOfType<Marker>().size(), 4u);  // not Beacon2's nor the inactive Beacon4's
}

TEST_F(EngineFixture, ComponentSearchUpAndDownTheHierarchy) {
  GameObject* root = Create("Root");
  GameObject* mid = Create("Mid", root->transform());
  GameObject* leaf = Create("Leaf", mid->transform());
  auto* onLeaf = leaf->AddComponent<Marker>();
  auto* onRoot = root->AddComponent<Marker>();
  // The search begins at the object itself, so Leaf answers with its own Marker, and Mid, having
  // none, climbs to Root.
  EXPECT_EQ(leaf->GetComponentInParent<Marker>(), onLeaf);
  EXPECT_EQ(mid->GetComponentInParent<Marker>(), onRoot);
  EXPECT_EQ(mid->GetComponentInChildren<Marker>(), onLeaf);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
  leaf->SetActive(false);
  EXPECT_EQ(mid->GetComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(mid->GetComponentInChildren<Marker>(true), onLeaf);
}

// Two engines alive at once, run by turns: inside a scope the facades reach the scope's
// engine and its generator, and afterwards the engine that was current before.
TEST_F(EngineFixture, ACurrentScopeLendsTheFacadesToAnotherEngineAndGivesThemBack) {
  Engine& first = engine();
  Create("OnlyInTheFirst");
  Engine second(EngineOptions{.seed = 7});
  // Constructing an engine makes it the current one.
  EXPECT_EQ(Engine::Current(), &second);
  EXPECT_EQ(&Random::Shared(), &second.random());
  {
    Engine::CurrentScope scope(first);
    EXPECT_EQ(Engine::Current(), &first);
    EXPECT_EQ(&Random::Shared(), &first.random());
    EXPECT_NE(GameObject::Find("OnlyInTheFirst"), nullptr);
    {
      // Scopes nest: leaving this one brings back the first engine, which the outer scope chose,
      // not the one that was current before both.
      Engine::CurrentScope inner(second);
      EXPECT_EQ(GameObject::Find("OnlyInTheFirst"), nullptr);
    }
    EXPECT_EQ(Engine::Current(), &first);
    Destroy(GameObject::Find("OnlyInTheFirst"));
    // The frame completes the Destroy, so the first engine's scene is empty when its roots are
    // counted at the end.
    first.RunFrame(kFrame);
  }
  EXPECT_EQ(Engine::Current(), &second);
  EXPECT_EQ(&Random::Shared(), &second.random());
  EXPECT_EQ(first.scene().GetRootGameObjects().size(), 0u);
}

}  // namespace
}  // namespace platform
