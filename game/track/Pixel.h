#pragma once
// One cube of a burst pixel block.

#include "platform/core/Component.h"
#include "platform/math/Types.h"

namespace platform {
class Material;
class MeshRenderer;
}  // namespace platform

namespace game {

/// On a cube (tagged "tagPixel"): shrinks once the hero hits it and destroys itself 1.5
/// seconds after its creation.
class Pixel : public platform::Component {
 public:
  /// The visible box (child), with its renderer.
  platform::Ref<platform::GameObject> objBox;
  /// The break-up effect, once created by `CreatePS`.
  platform::Ref<platform::GameObject> objPS;
  /// The hero touched this cube in its own colour.
  bool correct = false;
  /// The hero touched this cube in another colour.
  bool isHit = false;

  /// The box's material.
  platform::Material* matFill() const;
  /// Colours the box with `m`.
  void SetMatFill(platform::Material* m);

  /// Starts the shrink toward 0.2 of the cube's size.
  void RunPixel();
  /// Shows the break-up effect and destroys the cube `_time` seconds later.
  void CreatePS(float _time);

  /// Creation: the shrink target and the box's renderer.
  void Awake() override;
  /// Each frame: ageing and shrinking.
  void Update() override;

  static void Describe(platform::Fields<Pixel>& f);

 private:
  /// Destroys the cube (the delayed call "DeletePS").
  void DeletePS();

  platform::Ref<platform::Material> _matFill;
  platform::Ref<platform::MeshRenderer> rendBox;
  float timeDestroy = 0.0f;
  int eventID = 0;
  float minScale = 0.2f;
  platform::Vec3 targetScale{0.2f, 0.2f, 0.2f};
};

}  // namespace game
