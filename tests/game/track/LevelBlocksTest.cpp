// Seeded levels of the main scene: every part with a package carries lanes of blocks on its
// road or around its pipe, in colours the part's pad can count.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/levels/Level.h"
#include "game/levels/PathPart.h"
#include "game/run/MainController.h"
#include "game/track/ItemPixels.h"
#include "platform/paths/PathComponent.h"
#include "tests/support/MainSceneFixture.h"

namespace game {
namespace {

using platform::Vec3;

class LevelBlocksTest : public platform::testing::MainSceneFixture {
 protected:
  static void Collect(const platform::Transform* t, std::vector<ItemPixels*>& out) {
    if (auto* item = t->gameObject()->GetComponent<ItemPixels>()) out.push_back(item);
    for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i), out);
  }
};

TEST_F(LevelBlocksTest, EveryPackagedPartOfASeededLevelCarriesLanesOfBlocks) {
  int packaged = 0;
  int pipes = 0;
  for (int seed = 1; seed <= 8; ++seed) {
    LoadSeededLevel(seed);
    Level* level = mc().selectLevel.Get();
    ASSERT_NE(level, nullptr);
    const platform::Transform* parts = level->contParts->transform();
    for (int i = 0; i < parts->childCount(); ++i) {
      PathPart* part = parts->GetChild(i)->gameObject()->GetComponent<PathPart>();
      ASSERT_NE(part, nullptr);
      if (!part->contGroup) continue;
      SCOPED_TRACE("seed " + std::to_string(seed) + ", " + part->name());
      ++packaged;
      std::vector<ItemPixels*> blocks;
      Collect(part->contGroup->transform(), blocks);
      ASSERT_GE(blocks.size(), 10u);
      const bool pipe = static_cast<bool>(part->contPipe);
      pipes += pipe ? 1 : 0;
      const platform::VertexPath& road = part->path->path();
      for (const ItemPixels* b : blocks) {
        EXPECT_TRUE(b->gameObject()->activeInHierarchy());
        const Vec3 at = b->transform()->position();
        const float along = road.GetClosestDistanceAlongPath(at);
        const Vec3 centre = road.GetPointAtDistance(along, platform::EndOfPathInstruction::Stop);
        if (pipe) {
          // Around the pipe's axis, 8 below the road's path.
          EXPECT_NEAR(glm::length(at - (centre - Vec3(0.0f, 8.0f, 0.0f))), 8.0f, 0.1f);
        } else {
          EXPECT_NEAR(at.y, centre.y, 0.05f) << "on the road surface";
          EXPECT_LE(glm::length(at - centre), 8.0f + (b->eventID == 1 ? 5.5f : 0.0f));
        }
      }
      // The pad counts the blocks of the part's colour; a road part always has some.
      if (!pipe) {
        EXPECT_GT(part->correctCounter(), 0);
      }
    }
  }
  EXPECT_GE(packaged, 40);
  EXPECT_GE(pipes, 1);
}

}  // namespace
}  // namespace game
