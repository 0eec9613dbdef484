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
  /// Upward speed a dynamic cube pops out of its block with (world units per second, 0 or
  /// more); 0 leaves it still.
  float popSpeed = 0.0f;
  /// Largest spin a dynamic cube pops out with, about a random axis (radians per second, 0
  /// or more); 0 leaves it unturned.
  float popSpin = 0.0f;

  /// The box's material.
  platform::Material* matFill() const;
  /// Colours the box with `m`.
  void SetMatFill(platform::Material* m);

  /// Starts the shrink toward a scale of 0.2: each frame the box's scale moves 0.1 closer,
  /// and the cube is gone once the box's x-scale is below 0.3.
  void RunPixel();
  /// Hides the box, shows the break-up effect (the run controller's `prefPsDestroy`) in the
  /// cube's colour and destroys the cube `_time` seconds later (the delayed call "DeletePS").
  void CreatePS(float _time);

  /// Creation: the shrink target and the box's renderer; a dynamic cube pops out with
  /// `popSpeed` and `popSpin`.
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
