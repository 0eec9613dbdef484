// The run's fingerprint: FNV-1a over the active objects' paths and places, then progress.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/app/StateHash.h"
#include "tests/support/EngineFixture.h"

namespace platform {
namespace {

// Pins down the fingerprint by comparing it with the hash of text written out by hand. HashOf
// hashes such a text in one piece; the scene and progress tests feed a StateHash through AddScene,
// AddInt and AddText and expect the same digits. That fixes the exact line format, so changing a
// separator, the rounding or the order of objects fails here. The last suite makes one change to a
// small scene at a time and asks only whether the hash moved.
std::string HashOf(std::string_view text) {
  StateHash hash;
  hash.Add(text);
  return hash.Hex();
}

TEST(StateHashTest, IsSixtyFourBitFnv1aInSixteenHexDigits) {
  EXPECT_EQ(StateHash().Hex(), "cbf29ce484222325");
  EXPECT_EQ(HashOf("a"), "af63dc4c8601ec8c");
  EXPECT_EQ(HashOf("foobar"), "85944171f73967e8");
  // Nothing is mixed in between calls, neither a length nor a separator, so whoever feeds the hash
  // must mark where one item ends, as the line formats below do.
  StateHash pieces;
  pieces.Add("foo");
  pieces.Add("bar");
  EXPECT_EQ(pieces.Hex(), "85944171f73967e8") << "fed in pieces, the same bytes hash the same";
}

// Text is quoted and numbers are not, so a text "3" and the number 3 under one key hash
// differently.
TEST(StateHashTest, ProgressIsKeyAndValueALine) {
  StateHash progress;
  progress.AddInt("Level", 3);
  progress.AddText("LevelID", "4,1,");
  EXPECT_EQ(progress.Hex(), HashOf("Level=3\nLevelID=\"4,1,\"\n"));
}

// Roots A (children B, C inactive with child D, and F) and E.
class StateHashSceneTest : public testing::EngineFixture {
 protected:
  StateHashSceneTest() {
    a_ = Create("A");
    // The z of -0.0004 rounds to zero and must be written as "0", without a minus sign.
    a_->transform()->SetPosition({1.0f, 2.0004f, -0.0004f});
    b_ = Create("B", a_->transform());
    b_->transform()->SetLocalPosition({0.5f, 0.0f, 0.0f});
    c_ = Create("C", a_->transform());
    d_ = Create("D", c_->transform());
    // D's own flag is left alone; it drops out of the hash because its parent is inactive.
    c_->SetActive(false);
    f_ = Create("F", a_->transform());
    f_->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
    e_ = Create("E");
    e_->transform()->SetPosition({-3.25f, 0.0f, 1234.5678f});
  }
  // Starts a new hash on each call, so two calls on an unchanged scene give the same digits.
  std::string SceneHash() {
    StateHash hash;
    hash.AddScene(engine().scene());
    return hash.Hex();
  }
  GameObject *a_, *b_, *c_, *d_, *e_, *f_;
};

// Places are world positions: B's local x of 0.5 under A at 1 gives 1500. They are rounded, not
// cut off, so 1234.5678 gives 1234568.
TEST_F(StateHashSceneTest, FeedsEachActiveObjectsPathAndPlaceInThousandthsDepthFirst) {
  EXPECT_EQ(SceneHash(), HashOf("A 1000 2000 0\nA/B 1500 2000 0\nA/F 1000 3000 0\nE -3250 0 1234568\n"));
}

struct SceneChange {
  const char* name;
  // The objects A to F in order.
  std::function<void(GameObject* a, GameObject* b, GameObject* c, GameObject* d, GameObject* e, GameObject* f)> change;
  bool changesHash;
};

class StateHashSceneChanges : public StateHashSceneTest, public ::testing::WithParamInterface<SceneChange> {};

// No frame runs between the change and the second hash, so AddScene must see it straight away.
TEST_P(StateHashSceneChanges, ChangeTheHashExactlyWhenTheyChangeAnActiveObjectsPathOrPlace) {
  const std::string before = SceneHash();
  GetParam().change(a_, b_, c_, d_, e_, f_);
  EXPECT_EQ(SceneHash() != before, GetParam().changesHash);
}

// B moved to 0.501 stands at 1501 and counts, while 0.5004 still rounds to 1500. Among A's
// children B, C and F, putting F first swaps two active ones; putting B at index 1 only passes the
// inactive C, so the lines stay B, then F.
INSTANTIATE_TEST_SUITE_P(
    Changes, StateHashSceneChanges,
    ::testing::Values(
        SceneChange{"MovedByAThousandth",
                    [](auto, GameObject* b, auto, auto, auto, auto) { b->transform()->SetLocalPosition({0.501f, 0, 0}); }, true},
        SceneChange{"MovedWithinRounding",
                    [](auto, GameObject* b, auto, auto, auto, auto) { b->transform()->SetLocalPosition({0.5004f, 0, 0}); }, false},
        SceneChange{"ParentMoved",
                    [](GameObject* a, auto, auto, auto, auto, auto) { a->transform()->SetPosition({1, 2, 7}); }, true},
        SceneChange{"Renamed", [](auto, GameObject* b, auto, auto, auto, auto) { b->SetName("Bee"); }, true},
        SceneChange{"InactiveMoved",
                    [](auto, auto, auto, GameObject* d, auto, auto) { d->transform()->SetLocalPosition({9, 9, 9}); }, false},
        SceneChange{"Activated", [](auto, auto, GameObject* c, auto, auto, auto) { c->SetActive(true); }, true},
        SceneChange{"Deactivated", [](auto, auto, auto, auto, GameObject* e, auto) { e->SetActive(false); }, true},
        SceneChange{"ActiveChildrenReordered",
                    [](auto, auto, auto, auto, auto, GameObject* f) { f->transform()->SetAsFirstSibling(); }, true},
        SceneChange{"ReorderedPastAnInactiveOne",
                    [](auto, GameObject* b, auto, auto, auto, auto) { b->transform()->SetSiblingIndex(1); }, false}),
    [](const ::testing::TestParamInfo<SceneChange>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
