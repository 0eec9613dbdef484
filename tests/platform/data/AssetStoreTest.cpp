// Loading a small project: templates, nested templates with overrides and "set", assets,
// references of every kind, copies with references remapped, and scenes through the engine.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/data/AssetStore.h"
#include "platform/data/TemplateCopy.h"
#include "platform/math/Mathf.h"
#include "tests/platform/data/DataTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

using datatest::Keeper;
using datatest::Linker;
using datatest::Mode;
using datatest::Pixel;
using datatest::TestMaterial;
using datatest::TempFolder;
using testing::EngineFixture;

// Null in gives null out, and so does a path that Find cannot resolve. Tests can therefore pass a
// lookup result straight in, but must check the returned object before going through it.
GameObject* Child(const GameObject* object, const std::string& path) {
  Transform* t = object ? object->transform()->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

// Googletest builds a new fixture for each test, so each one starts with its own engine and an
// unloaded store_. Tests on the shared project call LoadProject first. Others write JSON into a
// TempFolder and load it through a local AssetStore that uses the same engine registry.
class AssetStoreTest : public EngineFixture {
 protected:
  // The base class is built first, so engine() is ready here. store_ is also built before this
  // body runs, so it gets the registry while the test types are not yet in it. That works because
  // Load runs later, from the test bodies, and by then the types are registered.
  AssetStoreTest() { datatest::RegisterTestTypes(engine().registry()); }

  // ASSERT_TRUE needs a function returning void, so the error text comes out through the failure
  // message and not as a return value.
  void LoadProject() {
    std::string error;
    ASSERT_TRUE(store_.Load(error)) << error;
  }

  AssetStore store_{engine().registry(), datatest::FixtureProject()};
};

TEST_F(AssetStoreTest, LoadsEveryTemplateSceneAndAssetOnceWithCommentsAllowed) {
  LoadProject();
  // ElementsAre checks order as well as content, and the expected order is plain byte order.
  // "Group02" comes before "Group1" because '0' < '1', "Group1-b" before "Group10" because '-' <
  // '0', and "group0" last in its folder because capitals sort before small letters.
  EXPECT_THAT(store_.TemplateNames(),
              ::testing::ElementsAre("Resources/Groups/G_Basic/3/Extra/Inner", "Resources/Groups/G_Basic/3/Group02",
                                     "Resources/Groups/G_Basic/3/Group1", "Resources/Groups/G_Basic/3/Group1-b",
                                     "Resources/Groups/G_Basic/3/Group10", "Resources/Groups/G_Basic/3/group0",
                                     "Resources/Groups/G_Basic/4/Only", "templates/PixelBlock", "templates/Track"))
      << "materials/, scenes/ and settings/ hold no templates";
  EXPECT_THAT(store_.SceneNames(), ::testing::ElementsAre("Main", "Second"));
  // The two assets are the materials Red and Blue, both looked up below.
  EXPECT_EQ(store_.assetCount(), 2u);
  // An unknown name is an ordinary null result for templates and scenes, not a failure.
  EXPECT_EQ(store_.FindTemplate("templates/Missing"), nullptr);
  EXPECT_EQ(store_.FindSceneRoots("Missing"), nullptr);

  auto* red = store_.FindAsset<TestMaterial>("materials", "Red");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->color, Rgba(1, 0, 0, 1));
  EXPECT_EQ(red->shader, "Unlit/Color");
  EXPECT_EQ(red->name, "Red") << "an asset's name is its file's name";
  ASSERT_NE(red->Named("_TintColor"), nullptr) << "keys that are not fields go to the extra hook";
  EXPECT_EQ(*red->Named("_TintColor"), Rgba(1, 0.5f, 0.5f, 1));
  EXPECT_EQ(store_.FindAsset<TestMaterial>("materials", "Blue")->shader, "Standard") << "unset fields keep defaults";
  // The kind is part of the key: Red exists under "materials", so the same name under "textures"
  // finds nothing.
  EXPECT_EQ(store_.FindAsset("textures", "Red"), nullptr);
}

TEST_F(AssetStoreTest, TemplateHoldsItsFieldsAndReferencesWithoutRunningHooks) {
  LoadProject();
  GameObject* block = store_.FindTemplate("templates/PixelBlock");
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->isTemplate());
  EXPECT_EQ(block->name(), "PixelBlock");
  EXPECT_EQ(block->tag(), "Pixel");
  auto* pixel = block->GetComponent<Pixel>();
  ASSERT_NE(pixel, nullptr);
  EXPECT_FLOAT_EQ(pixel->speed, 2.5f);
  EXPECT_EQ(pixel->mode, Mode::Moving);
  EXPECT_EQ(pixel->label, "#not-a-reference") << "a text field holds \"#...\" as text";
  EXPECT_EQ(pixel->material.Get(), store_.FindAsset("materials", "Red"));
  // The anchor must be the very Transform inside this template's own tree, so the test compares
  // pointers and not names or positions.
  EXPECT_EQ(pixel->anchor.Get(), block->transform()->Find("Body/Tip"));
  EXPECT_EQ(pixel->awoken, 0) << "templates never run hooks";
  EXPECT_EQ(pixel->applied, 1) << "the apply step runs once the fields are set";
  EXPECT_EQ(Child(block, "Body")->transform()->localScale(), Vec3(1, 2, 1));
  EXPECT_EQ(Child(block, "Body/Tip")->transform()->localPosition(), Vec3(0, 1, 0));
}

// Track nests PixelBlock twice. Part1 changes little and shows what a copy inherits, while Part2
// overrides fields, children and references. The source is checked last, so an override that wrote
// through to PixelBlock would show up.
TEST_F(AssetStoreTest, NestedTemplatesTakeOverridesAndSetWithoutChangingTheirSource) {
  LoadProject();
  GameObject* track = store_.FindTemplate("templates/Track");
  GameObject* block = store_.FindTemplate("templates/PixelBlock");
  ASSERT_NE(track, nullptr);
  GameObject* part1 = Child(track, "Part1");
  GameObject* part2 = Child(track, "Part2");
  ASSERT_NE(part1, nullptr);
  ASSERT_NE(part2, nullptr);

  EXPECT_EQ(part1->tag(), "Pixel") << "a nested copy keeps what it does not override";
  EXPECT_EQ(part1->transform()->localPosition(), Vec3(0, 0, 5));
  EXPECT_FLOAT_EQ(part1->GetComponent<Pixel>()->speed, 2.5f);
  EXPECT_EQ(part1->GetComponent<Pixel>()->anchor.Get(), part1->transform()->Find("Body/Tip"))
      << "references inside the nested template point into its copy";

  EXPECT_EQ(part2->tag(), "Second");
  EXPECT_EQ(part2->transform()->localPosition(), Vec3(0, 0, 10));
  // The rotation is compared by the angle between the two values, because building it from Euler
  // angles involves rounding that an exact comparison would not forgive.
  EXPECT_LT(Angle(part2->transform()->localRotation(), Euler(0, 90, 0)), 0.01f);
  auto* pixel2 = part2->GetComponent<Pixel>();
  EXPECT_FLOAT_EQ(pixel2->speed, 7.0f);
  EXPECT_EQ(pixel2->material.Get(), store_.FindAsset("materials", "Blue"));
  // Part1 is a sibling of Part2, so a path that began at the nested copy's own root could not lead
  // down to it.
  EXPECT_EQ(pixel2->target.Get(), part1) << "\"#\" in a set value starts at the file's root";
  EXPECT_EQ(pixel2->applied, 2) << "apply after the copy and again after the set";
  EXPECT_EQ(Child(part2, "Body/Tip")->transform()->localPosition(), Vec3(0, 3, 0));
  EXPECT_FALSE(Child(part2, "Body")->activeSelf());
  // Only Body is switched off by the data checked here. Tip counts as inactive in the hierarchy
  // because its parent is.
  EXPECT_FALSE(Child(part2, "Body/Tip")->activeInHierarchy());

  // Each value differs from Part2's: speed 2.5 against 7, Red against Blue, Body on against off,
  // and Tip at height 1 against 3.
  auto* source = block->GetComponent<Pixel>();
  EXPECT_FLOAT_EQ(source->speed, 2.5f) << "the nested template itself is untouched";
  EXPECT_EQ(source->material.Get(), store_.FindAsset("materials", "Red"));
  EXPECT_TRUE(Child(block, "Body")->activeSelf());
  EXPECT_EQ(Child(block, "Body/Tip")->transform()->localPosition(), Vec3(0, 1, 0));

  auto* linker = track->GetComponent<Linker>();
  ASSERT_NE(linker, nullptr);
  EXPECT_EQ(linker->first.Get(), part2);
  EXPECT_EQ(linker->tip.Get(), part2->transform()->Find("Body/Tip"));
  EXPECT_EQ(linker->pixel.Get(), part1->GetComponent<Pixel>()) << "a component field takes that component of the object";
  // A null entry keeps its slot, so the list has three elements and the indexes match those in the
  // data.
  ASSERT_EQ(linker->parts.size(), 3u);
  EXPECT_EQ(linker->parts[0].Get(), part1);
  EXPECT_EQ(linker->parts[1].Get(), part2);
  EXPECT_TRUE(linker->parts[2].IsEmpty()) << "null is an empty reference";
  // An "@" style reference to a template yields the stored template itself, not one of the copies
  // nested in Track.
  EXPECT_EQ(linker->prefab.Get(), block);
  ASSERT_EQ(linker->route.size(), 2u);
  EXPECT_FLOAT_EQ(linker->route[0].time, 0.5f);
  EXPECT_EQ(linker->route[0].at.Get(), part1->transform()->Find("Body"));
  EXPECT_TRUE(linker->route[1].at.IsEmpty());
}

// The references checked on the template are checked again here, this time against objects found
// in the copy. One that was missed would still point at Track's own Part1 or Part2 and fail the
// pointer comparison.
TEST_F(AssetStoreTest, InstantiateRemapsReferencesIntoNestedTemplatesToTheCopy) {
  LoadProject();
  const GameObject* track = store_.FindTemplate("templates/Track");
  GameObject* copy = engine().Instantiate(*track, Vec3(0, 0, 100), Identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->isTemplate());
  GameObject* part1 = Child(copy, "Part1");
  GameObject* part2 = Child(copy, "Part2");
  auto* linker = copy->GetComponent<Linker>();
  EXPECT_EQ(linker->first.Get(), part2);
  EXPECT_EQ(linker->tip.Get(), part2->transform()->Find("Body/Tip"));
  EXPECT_EQ(linker->pixel.Get(), part1->GetComponent<Pixel>());
  EXPECT_EQ(linker->parts[1].Get(), part2);
  EXPECT_EQ(linker->route[0].at.Get(), part1->transform()->Find("Body"));
  EXPECT_EQ(linker->prefab.Get(), store_.FindTemplate("templates/PixelBlock")) << "outside the tree: kept";
  auto* pixel2 = part2->GetComponent<Pixel>();
  EXPECT_EQ(pixel2->target.Get(), part1);
  EXPECT_EQ(pixel2->material.Get(), store_.FindAsset("materials", "Blue")) << "assets are shared";
  EXPECT_EQ(part1->GetComponent<Pixel>()->anchor.Get(), part1->transform()->Find("Body/Tip"));
  EXPECT_EQ(part1->GetComponent<Pixel>()->awoken, 1);
  EXPECT_EQ(pixel2->awoken, 1) << "Awake runs on the copy, even under an inactive child";
  // The copy's counter reached 1 while the template's stayed 0, so Awake ran on the new object
  // only.
  EXPECT_EQ(Child(track, "Part1")->GetComponent<Pixel>()->awoken, 0);
}

TEST_F(AssetStoreTest, ChangingATemplateChangesLaterCopies) {
  LoadProject();
  GameObject* block = store_.FindTemplate("templates/PixelBlock");
  // The edit goes into the stored template, and Instantiate reads it at the time of the call. The
  // store belongs to this fixture, so the 42 does not reach other tests.
  block->GetComponent<Pixel>()->count = 42;
  EXPECT_EQ(Instantiate(*block)->GetComponent<Pixel>()->count, 42);
}

TEST_F(AssetStoreTest, SceneLoadKeepsDontDestroyOnLoadObjectsAndEmptiesTheirReferencesToTheRest) {
  LoadProject();
  // The engine takes scenes by name from its source, so the store has to be set before the first
  // scene load.
  engine().SetSceneSource(&store_);
  ASSERT_TRUE(engine().LoadSceneNow("Main"));
  EXPECT_EQ(engine().activeSceneName(), "Main");
  GameObject* manager = GameObject::Find("Manager");
  ASSERT_NE(manager, nullptr);
  EXPECT_FALSE(manager->isTemplate());
  auto* keeper = manager->GetComponent<Keeper>();
  GameObject* level = GameObject::Find("Level");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(keeper->level.Get(), level) << "a scene's \"#\" path starts with a root's name";
  EXPECT_EQ(keeper->pixel.Get(), Child(level, "Track/Part1")->GetComponent<Pixel>())
      << "references between a scene's roots point to the live copies";
  EXPECT_EQ(GameObject::Find("Loose"), nullptr) << "inactive in the data, inactive in the scene";
  const auto* roots = store_.FindSceneRoots("Main");
  ASSERT_NE(roots, nullptr);
  ASSERT_EQ(roots->size(), 3u);
  EXPECT_EQ((*roots)[2]->GetComponent<Pixel>()->count, 3);

  // LoadSceneNow above is checked straight after it returns, whereas LoadScene is given one frame
  // before its result is checked.
  engine().LoadScene("Second");
  RunFrames(1);
  EXPECT_EQ(engine().activeSceneName(), "Second");
  // Comparing with the earlier pointer shows that the same object survived, not that a new one has
  // the same name.
  EXPECT_EQ(GameObject::Find("Manager"), manager) << "kept by DontDestroyOnLoad";
  EXPECT_EQ(GameObject::Find("Level"), nullptr);
  // keeper was fetched before the switch and stays usable because Manager survives. Its two
  // references led to Level and to a component below it, both gone with the old scene, so they
  // must read as empty.
  EXPECT_TRUE(keeper->level.IsEmpty());
  EXPECT_TRUE(keeper->pixel.IsEmpty());
  GameObject* floor = GameObject::Find("Floor");
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->transform()->position(), Vec3(0, -1, 0));
  EXPECT_NE(store_.FindTemplate("templates/Track"), nullptr) << "the store keeps its trees";
  EXPECT_EQ(store_.FindSceneRoots("Main")->size(), 3u);
}

TEST_F(AssetStoreTest, FailedLoadLeavesNothingBehindAndKeepsAnEarlierLoad) {
  LoadProject();
  GameObject* before = store_.FindTemplate("templates/Track");
  // The baseline is taken after LoadProject, so the objects held by store_ are already counted.
  const std::size_t live = Object::LiveCount();

  TempFolder folder;
  folder.Write("templates/Good.json", R"({ "name": "Good", "children": [{ "name": "A" }, { "name": "B" }] })");
  // A text value in the numeric field speed makes this file fail. Good.json is valid by itself,
  // yet it must not be available either, because a load succeeds or fails as a whole.
  folder.Write("templates/Later.json", R"({ "components": [{ "type": "Pixel", "speed": "fast" }] })");
  AssetStore broken(engine().registry(), folder.path());
  std::string error;
  EXPECT_FALSE(broken.Load(error));
  EXPECT_FALSE(broken.isLoaded());
  EXPECT_EQ(broken.FindTemplate("templates/Good"), nullptr);
  // broken is still in scope here, so anything it had kept would raise the count above the
  // baseline.
  EXPECT_EQ(Object::LiveCount(), live) << "every object of the failed load is freed";

  // A reload that fails keeps what the last good load made.
  folder.Write("templates/Later.json", R"({ "name": "Later" })");
  ASSERT_TRUE(broken.Load(error)) << error;
  GameObject* good = broken.FindTemplate("templates/Good");
  ASSERT_NE(good, nullptr);
  // This time the text is not valid JSON, so the failure comes from parsing and not from a field's
  // type.
  folder.Write("templates/Later.json", "{ oops");
  EXPECT_FALSE(broken.Load(error));
  // The same pointer must come back, so pointers taken after the good load stay valid through a
  // failed reload.
  EXPECT_EQ(broken.FindTemplate("templates/Good"), good);
  EXPECT_EQ(store_.FindTemplate("templates/Track"), before);
}

TEST_F(AssetStoreTest, DuplicateNamesAreFineWhereNoPathGoesThroughThem) {
  TempFolder folder;
  // Two children share the name Same, but the only reference goes through Unique and Leaf, which
  // are unambiguous. Both duplicates are kept, which makes three children.
  folder.Write("templates/Row.json", R"({
    "components": [{ "type": "Linker", "first": "#Unique/Leaf" }],
    "children": [{ "name": "Same" }, { "name": "Same" }, { "name": "Unique", "children": [{ "name": "Leaf" }] }]
  })");
  AssetStore store(engine().registry(), folder.path());
  std::string error;
  ASSERT_TRUE(store.Load(error)) << error;
  GameObject* row = store.FindTemplate("templates/Row");
  EXPECT_EQ(row->name(), "Row") << "a root without a name takes the file's name";
  EXPECT_EQ(row->transform()->childCount(), 3);
  EXPECT_EQ(row->GetComponent<Linker>()->first.Get(), Child(row, "Unique/Leaf"));
}

TEST_F(AssetStoreTest, SetReachesTheNthComponentOfATypeAndItsEnabledFlag) {
  TempFolder folder;
  folder.Write("templates/Two.json", R"({
    "components": [{ "type": "Pixel", "count": 1 }, { "type": "Pixel", "count": 2, "enabled": false }]
  })");
  // The index counts from zero among components of that type, and leaving it out means the first.
  // So "Pixel[1].count" turns the second count from 2 into 20, while "Pixel.enabled" switches off
  // the first and leaves its count at 1.
  folder.Write("templates/Outer.json", R"({
    "children": [{ "template": "templates/Two", "set": { "Pixel[1].count": 20, "Pixel[1].enabled": true, "Pixel.enabled": false } }]
  })");
  AssetStore store(engine().registry(), folder.path());
  std::string error;
  ASSERT_TRUE(store.Load(error)) << error;
  // The nested child has no name in Outer.json, so it is found under the template root's name,
  // Two.
  const auto pixels = Child(store.FindTemplate("templates/Outer"), "Two")->GetComponents<Pixel>();
  ASSERT_EQ(pixels.size(), 2u);
  EXPECT_EQ(pixels[0]->count, 1);
  EXPECT_FALSE(pixels[0]->enabled());
  EXPECT_EQ(pixels[1]->count, 20);
  EXPECT_TRUE(pixels[1]->enabled());
  // The source's second Pixel is still disabled, although the nested copy's was switched on.
  EXPECT_FALSE(store.FindTemplate("templates/Two")->GetComponents<Pixel>()[1]->enabled());
}

TEST_F(AssetStoreTest, TemplatesMayReferToEachOtherAndNestedRootsMayBeTemplates) {
  TempFolder folder;
  // A and B point at each other through prefab, a cycle that is allowed because references do not
  // nest one tree in the other. The pixel field also needs B's component, which B gets only
  // through Base.
  folder.Write("templates/A.json", R"({ "components": [{ "type": "Linker", "prefab": "@templates/B", "pixel": "@templates/B" }] })");
  folder.Write("templates/B.json", R"({ "template": "templates/Base", "components": [{ "type": "Linker", "prefab": "@templates/A" }] })");
  folder.Write("templates/C.json", R"({ "children": [{ "template": "templates/B" }, { "template": "templates/B", "name": "Other" }] })");
  folder.Write("templates/Base.json", R"({ "components": [{ "type": "Pixel", "count": 9 }] })");
  AssetStore store(engine().registry(), folder.path());
  std::string error;
  ASSERT_TRUE(store.Load(error)) << error;
  GameObject* a = store.FindTemplate("templates/A");
  GameObject* b = store.FindTemplate("templates/B");
  EXPECT_EQ(a->GetComponent<Linker>()->prefab.Get(), b);
  EXPECT_EQ(a->GetComponent<Linker>()->pixel.Get(), b->GetComponent<Pixel>()) << "the referred template is built first";
  EXPECT_EQ(b->GetComponent<Linker>()->prefab.Get(), a);
  EXPECT_EQ(b->GetComponent<Pixel>()->count, 9) << "a file's root can itself be a template instance";
  EXPECT_EQ(b->name(), "B") << "a file's root is named after its file";
  GameObject* c = store.FindTemplate("templates/C");
  EXPECT_EQ(c->transform()->GetChild(0)->gameObject()->name(), "B") << "an instance keeps the template root's name";
  EXPECT_EQ(c->transform()->GetChild(1)->gameObject()->name(), "Other");
  // A lies outside B's tree, so the instance of B nested in C still refers to the template A.
  EXPECT_EQ(c->transform()->GetChild(0)->gameObject()->GetComponent<Linker>()->prefab.Get(), a);
}

TEST_F(AssetStoreTest, CopyTemplateIntoRefusesLiveTargetsAndItsOwnSubtree) {
  LoadProject();
  GameObject* block = store_.FindTemplate("templates/PixelBlock");
  // The target comes first and the source second, and a refusal is reported as text that gives the
  // reason.
  EXPECT_EQ(CopyTemplateInto(*Create("Live"), *block), "the copy must go into the template store");
  // Body lies inside PixelBlock, so the copy would land in the very tree being read.
  EXPECT_EQ(CopyTemplateInto(*Child(block, "Body"), *block), "a tree cannot be copied into itself");
  // Find's result is dereferenced, so Pixel is a registered type here. The null result comes from
  // the target being a live object.
  EXPECT_EQ(AddComponentOfType(*Create("Live2"), *engine().registry().Find("Pixel")), nullptr);
}

}  // namespace
}  // namespace platform
