// Seeded levels of the main scene: every level carries coin lines the hero can run through
// before and after the lanes, set pieces that move beside the road clear of the hero, and
// pipes lined with pipe pieces.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/flow/GameManager.h"
#include "game/hero/Piercer.h"
#include "game/levels/Level.h"
#include "game/levels/PathPart.h"
#include "game/run/MainController.h"
#include "game/track/Coin.h"
#include "game/track/CoinPath.h"
#include "game/track/Follower.h"
#include "game/track/ItemRow.h"
#include "game/track/PipePath.h"
#include "game/track/Pivot.h"
#include "game/track/Rotate.h"
#include "game/track/RotateFlareHolder.h"
#include "platform/math/Mathf.h"
#include "platform/paths/PathComponent.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/MainSceneFixture.h"

namespace game {
namespace {

using platform::Quat;
using platform::Transform;
using platform::Vec3;

// The hero's reach: steering 7 either side of the road's centre plus the capsule's radius
// 2.5; the capsule's top stands 4.5 above the road (higher only at the pads).
constexpr float kReachSide = 9.5f;
constexpr float kReachUp = 5.0f;

class LevelDecorationsTest : public platform::testing::MainSceneFixture {
 protected:
  // Where `at` lies against the road: across (horizontal distance from the centre line) and
  // up (height over it).
  struct Against {
    float across, up, along;
  };
  static Against Measure(const platform::VertexPath& road, const Vec3& at) {
    const float along = road.GetClosestDistanceAlongPath(at);
    const Vec3 centre = road.GetPointAtDistance(along, platform::EndOfPathInstruction::Stop);
    return {std::hypot(at.x - centre.x, at.z - centre.z), at.y - centre.y, along};
  }
};

TEST_F(LevelDecorationsTest, EverySeededLevelHasCoinLinesInTheHerosWayAndMovingSetPiecesClearOfIt) {
  int kinds[4] = {0, 0, 0, 0};  // spinners, flares, orbiting rows, riders
  int linedPipes = 0;
  for (int seed = 1; seed <= 8; ++seed) {
    LoadSeededLevel(seed);
    Level* level = mc().selectLevel.Get();
    ASSERT_NE(level, nullptr);
    const Transform* parts = level->contParts->transform();
    int lines = 0;
    int coins = 0;
    // The moving pieces' poses now, to see them move.
    struct Pose {
      Transform* t;
      Quat rotation;
    };
    std::vector<Pose> movers;
    std::vector<Follower*> riders;
    for (int i = 0; i < parts->childCount(); ++i) {
      PathPart* part = parts->GetChild(i)->gameObject()->GetComponent<PathPart>();
      ASSERT_NE(part, nullptr);
      SCOPED_TRACE("seed " + std::to_string(seed) + ", " + part->name());
      const platform::VertexPath& road = part->path->path();
      // The lanes' stretch and the pads, where a coin would hide a lane or fly over the leaping hero.
      const float lanesFrom = part->contGroup ? part->contGroup->transform()->position().z : 1e9f;
      std::vector<float> pads;
      for (int c = 0; c < part->transform()->childCount(); ++c) {
        const platform::GameObject* child = part->transform()->GetChild(c)->gameObject();
        for (const char* tag : {"tagJump", "tagJumpRotate", "tagBounce", "tagJumpRound"})
          if (child->CompareTag(tag)) pads.push_back(child->transform()->position().z);
      }

      for (CoinPath* line : part->GetComponentsInChildren<CoinPath>()) {
        ++lines;
        ASSERT_TRUE(line->contItem);
        const Transform* laid = line->contItem->transform();
        EXPECT_GE(laid->childCount(), 2) << line->name();
        for (int c = 0; c < laid->childCount(); ++c) {
          const Coin* coin = laid->GetChild(c)->gameObject()->GetComponent<Coin>();
          ASSERT_NE(coin, nullptr);
          ++coins;
          const Vec3 at = coin->transform()->position();
          const Against a = Measure(road, at);
          EXPECT_LE(a.across, 5.0f) << line->name() << ": over the road where the hero steers";
          EXPECT_NEAR(a.up, 0.0f, 0.3f) << line->name() << ": standing on the road, its trigger at the hero's height";
          EXPECT_TRUE(at.z < lanesFrom - 1.0f || at.z > lanesFrom + 49.0f) << line->name() << " at z " << at.z;
          for (float pad : pads) EXPECT_GE(std::abs(at.z - pad), 4.0f) << line->name() << ": not where the hero leaps";
        }
      }

      // Set pieces: every shape they show stays out of the hero's reach.
      std::vector<platform::Component*> pieces;
      for (Rotate* r : part->GetComponentsInChildren<Rotate>())
        if (!r->GetComponentInParent<Piercer>()) pieces.push_back(r), ++kinds[0];
      for (RotateFlareHolder* f : part->GetComponentsInChildren<RotateFlareHolder>()) pieces.push_back(f), ++kinds[1];
      for (ItemRow* row : part->GetComponentsInChildren<ItemRow>()) {
        pieces.push_back(row);
        ++kinds[2];
        EXPECT_TRUE(row->customPivot) << row->name();
        EXPECT_TRUE(row->eventID == 1 || row->eventID == 2) << row->name() << ": swings one way or the other";
      }
      for (Follower* rider : part->GetComponentsInChildren<Follower>()) {
        pieces.push_back(rider);
        riders.push_back(rider);
        ++kinds[3];
      }
      for (platform::Component* piece : pieces) {
        const auto* rider = piece->GetComponent<Follower>();
        if (!rider) movers.push_back({piece->transform(), piece->transform()->rotation()});
        std::vector<platform::MeshRenderer*> shapes = piece->GetComponentsInChildren<platform::MeshRenderer>();
        if (rider && rider->contItem) {
          const auto beads = rider->contItem->GetComponentsInChildren<platform::MeshRenderer>();
          EXPECT_FALSE(beads.empty()) << rider->name();
          shapes.insert(shapes.end(), beads.begin(), beads.end());
        }
        for (const platform::MeshRenderer* shape : shapes) {
          const Against a = Measure(road, shape->transform()->position());
          EXPECT_TRUE(a.across >= kReachSide || a.up >= kReachUp)
              << shape->name() << " of " << piece->name() << ": " << a.across << " across, " << a.up << " up";
        }
      }
      for (const Pivot* pivot : part->GetComponentsInChildren<Pivot>()) {
        const auto* marker = pivot->GetComponent<platform::MeshRenderer>();
        ASSERT_NE(marker, nullptr);
        EXPECT_FALSE(marker->enabled()) << "the pivot's marker hides when play starts";
      }

      if (part->contPipe) {
        const std::vector<PipePath*> linings = part->GetComponentsInChildren<PipePath>();
        ASSERT_EQ(linings.size(), 1u) << "a pipe part's tube is lined with pipe pieces";
        EXPECT_EQ(linings[0]->pathCreater.Get(), part->contPipe->GetComponent<platform::PathComponent>());
        EXPECT_EQ(linings[0]->contItem->transform()->childCount(), 98);
        ++linedPipes;
      }
    }
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_GE(lines, parts->childCount()) << "a coin line or more on every part, on average";
    EXPECT_GE(coins, 40);
    EXPECT_GE(movers.size(), 6u);

    // Half a second on: spinners, flares and rows have turned; the riders have reached the
    // front of their beads and stay there.
    RunFrames(40);
    for (const Pose& p : movers) EXPECT_GT(platform::Angle(p.rotation, p.t->rotation()), 5.0f) << p.t->gameObject()->name();
    for (Follower* rider : riders) {
      ASSERT_TRUE(rider->pathCreater && rider->contItem);
      EXPECT_EQ(rider->contItem->transform()->childCount(), 17);
      const Vec3 front = rider->pathCreater->path().GetPointAtDistance(10.0f);
      EXPECT_LT(glm::distance(rider->transform()->position(), front), 0.5f) << rider->name();
    }
  }
  for (int kind : kinds) EXPECT_GE(kind, 2) << "every kind of set piece shows up in eight levels";
  EXPECT_GE(linedPipes, 1);
}

}  // namespace
}  // namespace game
