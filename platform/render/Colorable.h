#pragma once
// Something with one colour that animations can drive: a mesh renderer's material, a UI
// graphic. The renderer knows no UI; UI graphics implement this to take colour keys.

#include "platform/math/Types.h"

namespace platform {

/// A component (or part of one) whose colour an `Animator` can key. Implement it next to
/// `Component` in the class list: `class Image : public Component, public Colorable`.
class Colorable {
 public:
  virtual ~Colorable() = default;
  /// The colour shown now (0..1 each).
  virtual Rgba GetColor() const = 0;
  /// Shows `color` from now on.
  virtual void SetColor(const Rgba& color) = 0;
};

}  // namespace platform
