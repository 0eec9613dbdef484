#pragma once
// A fading ribbon behind a moving object.

#include <cstddef>
#include <deque>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/math/Types.h"
#include "platform/render/Material.h"

namespace platform {

class RenderSystem;

/// One recorded point of a trail.
struct TrailPoint {
  Vec3 position{0.0f};  ///< world position
  float time = 0.0f;    ///< scaled time it was recorded (`Time::time()`), seconds
};

/// Records its object's world position once per frame (after Update) while `emitting`,
/// when it moved at least `minVertexDistance` since the last point, and drops points older
/// than `time` seconds. Drawn as a ribbon facing the camera, from the object (width
/// `startWidth`, colour `startColor`) to the oldest point (`endWidth`, `endColor`), the
/// colours times the drawn material's colour (no material: Additive white).
class TrailRenderer final : public Component {
 public:
  ~TrailRenderer() override;

  /// How long a point lives, seconds of scaled time (above 0, at most 60: a point a frame
  /// keeps at most 3600 points).
  float time = 5.0f;
  /// Width at the object and at the oldest point, world units (0..1000).
  float startWidth = 1.0f;
  float endWidth = 0.0f;
  /// Colours at the object and at the oldest point (0..1 each).
  Rgba startColor = Rgba::White();
  Rgba endColor{1, 1, 1, 0};
  /// Distance the object moves before a new point is recorded, world units (0..1000).
  float minVertexDistance = 0.1f;
  /// While false no point is added (old ones still age out).
  bool emitting = true;

  /// Drops every point (after a jump, so no streak is drawn across it).
  void Clear();
  /// The recorded points, oldest first.
  const std::deque<TrailPoint>& points() const { return points_; }
  /// Number of recorded points.
  std::size_t positionCount() const { return points_.size(); }
  /// Width at `t` along the trail (0 at the object, 1 at the oldest point), world units.
  float WidthAt(float t) const;
  /// Colour at `t` along the trail (0 at the object, 1 at the oldest point).
  Rgba ColorAt(float t) const;

  /// Drops points older than `time` and adds the object's position when due; `now` is
  /// scaled seconds.
  void Record(float now) { Record(now, transform()->position()); }
  /// The same with the object at world `position`: the render system calls it once a frame
  /// after Update with where it draws the object.
  void Record(float now, const Vec3& position);

  /// The shared material, an asset (null: drawn Additive white).
  Material* sharedMaterial() const { return material_.Get(); }
  /// Draws `material` (an asset, not owned) and drops this trail's own copy.
  void SetSharedMaterial(Material* material);
  /// This trail's own copy of the shared material, made on first call ("Glow (Instance)"; an
  /// Additive white one when there is no shared material). A colour written to it (such as
  /// "_TintColor") shows on this trail only; the asset keeps its designer colours. Owned by
  /// the trail; `Instantiate` copies the shared material, not the own copy.
  Material* material();
  /// True once `material()` made this trail's own copy.
  bool hasMaterialInstance() const { return instance_ != nullptr; }
  /// The material drawn now: the own copy, else the shared one, else null (Additive white).
  const Material* drawnMaterial() const { return instance_ ? instance_.get() : material_.Get(); }

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(Fields<TrailRenderer>& fields);

 private:
  friend class RenderSystem;

  Ref<Material> material_;
  std::unique_ptr<Material> instance_;
  std::deque<TrailPoint> points_;
  RenderSystem* system_ = nullptr;
  std::size_t renderSlot_ = static_cast<std::size_t>(-1);
};

}  // namespace platform
