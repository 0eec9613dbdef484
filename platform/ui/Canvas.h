#pragma once
// The root of a user interface: a portrait reference resolution scaled to the screen.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/UiSpace.h"

namespace platform {

/// A canvas covers the whole screen. Its objects are laid out in reference units of a
/// 1080 x 1920 portrait screen; the canvas scales them to the real screen the way a
/// "scale with screen size" canvas does: the scale factor is 2 ^ lerp(log2(screen width /
/// reference width), log2(screen height / reference height), matchWidthOrHeight), so 0
/// keeps the reference width across the screen, 1 the reference height, and the default 0.5
/// splits the difference on screens of another shape. The canvas rect, in reference units,
/// is the screen size divided by the scale factor, origin at the bottom-left.
///
/// Objects under the canvas are placed by their `UIRect` (an object without one takes its
/// parent's rect); a Transform local position (x, y) moves an object and its children by
/// that many of its parent's units on top of the layout, and a local scale (x, y) scales
/// them about the object's pivot, so animations of position and scale apply to the
/// interface; rotations and z are not used. A canvas
/// under another canvas is an ordinary object of the outer one. Adding a canvas to a live
/// scene also adds the engine's `EventSystem`, so its buttons take clicks.
class Canvas final : public Component {
 public:
  /// The screen the layout is designed for, pixels (each 1..16384; portrait 1080 x 1920).
  Vec2 referenceResolution{1080.0f, 1920.0f};
  /// 0..1: 0 matches the screen width to the reference width, 1 the height; values between
  /// blend the two on a logarithmic scale.
  float matchWidthOrHeight = 0.5f;
  /// Canvases paint in increasing sorting order (later ones on top and first to take the
  /// pointer); equal orders paint in creation order (-32768..32767).
  int sortingOrder = 0;

  /// Screen pixels per reference unit for the current `Screen` size.
  float scaleFactor() const;
  /// The canvas size in reference units (the screen size divided by the scale factor).
  Vec2 size() const;
  /// The canvas rect in reference units: (0, 0) to `size()`.
  LayoutRect rect() const { return {Vec2(0.0f), size()}; }
  /// The layout of the canvas object itself (its rect, no scale, `pixelsPerUnit` set).
  UiSpace rootSpace() const;

  /// Draws every graphic of the canvas: the canvas object first, then its active
  /// descendants in hierarchy order (children after their parent, siblings in order), the
  /// graphics of one object in component order. Disabled graphics and inactive objects (with
  /// everything under them) draw nothing; neither does a canvas that is not active and
  /// enabled. Vertices are in screen pixels, origin bottom-left.
  void Paint(DrawList2D& list) const;

  /// Visits the canvas object and its active descendants in paint order with their layout.
  void ForEachNode(const std::function<void(GameObject& object, const UiSpace& space)>& visit) const;

  /// The canvas `object` belongs to: the outermost Canvas on it or above it, or null.
  static Canvas* RootOf(const GameObject& object);
  /// The layout of `object` (any active state), or nothing when it is not under a canvas.
  static std::optional<UiSpace> SpaceOf(const GameObject& object);
  /// The layout the children of `object` are laid out in, from the object's own layout:
  /// `own`, or the frame of an enabled `FitFrame` on the object.
  static UiSpace ChildrenSpace(const UiSpace& own, const GameObject& object);
  /// The layout of `child` from the layout its parent gives its children.
  static UiSpace ChildSpace(const UiSpace& parent, const GameObject& child);
  /// Every active and enabled canvas of the engine's scene that is not under another canvas,
  /// in paint order (sorting order, then creation order).
  static std::vector<Canvas*> RootCanvases(const Engine& engine);

  Canvas();
  /// Adds the engine's `EventSystem` (live scenes only).
  void Awake() override;
  /// Joins and leaves the event system's active canvases (live scenes only).
  void OnEnable() override;
  void OnDisable() override;
  /// Rank among the canvases made in this process: a later canvas has a larger one.
  std::uint64_t creationOrder() const { return creationOrder_; }
  /// Checks the reference resolution after a copy (data cannot hold one below 1 x 1; one
  /// written from code is logged and reset).
  void AfterFieldsSet();
  /// The designer fields (see the members above) and the load hook.
  static void Describe(Fields<Canvas>& f);

 private:
  std::uint64_t creationOrder_;
};

}  // namespace platform
