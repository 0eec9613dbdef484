#pragma once
// One cube of a burst pixel block.

#include "platform/core/Component.h"
#include "platform/math/Types.h"

namespace platform {
class Material;
class MeshRenderer;
}  // namespace platform

namespace game {

class PixelPool;

/// On a cube (tagged "tagPixel"): shrinks once the hero hits it and is gone 1.5 seconds
/// after its creation. A cube made by a burst is then parked in the scene's `PixelPool` for
/// the next burst; any other cube is destroyed.
class Pixel final : public platform::Component {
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
  /// cube's colour and ends the cube `_time` seconds later (the delayed call "DeletePS").
  void CreatePS(float _time);

  /// Creation: the shrink target, the box's renderer and its scale; a dynamic cube pops out
  /// with `popSpeed` and `popSpin`.
  void Awake() override;
  /// Each frame: ageing and shrinking.
  void Update() override;

  static void Describe(platform::Fields<Pixel>& f);

 private:
  friend class PixelPool;

  /// Ends the cube (the delayed call "DeletePS").
  void DeletePS();
  /// The end of the cube's life: parked in its pool, or destroyed.
  void Retire();
  /// On parking: pending calls dropped, the break-up effect destroyed.
  void Retiring();
  /// Taken from the pool, still inactive: as a new copy of the template, popping out again.
  void Renew();
  /// The lift and spin of a dynamic cube.
  void Pop();

  platform::Ref<platform::Material> _matFill;
  platform::Ref<platform::MeshRenderer> rendBox;
  float timeDestroy = 0.0f;
  int eventID = 0;
  float minScale = 0.2f;
  platform::Vec3 targetScale{0.2f, 0.2f, 0.2f};
  // The box's scale at creation, given back to a renewed cube.
  platform::Vec3 boxScale_{1.0f};
  // The pool a burst's cube retires to and the template it was copied from.
  platform::Ref<PixelPool> pool_;
  platform::ObjectId source_;
};

}  // namespace game
