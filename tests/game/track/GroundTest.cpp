// Ground sections: the mapping of designer colours onto the palette with one, two or three
// block containers, the count of the selected colour's cells, and the jump pad's colour and coins.

#include <set>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/track/Ground.h"
#include "game/track/Jump.h"
#include "game/track/JumpIcon.h"
#include "platform/math/Mathf.h"
#include "tests/game/track/TrackFixture.h"

namespace game {
namespace {

using ::testing::UnorderedElementsAre;
using platform::GameObject;
using platform::Vec3;
using testing::TrackFixture;

class GroundTest : public TrackFixture {
 protected:
  // A jump pad: the pad with Jump, its icon with JumpIcon and the icon's mesh, and coins.
  Jump* MakePad() {
    GameObject* pad = Create("Pad");
    GameObject* icon = Create("Icon", pad->transform());
    GameObject* mesh = Create("Arrow", icon->transform());
    mesh->AddComponent<platform::MeshRenderer>();
    icon->AddComponent<JumpIcon>()->objIcon = mesh;
    GameObject* coins = Create("Coins", pad->transform());
    coins->SetActive(false);
    auto* jump = pad->AddComponent<Jump>();
    jump->objJump = icon;
    jump->contCoins = coins;
    return jump;
  }
  // A section (created inactive, so its set-up runs when it is shown) whose containers hold
  // measured blocks of the given designer colours; every block is narrow (4 cells).
  Ground* MakeGround(const std::vector<std::vector<int>>& containers, int selected, Jump* pad = nullptr) {
    GameObject* root = Create("Ground");
    root->SetActive(false);
    auto* ground = root->AddComponent<Ground>();
    for (std::size_t c = 0; c < containers.size(); ++c) {
      GameObject* holder = Create("Blocks" + std::to_string(c), root->transform());
      for (std::size_t i = 0; i < containers[c].size(); ++i) {
        GameObject* made = platform::Instantiate(*block, Vec3(4.0f * static_cast<float>(i), 0.0f, 2.0f * static_cast<float>(c)),
                                                 platform::Identity(), holder->transform());
        auto* item = made->GetComponent<ItemPixels>();
        item->colorID = containers[c][i];
        item->SetType(0);
      }
      ground->contPixelItems.emplace_back(holder);
    }
    const platform::TypeInfo* type = engine().registry().Find("Ground");
    EXPECT_TRUE(type->FindField("_selectColorID")
                    ->assign(static_cast<void*>(static_cast<platform::Object*>(ground)), platform::FieldValue(selected))
                    .empty());
    ground->jump = pad;
    root->SetActive(true);
    return ground;
  }
  static std::vector<ItemPixels*> Blocks(const Ground& ground) {
    std::vector<ItemPixels*> out;
    for (const auto& holder : ground.contPixelItems)
      for (int i = 0; i < holder->transform()->childCount(); ++i)
        out.push_back(holder->transform()->GetChild(i)->gameObject()->GetComponent<ItemPixels>());
    return out;
  }
  // Runs the set-up through its delayed call and returns palette ids of the blocks.
  std::vector<int> SetUp(Ground* ground) {
    ground->GetMaterialID();
    RunFrames(12);  // 0.2 s
    std::vector<int> out;
    for (const ItemPixels* b : Blocks(*ground)) out.push_back(b->colorID);
    return out;
  }
};

TEST_F(GroundTest, OneContainerMapsColourZeroToTheSelectedColour) {
  for (int selected = 0; selected < 3; ++selected) {
    Ground* ground = MakeGround({{0, 0, 0}}, selected);
    EXPECT_THAT(SetUp(ground), ::testing::Each(selected));
    EXPECT_EQ(ground->correctCounter, 3 * 4);
    for (const ItemPixels* b : Blocks(*ground)) {
      EXPECT_EQ(b->setColorMat(), palette[static_cast<std::size_t>(selected)].get());
      EXPECT_EQ(b->corrID(), 4);
      EXPECT_TRUE(b->gameObject()->activeInHierarchy());
    }
  }
}

TEST_F(GroundTest, OneContainerLeavesBlocksOfOtherDesignerColoursAsTheyAre) {
  Ground* ground = MakeGround({{0, 1}}, 2);
  EXPECT_EQ(SetUp(ground), (std::vector<int>{2, 1}));
  EXPECT_EQ(ground->correctCounter, 4);
  EXPECT_EQ(Blocks(*ground)[1]->setColorMat(), nullptr);
}

TEST_F(GroundTest, TwoContainersAlwaysGiveTheSelectedColourToDesignerColourZeroOrOne) {
  std::set<std::vector<int>> mappings;
  for (int round = 0; round < 60; ++round) {
    const int selected = round % 3;
    // Container 0 holds designer colour 0, container 1 designer colour 1, and one block of 2.
    Ground* ground = MakeGround({{0, 0}, {1, 2}}, selected);
    const std::vector<int> mapped = SetUp(ground);
    EXPECT_TRUE(mapped[0] == selected || mapped[2] == selected) << round;
    EXPECT_THAT((std::vector<int>{mapped[0], mapped[2], mapped[3]}), UnorderedElementsAre(0, 1, 2));
    EXPECT_EQ(mapped[0], mapped[1]);
    // Cells are counted for the blocks that now carry the selected colour.
    int expected = 0;
    for (const int m : mapped) expected += m == selected ? 4 : 0;
    EXPECT_EQ(ground->correctCounter, expected);
    mappings.insert(mapped);
  }
  EXPECT_GE(mappings.size(), 6u);  // both slots and all orders of the rest occur
}

TEST_F(GroundTest, ThreeContainersMapAnyOrder) {
  bool selectedLast = false;
  for (int round = 0; round < 40; ++round) {
    Ground* ground = MakeGround({{0}, {1}, {2}}, 1);
    const std::vector<int> mapped = SetUp(ground);
    EXPECT_THAT(mapped, UnorderedElementsAre(0, 1, 2));
    selectedLast = selectedLast || mapped[2] == 1;
    EXPECT_EQ(ground->correctCounter, 4);
  }
  EXPECT_TRUE(selectedLast);
}

TEST_F(GroundTest, UnmeasuredBlocksAddNothingAndSetUpWaitsForItsDelay) {
  Ground* ground = MakeGround({{0, 0}}, 1);
  // A designer block that never had its size written has no cells to count.
  GameObject* loose = platform::Instantiate(*block, Vec3(0.0f, 0.0f, 9.0f), platform::Identity(),
                                            ground->contPixelItems[0]->transform());
  loose->GetComponent<ItemPixels>()->colorID = 0;
  ground->GetMaterialID();
  RunFrames(8);  // 0.13 s: not yet
  EXPECT_EQ(Blocks(*ground)[0]->setColorMat(), nullptr);
  RunFrames(2);
  EXPECT_EQ(ground->correctCounter, 8);
  EXPECT_EQ(Blocks(*ground)[2]->corrID(), 0);
}

TEST_F(GroundTest, SelectedColourColoursThePadAndShowsItsCoins) {
  Jump* pad = MakePad();
  Ground* ground = MakeGround({{0}}, 0, pad);
  ground->SetSelectColorID(2);
  EXPECT_EQ(ground->selectColorID(), 2);
  EXPECT_EQ(ground->selectMaterial.Get(), palette[2].get());
  EXPECT_EQ(pad->objJump->GetComponent<JumpIcon>()->setMat(), palette[2].get());
  EXPECT_EQ(pad->objJump->transform()->GetChild(0)->gameObject()->GetComponent<platform::MeshRenderer>()->sharedMaterial(),
            palette[2].get());
  EXPECT_TRUE(pad->showCoin());
  EXPECT_TRUE(pad->contCoins->activeSelf());

  ground->showCoin = false;
  ground->SetSelectColorID(1);
  EXPECT_FALSE(pad->contCoins->activeSelf());
}

TEST_F(GroundTest, SectionWithoutAPadOnlyStoresTheColour) {
  Ground* ground = MakeGround({{0}}, 0);
  ground->SetSelectColorID(1);
  EXPECT_EQ(ground->selectColorID(), 1);
  EXPECT_EQ(ground->selectMaterial.Get(), palette[1].get());
}

TEST_F(GroundTest, JumpIconShowsThePartsColour) {
  Jump* pad = MakePad();
  auto* icon = pad->objJump->GetComponent<JumpIcon>();
  const auto* mesh = icon->objIcon->GetComponent<platform::MeshRenderer>();
  for (const int color : {1, 0, 2}) {
    icon->SetColorJump(color);
    EXPECT_EQ(icon->colorJump(), color);
    EXPECT_EQ(mesh->sharedMaterial(), palette[static_cast<std::size_t>(color)].get());
  }
  icon->SetColorJump(7);  // beyond the palette: stored, the icon keeps its look, one line says why
  EXPECT_EQ(icon->colorJump(), 7);
  EXPECT_EQ(mesh->sharedMaterial(), palette[2].get());
  EXPECT_NE(log().lines().back().find("colour 7 has no palette material"), std::string::npos);
}

}  // namespace
}  // namespace game
