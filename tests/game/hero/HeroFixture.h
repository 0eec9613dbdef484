#pragma once
// A small world for the hero's tests: the game manager with its panels, a run controller
// with a three-colour palette, the carrier with the hero body and its parts, a main camera
// and straight paths along +z.

#include <memory>
#include <string>
#include <vector>

#include "game/flow/GameManager.h"
#include "game/hero/Body.h"
#include "game/hero/Follow.h"
#include "game/hero/Leg.h"
#include "game/run/MainController.h"
#include "platform/paths/PathComponent.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "tests/support/GameFixture.h"

namespace game::testing {

/// Builds the world in its constructor; the game starts in `Waiting`, the carrier on a
/// straight road of 5000 units along +z.
class HeroFixture : public platform::testing::GameFixture {
 protected:
  HeroFixture();
  ~HeroFixture() override;

  /// Sets the game state.
  void SetState(States state) { gm->SetState(state); }
  /// A straight path from `from` to `to` (world units) on a new root object.
  platform::PathComponent* StraightPath(const platform::Vec3& from, const platform::Vec3& to,
                                        const std::string& name = "Path");
  /// Runs `count` frames of exactly one physics step each (0.02 s).
  void Steps(int count) { RunFrames(count, 0.02); }
  /// The hero body's local position in the carrier's frame.
  platform::Vec3 Local() const { return body->transform()->localPosition(); }
  /// Gives the game manager the four panels as children of "Canvas" (the HUD shown).
  void AddPanels();
  /// True when the panel "Canvas/<panel>" is active.
  bool Shown(const char* panel);
  /// How many log lines equal `line`.
  int LogCount(const std::string& line);

  GameManager* gm = nullptr;
  MainController* mc = nullptr;
  Follow* follow = nullptr;
  Body* body = nullptr;
  platform::GameObject* carrier = nullptr;
  platform::GameObject* bodyMesh = nullptr;
  platform::GameObject* warningLook = nullptr;
  platform::GameObject* normalLook = nullptr;
  platform::GameObject* spinner = nullptr;  // objBody1
  platform::GameObject* anchor = nullptr;   // objCurve
  platform::GameObject* legContainer = nullptr;
  std::vector<Leg*> legs;
  std::vector<platform::GameObject*> arcPoints;
  platform::PathComponent* pipeCurve = nullptr;
  platform::Camera* mainCamera = nullptr;
  /// The palette: Pink 0, Blue 1, Amber 2.
  std::vector<std::unique_ptr<platform::Material>> palette;
};

}  // namespace game::testing
