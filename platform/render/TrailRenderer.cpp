/*
 * Keeps a ribbon's points in time order and gives its width and colour along them; enabling lists
 * the trail with the render system, which calls Record after each update and reads the points when
 * building a frame.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/math/Mathf.h"
#include "platform/render/RenderSystem.h"

namespace platform {

TrailRenderer::~TrailRenderer() {
  // The system's list holds a raw pointer to this trail, which must not outlive it.
  if (system_) system_->Remove(*this);
}

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::SetSharedMaterial(Material* material) {
  material_ = material;
  instance_.reset();
}

Material* TrailRenderer::material() {
  if (!instance_) {
    if (const Material* shared = material_.Get()) {
      instance_ = shared->Clone(shared->name() + " (Instance)");
    } else {
      instance_ = std::make_unique<Material>("Default-Trail (Instance)", MaterialShader::Additive);
    }
  }
  return instance_.get();
}

float TrailRenderer::WidthAt(float t) const { return Lerp(startWidth, endWidth, t); }

Rgba TrailRenderer::ColorAt(float t) const { return Lerp(startColor, endColor, t); }

// Ageing comes first, so a trail that stopped emitting still shrinks; with time 5 and now 12, a
// point from 6 goes, one from 7 stays.
void TrailRenderer::Record(float now, const Vec3& position) {
  while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
  if (!emitting) return;
  // Measured from the last recorded point, so slow movement adds up: at 0.1, steps of 0.04 record
  // on the third (0.12).
  if (!points_.empty() && Distance(points_.back().position, position) < std::max(minVertexDistance, 0.0f)) return;
  points_.push_back({position, now});
}

void TrailRenderer::OnEnable() {
  // Null for a template object, which is then not listed.
  system_ = RenderSystem::For(*this);
  if (system_) system_->Add(*this);
}

void TrailRenderer::OnDisable() {
  if (system_) system_->Remove(*this);
  system_ = nullptr;
}

void TrailRenderer::Describe(Fields<TrailRenderer>& fields) {
  fields.Field("time", &TrailRenderer::time).Above(0).Max(60)
      .Field("startWidth", &TrailRenderer::startWidth).Range(0, 1000)
      .Field("endWidth", &TrailRenderer::endWidth).Range(0, 1000)
      .Field("startColor", &TrailRenderer::startColor).Range(0, 1)
      .Field("endColor", &TrailRenderer::endColor).Range(0, 1)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance).Range(0, 1000)
      .Field("emitting", &TrailRenderer::emitting)
      .Field("material", &TrailRenderer::material_);
}

}  // namespace platform
