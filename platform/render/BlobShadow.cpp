/*
 * Places a disc under the target each frame, trying a ray cast first and the floor's plane second,
 * then shows or hides the children and scales the disc by height.
 */
#include "platform/render/BlobShadow.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"

namespace platform {

void BlobShadow::Describe(Fields<BlobShadow>& fields) {
  fields.Field("target", &BlobShadow::target)
      .Field("floor", &BlobShadow::floor)
      .Field("maxDistance", &BlobShadow::maxDistance)
      .Above(0)
      .Field("lift", &BlobShadow::lift)
      .Min(0)
      .Field("fadeHeight", &BlobShadow::fadeHeight)
      .Above(0);
}

// Update overwrites the local scale, so the full size must be taken beforehand or the shrinking
// would compound.
void BlobShadow::Awake() { fullScale_ = transform()->localScale(); }

void BlobShadow::ShowDisc(bool show) {
  if (show == shown_) return;
  shown_ = show;
  Transform* t = transform();
  // Only the children are switched; this object stays active so that Update can show them again.
  for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(show);
}

void BlobShadow::Update() {
  Transform* caster = target.Get();
  if (!caster) return;
  Transform* t = transform();
  RaycastHit hit;
  float height = 0.0f;
  if (Physics::Raycast(caster->position(), Vec3(0.0f, -1.0f, 0.0f), maxDistance, hit, /*hitTriggers=*/false)) {
    const Vec3 normal = glm::normalize(hit.normal);
    // The cross product gives a forward lying in the surface: normal (0, 1, 0) yields (0, 0, 1).
    t->SetPositionAndRotation(hit.point + normal * lift, LookRotation(glm::cross(Vec3(1.0f, 0.0f, 0.0f), normal), normal));
    height = hit.distance;
    grounded_ = true;
  } else if (Transform* plane = floor.Get()) {
    const Vec3 local = plane->InverseTransformPoint(caster->position());
    grounded_ = local.y >= 0.0f && local.y <= maxDistance;
    if (grounded_) {
      const Vec3 up = glm::normalize(plane->TransformDirection(Vec3(0.0f, 1.0f, 0.0f)));
      t->SetPositionAndRotation(plane->TransformPoint(Vec3(local.x, 0.0f, local.z)) + up * lift, plane->rotation());
      height = local.y;
    }
  } else {
    grounded_ = false;
  }
  ShowDisc(grounded_);
  if (!grounded_) return;
  // At fadeHeight 10, height 5 gives 0.75; from 10 up it stays 0.5.
  const float shrink = 1.0f - 0.5f * Clamp01(height / std::max(fadeHeight, 1e-3f));
  t->SetLocalScale(fullScale_ * shrink);
}

}  // namespace platform
