// The game's own pixel groups and track content templates: every package family has at least
// two groups for every group number, each fills with blocks that stay on its stretch of road
// or pipe, and the block, cube, pad and coin templates work together.

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/track/Coin.h"
#include "game/track/Ground.h"
#include "game/track/GroupPixelPath.h"
#include "game/track/Jump.h"
#include "game/track/JumpIcon.h"
#include "platform/data/AssetStore.h"
#include "platform/data/Resources.h"
#include "platform/math/Mathf.h"
#include "tests/game/track/TrackFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vec3;
using testing::TrackFixture;

struct FolderCase {
  const char* family;
  int number;
};

std::vector<FolderCase> AllFolders() {
  std::vector<FolderCase> out;
  for (const char* family : {"Road", "Side", "Pipe"})
    for (int n = 0; n <= 5; ++n) out.push_back({family, n});
  return out;
}

class GroupFolderTable : public TrackFixture, public ::testing::WithParamInterface<FolderCase> {
 protected:
  GroupFolderTable() { LoadGameAssets(); }
  // Every block under `root`.
  static void Collect(const platform::Transform* t, std::vector<ItemPixels*>& out) {
    if (auto* item = t->gameObject()->GetComponent<ItemPixels>()) out.push_back(item);
    for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i), out);
  }
};

TEST_P(GroupFolderTable, GroupsFillTheirLanesWithinTheirStretch) {
  const FolderCase& c = GetParam();
  const std::string folder = std::string("Groups/G_") + c.family + "/" + std::to_string(c.number);
  const std::vector<GameObject*> groups = platform::Resources::LoadAll(folder);
  ASSERT_GE(groups.size(), 2u) << folder;
  const bool pipe = std::string(c.family) == "Pipe";
  // Groups stand at their stored position (an offset from the part's group container) on a
  // container placed somewhere along the track.
  GameObject* container = Create("Group");
  container->transform()->SetPosition(Vec3(20.0f, 3.0f, 100.0f));
  for (const GameObject* stored : groups) {
    SCOPED_TRACE(stored->name());
    ASSERT_EQ(stored->transform()->localPosition(), Vec3(0.0f));
    GameObject* made = platform::Instantiate(*stored, container->transform());
    auto* group = made->GetComponent<GroupPixelPath>();
    ASSERT_NE(group, nullptr);
    group->SetSelectColorGroup(c.number % 3);
    RunFrames(1);
    std::vector<ItemPixels*> blocks;
    Collect(made->transform(), blocks);
    ASSERT_GE(blocks.size(), 10u);
    std::set<int> colours;
    for (const ItemPixels* b : blocks) {
      const Vec3 at = container->transform()->InverseTransformPoint(b->transform()->position());
      EXPECT_GE(at.z, -0.01f);
      EXPECT_LE(at.z, 48.0f);
      if (pipe) {
        // On the pipe around (0, -8), over its upper half, the block's up pointing away from the axis.
        const Vec3 out(at.x, at.y + 8.0f, 0.0f);
        EXPECT_NEAR(glm::length(out), 8.0f, 0.05f);
        EXPECT_GE(at.y, -8.0f);
        EXPECT_GT(glm::dot(glm::normalize(out), b->transform()->up()), 0.99f);
      } else {
        EXPECT_NEAR(at.y, 0.0f, 1e-3f);
        // Lanes stand within 8 of the middle, and no block reaches further out than the straight
        // rows' own places do (a wide lane at 6.4 or a narrow one at 7.2: 9.6); a swaying block
        // swings 5.5 either side of its place.
        const float reach = b->eventID == 1 ? 5.5f : 0.0f;
        EXPECT_LE(std::fabs(at.x), 8.0f + reach) << at.x;
        EXPECT_LE(std::fabs(at.x) + b->objSizeRect->transform()->localScale().x / 2.0f - reach, 9.6f + 1e-3f) << at.x;
      }
      EXPECT_TRUE(b->gameObject()->activeInHierarchy());
      EXPECT_EQ(b->setColorMat(), palette[static_cast<std::size_t>(b->colorID)].get());
      colours.insert(b->colorID);
    }
    EXPECT_EQ(colours.count(c.number % 3), 1u) << "the part's colour is among the group's";
  }
}

INSTANTIATE_TEST_SUITE_P(Families, GroupFolderTable, ::testing::ValuesIn(AllFolders()),
                         [](const ::testing::TestParamInfo<FolderCase>& info) {
                           return std::string(info.param.family) + std::to_string(info.param.number);
                         });

class TrackTemplatesTest : public TrackFixture {
 protected:
  TrackTemplatesTest() { LoadGameAssets(); }
  static GameObject* Template(const std::string& name) {
    GameObject* t = platform::Resources::Store()->FindTemplate(name);
    EXPECT_NE(t, nullptr) << name;
    return t;
  }
};

TEST_F(TrackTemplatesTest, BlockTemplateBurstsIntoCubesThatLandAndGo) {
  MakeFloor();
  block = Template("templates/track/PixelBlock");
  ItemPixels* item = MakeBlock(Vec3(0.0f, 0.0f, 20.0f), 1, 2);
  const Hero hero = MakeHero(Vec3(0.0f, 0.0f, 0.0f), 2);
  RunFrames(2);
  hero.carrier->transform()->SetPosition(Vec3(30.0f, 0.0f, 20.0f));  // beside the block: nothing
  RunFrames(2);
  EXPECT_EQ(item->contPixel->transform()->childCount(), 0);
  hero.carrier->transform()->SetPosition(Vec3(0.0f, 0.0f, 20.0f));
  RunFrames(2);
  hero.carrier->transform()->SetPosition(Vec3(-30.0f, 0.0f, 20.0f));
  const platform::Transform* cubes = item->contPixel->transform();
  ASSERT_EQ(cubes->childCount(), 5);
  for (int i = 0; i < cubes->childCount(); ++i) {
    GameObject* cubeObject = cubes->GetChild(i)->gameObject();
    EXPECT_TRUE(cubeObject->CompareTag("tagPixel"));
    EXPECT_NE(cubeObject->GetComponent<platform::Rigidbody>(), nullptr);
    EXPECT_EQ(cubeObject->GetComponent<Pixel>()->matFill(), palette[2].get());
  }
  // Popped up, they fall back and rest on the floor.
  RunFrames(60);
  ASSERT_EQ(cubes->childCount(), 5);
  for (int i = 0; i < cubes->childCount(); ++i) EXPECT_NEAR(cubes->GetChild(i)->position().y, 0.0f, 0.2f) << i;
  RunFrames(40);
  EXPECT_EQ(cubes->childCount(), 0);
}

TEST_F(TrackTemplatesTest, PadTemplatesCarryTheirTagsIconAndHiddenCoins) {
  const std::vector<std::pair<std::string, std::string>> pads = {
      {"templates/track/JumpPad", "tagJump"}, {"templates/track/JumpRotatePad", "tagJumpRotate"},
      {"templates/track/BouncePad", "tagBounce"}, {"templates/track/RoundPad", "tagJumpRound"}};
  for (const auto& [name, tag] : pads) {
    SCOPED_TRACE(name);
    GameObject* pad = platform::Instantiate(*Template(name));
    EXPECT_TRUE(pad->CompareTag(tag));
    auto* box = pad->GetComponent<platform::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger());
    auto* jump = pad->GetComponent<Jump>();
    ASSERT_NE(jump, nullptr);
    EXPECT_FALSE(jump->contCoins->activeSelf());
    jump->SetShowCoin(true);
    EXPECT_EQ(jump->contCoins->transform()->childCount(), 3);
    EXPECT_NE(jump->contCoins->transform()->GetChild(0)->gameObject()->GetComponent<Coin>(), nullptr);
    auto* icon = jump->objJump->GetComponent<JumpIcon>();
    ASSERT_NE(icon, nullptr);
    icon->SetColorJump(1);
    EXPECT_EQ(icon->objIcon->GetComponent<platform::MeshRenderer>()->sharedMaterial(), palette[1].get());
  }
}

TEST_F(TrackTemplatesTest, GroundSectionsColourTheirBlocksWhenTheyAppear) {
  for (const char* name : {"templates/track/Ground01", "templates/track/Ground02"}) {
    SCOPED_TRACE(name);
    GameObject* section = platform::Instantiate(*Template(name));
    RunFrames(15);  // the animator asks at once, the blocks are coloured 0.15 s later
    auto* ground = section->GetComponent<Ground>();
    int shown = 0;
    for (const auto& holder : ground->contPixelItems)
      for (int i = 0; i < holder->transform()->childCount(); ++i)
        shown += holder->transform()->GetChild(i)->gameObject()->activeInHierarchy() ? 1 : 0;
    EXPECT_GE(shown, 5);
  }
}

}  // namespace
}  // namespace game
