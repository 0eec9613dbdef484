// Copies of object trees: fields through the field table, references remapped into the copy.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

using testing::EngineFixture;

// The values leave a gap, so a table that stored an index instead of the value would give 1 for
// Angry and be caught.
enum class Mood { Calm = 0, Angry = 3 };

// Covers plain values, an enum, a list, references and a list of references. The first test sets
// values unlike the defaults here, so a field left out of a copy shows.
class Holder : public Component {
 public:
  int count = 1;
  float speed = 2.5f;
  bool flag = false;
  std::string label = "x";
  Vec3 offset{0.0f};
  Rgba tint{1, 1, 1, 1};
  Mood mood = Mood::Calm;
  std::vector<int> numbers;
  Ref<GameObject> object;
  Ref<Transform> marker;
  Ref<Holder> peer;
  std::vector<Ref<Transform>> points;
  int notDescribed = 0;
  int applied = 0;

  // The names given here are the ones FindField and data assignment use; a member without an entry
  // is not copied. Poke becomes callable by name, and Applied runs once after a copy's fields are
  // filled.
  static void Describe(Fields<Holder>& f) {
    f.Field("count", &Holder::count)
        .Field("speed", &Holder::speed)
        .Field("flag", &Holder::flag)
        .Field("label", &Holder::label)
        .Field("offset", &Holder::offset)
        .Field("tint", &Holder::tint)
        .Enum("mood", &Holder::mood, {{"Calm", 0}, {"Angry", 3}})
        .Field("numbers", &Holder::numbers)
        .Field("object", &Holder::object)
        .Field("marker", &Holder::marker)
        .Field("peer", &Holder::peer)
        .Field("points", &Holder::points)
        .Action("Poke", &Holder::Poke)
        .Apply(&Holder::Applied);
  }
  void Poke() { ++count; }
  void Applied() { ++applied; }
};

// A record inside a component: its own field table, references remapped like any other.
struct Waypoint {
  float time = 0.0f;
  Vec3 position{0.0f};
  Ref<Transform> target;
  static void Describe(Fields<Waypoint>& f) {
    f.Field("time", &Waypoint::time).Field("position", &Waypoint::position).Field("target", &Waypoint::target);
  }
};

class Route : public Component {
 public:
  std::vector<Waypoint> points;
  Waypoint first;
  static void Describe(Fields<Route>& f) { f.Field("points", &Route::points).Field("first", &Route::first); }
};

// Makes a copy of `inner` from its apply step, that is while its own copy is being made.
class Spawner : public Component {
 public:
  Ref<GameObject> inner;
  Ref<GameObject> own;      // a node of the spawner's own tree
  Ref<GameObject> spawned;  // the copy of `inner` made while this copy was made
  static void Describe(Fields<Spawner>& f) {
    f.Field("inner", &Spawner::inner).Field("own", &Spawner::own).Apply(&Spawner::Spawn);
  }
  // Needs inner, so it must run after the fields are filled in. On a template it does nothing, as
  // the extra copy belongs to the live object being made.
  void Spawn() {
    if (inner && Engine::Current() && !gameObject()->isTemplate()) spawned = Engine::Current()->Instantiate(*inner);
  }
};

class InstantiateTest : public EngineFixture {
 protected:
  // templates_ is initialised before this body runs, but no component is added to it until a test
  // does so, after the three types are registered.
  InstantiateTest() {
    engine().registry().Add<Holder>("Holder");
    engine().registry().Add<Route>("Route");
    engine().registry().Add<Spawner>("Spawner");
  }
  Scene templates_{engine().registry(), Scene::Kind::Templates, "templates"};
};

TEST_F(InstantiateTest, CopiesDescribedFieldsAndRemapsReferencesInsideTheTree) {
  GameObject* outside = Create("Outside");
  GameObject* root = templates_.CreateGameObject("Root");
  GameObject* child = templates_.CreateGameObject("Child", root->transform());
  GameObject* grandchild = templates_.CreateGameObject("Grandchild", child->transform());
  auto* h = root->AddComponent<Holder>();
  auto* childHolder = child->AddComponent<Holder>();
  h->count = 7;
  h->speed = 4.0f;
  h->flag = true;
  h->label = "seven";
  h->offset = {1, 2, 3};
  h->tint = {0.5f, 0.25f, 0.0f, 1.0f};
  h->mood = Mood::Angry;
  h->numbers = {4, 5};
  // A node two levels down, so the remap must cover the whole tree and not just direct children.
  h->object = grandchild;
  h->marker = outside->transform();
  h->peer = childHolder;
  // One reference inside the tree, one outside and one empty, in that order; a copy must remap the
  // first, keep the second and leave the third empty.
  h->points = {child->transform(), outside->transform(), Ref<Transform>()};
  h->notDescribed = 9;
  child->SetActive(false);

  GameObject* copy = engine().Instantiate(*root, Vec3(10, 0, 0), Identity());
  auto* c = copy->GetComponent<Holder>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(copy->name(), "Root(Clone)");
  EXPECT_EQ(c->count, 7);
  EXPECT_FLOAT_EQ(c->speed, 4.0f);
  EXPECT_TRUE(c->flag);
  EXPECT_EQ(c->label, "seven");
  EXPECT_EQ(c->offset, Vec3(1, 2, 3));
  EXPECT_EQ(c->tint, Rgba(0.5f, 0.25f, 0.0f, 1.0f));
  EXPECT_EQ(c->mood, Mood::Angry);
  EXPECT_THAT(c->numbers, ::testing::ElementsAre(4, 5));
  EXPECT_EQ(c->notDescribed, 0) << "only described fields are copied";
  EXPECT_EQ(c->applied, 1);

  Transform* copyChild = copy->transform()->Find("Child");
  ASSERT_NE(copyChild, nullptr);
  EXPECT_FALSE(copyChild->gameObject()->activeSelf());
  EXPECT_EQ(c->object.Get(), copyChild->Find("Grandchild")->gameObject()) << "inside the tree: the copy's node";
  EXPECT_EQ(c->marker.Get(), outside->transform()) << "outside the tree: unchanged";
  EXPECT_EQ(c->peer.Get(), copyChild->gameObject()->GetComponent<Holder>());
  ASSERT_EQ(c->points.size(), 3u);
  EXPECT_EQ(c->points[0].Get(), copyChild);
  EXPECT_EQ(c->points[1].Get(), outside->transform());
  EXPECT_FALSE(c->points[2]);
  EXPECT_EQ(copy->transform()->position(), Vec3(10, 0, 0));
  // The template is untouched and still points at its own tree.
  EXPECT_EQ(h->object.Get(), grandchild);
}

// Making a copy from inside another's apply step runs Instantiate within Instantiate. The
// bookkeeping that maps template nodes to copied nodes must be kept apart for each, or the inner
// run would spoil the outer's references. Both trees name their child "Part", so names alone
// cannot tell them apart.
TEST_F(InstantiateTest, CopiesMadeDuringACopyAndOneAfterAnotherEachPointIntoThemselves) {
  GameObject* inner = templates_.CreateGameObject("Inner");
  GameObject* innerChild = templates_.CreateGameObject("Part", inner->transform());
  inner->AddComponent<Holder>()->object = innerChild;
  GameObject* outer = templates_.CreateGameObject("Outer");
  GameObject* outerChild = templates_.CreateGameObject("Part", outer->transform());
  auto* spawner = outer->AddComponent<Spawner>();
  spawner->inner = inner;
  spawner->own = outerChild;
  // Copied after the spawner's apply step has made its own copy.
  outer->AddComponent<Holder>()->object = outerChild;
  std::vector<GameObject*> copies;
  for (std::size_t i = 0; i < 3; ++i) {
    GameObject* copy = engine().Instantiate(*outer);
    copies.push_back(copy);
    const auto* s = copy->GetComponent<Spawner>();
    EXPECT_EQ(s->own.Get(), copy->transform()->Find("Part")->gameObject()) << i;
    EXPECT_EQ(copy->GetComponent<Holder>()->object.Get(), copy->transform()->Find("Part")->gameObject()) << i;
    ASSERT_TRUE(s->spawned) << i;
    const GameObject* made = s->spawned.Get();
    EXPECT_EQ(made->GetComponent<Holder>()->object.Get(), made->transform()->Find("Part")->gameObject()) << i;
    // Compares with the earlier copies, so a mapping left over from a previous round would be
    // noticed.
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(s->own.Get(), copies[j]->transform()->Find("Part")->gameObject());
  }
}

TEST_F(InstantiateTest, CopyOfALiveObjectAndOfAComponent) {
  GameObject* live = Create("Live");
  auto* h = live->AddComponent<Holder>();
  h->object = live;
  h->count = 3;
  // Passing a component copies its whole object and returns the matching component of the copy.
  Holder* copy = Instantiate(*h, Vec3(0, 1, 0), Identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, h);
  EXPECT_EQ(copy->count, 3);
  EXPECT_EQ(copy->object.Get(), copy->gameObject());
}

TEST_F(InstantiateTest, ParentKeepsTheGivenWorldPose) {
  GameObject* container = Create("Container");
  // The container is moved, turned and scaled, so the position and rotation passed in would come
  // out different if they were taken as local.
  container->transform()->SetPosition({0, 0, 100});
  container->transform()->SetEulerAngles({0, 90, 0});
  container->transform()->SetLocalScale({2, 2, 2});
  GameObject* tmpl = templates_.CreateGameObject("Part");
  GameObject* copy = Instantiate(*tmpl, Vec3(5, 1, 7), Euler(0, 45, 0), container->transform());
  Transform* t = copy->transform();
  EXPECT_EQ(t->parent(), container->transform());
  EXPECT_NEAR(glm::distance(t->position(), Vec3(5, 1, 7)), 0.0f, 1e-4f);
  EXPECT_LT(Angle(t->rotation(), Euler(0, 45, 0)), 0.01f);
  // World scale stays 1 under a parent scaled by 2, which takes a local scale of 0.5.
  EXPECT_NEAR(t->lossyScale().x, 1.0f, 1e-5f);
}

TEST_F(InstantiateTest, FieldTableAssignsDataValuesAndNamesWhatIsWrong) {
  const TypeInfo* type = engine().registry().Find("Holder");
  ASSERT_NE(type, nullptr);
  // A bare Holder with no object behind it: assigning fields needs just the instance. The cases
  // run on it in order, and a refused value leaves the earlier one, so count is still 12 after
  // three refusals.
  Holder h;
  struct Case {
    const char* field;
    FieldValue value;
    std::string error;  // empty: accepted
  };
  GameObject* target = Create("Target");
  target->AddComponent<Holder>();
  GameObject* bare = Create("Bare");
  // 1.5 is a number but not whole, and 1e12 is whole but does not fit an int, so each has its own
  // message. Element positions in messages count from 0. A link to an object stands for the
  // component the field wants: target has a Holder and is accepted for peer, bare has none and is
  // refused, while marker accepts bare through its Transform. An empty value is accepted for a
  // reference.
  const std::vector<Case> cases = {
      {"count", FieldValue(12), ""},
      {"count", FieldValue(1.5), "expected a whole number"},
      {"count", FieldValue("12"), "expected a number, found a text"},
      {"count", FieldValue(1e12), "the number is out of range"},
      {"speed", FieldValue(true), "expected a number, found a boolean"},
      {"flag", FieldValue(1), "expected a boolean, found a number"},
      {"offset", FieldValue(FieldValue::List{1, 2}), "expected a list of 3 numbers, found a list of 2"},
      {"tint", FieldValue(FieldValue::List{1, 0, 0}), ""},
      {"tint", FieldValue(FieldValue::List{1, 0, "a", 1}), "element 2: expected a number, found a text"},
      {"mood", FieldValue("Angry"), ""},
      {"mood", FieldValue("Sad"), "no value named \"Sad\""},
      {"numbers", FieldValue(FieldValue::List{1, 2, 3}), ""},
      {"numbers", FieldValue(FieldValue::List{1, "b"}), "element 1: expected a number, found a text"},
      {"peer", FieldValue(ObjectLink{target}), ""},
      {"peer", FieldValue(ObjectLink{bare}), "object \"Bare\" has no Holder component"},
      {"peer", FieldValue(3), "expected a reference, found a number"},
      {"marker", FieldValue(ObjectLink{bare}), ""},
      {"object", FieldValue(), ""},
  };
  for (const Case& c : cases) {
    const FieldInfo* field = type->FindField(c.field);
    ASSERT_NE(field, nullptr) << c.field;
    EXPECT_EQ(field->assign(static_cast<Object*>(&h), c.value), c.error) << c.field;
  }
  EXPECT_EQ(h.count, 12);
  EXPECT_EQ(h.tint, Rgba(1, 0, 0, 1)) << "three channels give an opaque colour";
  EXPECT_EQ(h.mood, Mood::Angry);
  EXPECT_EQ(h.peer.Get(), target->GetComponent<Holder>());
  EXPECT_EQ(h.marker.Get(), bare->transform());
  EXPECT_EQ(type->FindField("notDescribed"), nullptr);
  ASSERT_NE(type->FindAction("Poke"), nullptr);
  type->FindAction("Poke")->call(h);
  EXPECT_EQ(h.count, 13);
}

TEST_F(InstantiateTest, RecordsAssignFromTablesAndCopyWithRemapping) {
  GameObject* root = templates_.CreateGameObject("Root");
  GameObject* stop = templates_.CreateGameObject("Stop", root->transform());
  auto* route = root->AddComponent<Route>();
  const FieldInfo* points = engine().registry().Find("Route")->FindField("points");
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->Describe(), "a list of table of Waypoint");
  // Records may be partial: the first gives no position, the second neither time nor target, and
  // both are accepted.
  const FieldValue data(FieldValue::List{
      FieldValue(FieldValue::Map{{"time", FieldValue(0.5)}, {"target", FieldValue(ObjectLink{stop})}}),
      FieldValue(FieldValue::Map{{"position", FieldValue(FieldValue::List{1, 2, 3})}})});
  ASSERT_EQ(points->assign(static_cast<Object*>(route), data), "");
  ASSERT_EQ(route->points.size(), 2u);
  EXPECT_FLOAT_EQ(route->points[0].time, 0.5f);
  EXPECT_EQ(route->points[1].position, Vec3(1, 2, 3));

  // "speed" is not in Waypoint's table. The message puts the element's position in front, so a
  // mistake deep in a list can be located.
  const FieldValue bad(FieldValue::List{FieldValue(FieldValue::Map{{"speed", FieldValue(1)}})});
  EXPECT_EQ(points->assign(static_cast<Object*>(route), bad), "element 0: unknown field \"speed\" of Waypoint");

  GameObject* copy = engine().Instantiate(*root);
  auto* copied = copy->GetComponent<Route>();
  // The reference sits in a struct inside a list, and is still turned from the template's Stop to
  // the copy's.
  EXPECT_EQ(copied->points[0].target.Get(), copy->transform()->Find("Stop"));
  EXPECT_FLOAT_EQ(copied->points[0].time, 0.5f);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A live scene holds at most Engine::kMaxSceneObjects objects: a copy that would pass it is not
// made (null, one line a scene), and copies fit again once objects have gone.
TEST_F(InstantiateTest, ACopyThatWouldPassTheScenesObjectCapIsNotMade) {
  constexpr std::size_t kRow = 1000;
  GameObject* row = Create("Row");
  // Starts at 1 because Row itself counts: 999 cells and their parent make 1000 objects.
  for (std::size_t i = 1; i < kRow; ++i) Create("Cell", row->transform());
  // One original row and 99 copies of 1000 reach 100000 exactly; the loop's condition allows a
  // copy that ends on the cap. The count is asserted because a remainder would leave room for the
  // single-cell copy below.
  std::vector<GameObject*> copies;
  while (engine().scene().objectCount() + kRow <= Engine::kMaxSceneObjects) copies.push_back(Instantiate(*row));
  ASSERT_EQ(engine().scene().objectCount(), Engine::kMaxSceneObjects);
  ASSERT_TRUE(log().lines().empty());

  // Refused as a whole: the object count afterwards shows that no part of the row was made.
  EXPECT_EQ(Instantiate(*row), nullptr);
  EXPECT_EQ(Instantiate(*row->transform()->GetChild(0)->gameObject()), nullptr);
  EXPECT_EQ(engine().scene().objectCount(), Engine::kMaxSceneObjects);
  // Two refusals, yet one line, and it describes the first of them.
  EXPECT_EQ(log().lines(), std::vector<std::string>{
                               "Instantiate: a copy of \"Row\" (1000 objects) would take scene \"" +
                               engine().activeSceneName() +
                               "\" past 100000 objects; it and any later copy that would are not made"});

  // Frees 1000 objects once the frame has run, which is exactly the room one row needs.
  Destroy(copies.back());
  RunFrames(1);
  EXPECT_NE(Instantiate(*row), nullptr);
  EXPECT_EQ(log().lines().size(), 1u);
}

}  // namespace
}  // namespace platform
