#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace platform {
namespace {

constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

// Lists of few entries (cameras, lights) keep the order things were enabled.
template <class T> void AddOrdered(std::vector<T*>& list, T& item) {
  // The search makes adding an item twice harmless, at a cost that grows with the list.
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T> void RemoveOrdered(std::vector<T*>& list, T& item) { std::erase(list, &item); }

// The six planes of a view-projection matrix (normal pointing in, xyz unit length).
struct Frustum {
  glm::vec4 planes[6];

  explicit Frustum(const glm::mat4& m) {
    // glm stores columns first, so row i is gathered from element i of each column. A clip-space
    // point is inside when -w <= x <= w, and likewise for y and z; row 3 plus row 0 is the plane
    // for x >= -w, row 3 minus row 0 the one for x <= w.
    auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    planes[0] = row(3) + row(0);
    planes[1] = row(3) - row(0);
    planes[2] = row(3) + row(1);
    planes[3] = row(3) - row(1);
    planes[4] = row(3) + row(2);
    planes[5] = row(3) - row(2);
    for (glm::vec4& p : planes) {
      // Dividing by the normal's length turns the plane equation into a distance in world units,
      // which SeesSphere needs to compare it with a radius.
      const float length = glm::length(glm::vec3(p));
      if (length > 0.0f) p /= length;
    }
  }

  bool SeesSphere(const Vec3& centre, float radius) const {
    // A sphere is rejected only when it lies wholly behind one plane: at distance -3, radius 2 is
    // out and radius 4 stays. Near the frustum's corners this can keep a sphere that is not
    // visible, but it does not drop a visible one.
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
  }
};

std::uint64_t BatchKey(const Mesh* mesh, MaterialShader shader) {
  // The shader takes the low three bits, so id 5 with shader value 2 gives 42. Keys stay distinct
  // only while shader values are below 8.
  return (mesh->id() << 3) | static_cast<std::uint64_t>(shader);
}

// Trails and particles blend: additive, or by alpha for every other shader.
MaterialShader EffectShader(const Material* material) {
  if (!material) return MaterialShader::Additive;
  return material->shader == MaterialShader::Additive ? MaterialShader::Additive : MaterialShader::Transparent;
}

}  // namespace

void RenderFrame::Clear() {
  cameras.clear();
  instances.clear();
  particles.clear();
  ui = nullptr;
  culled = 0;
  light = {};
}

// Lists of many entries (renderers, trails, particle systems) remove by swapping with the
// last entry, each entry knowing its slot.
template <class T> void RenderSystem::AddSlotted(std::vector<T*>& list, T& item) {
  // A set slot means the item is already listed, so a second Add does nothing.
  if (item.renderSlot_ != kNoSlot) return;
  item.renderSlot_ = list.size();
  list.push_back(&item);
}

template <class T> void RenderSystem::RemoveSlotted(std::vector<T*>& list, T& item) {
  const std::size_t slot = item.renderSlot_;
  // Ignores an item that is not in this list, including one removed before.
  if (slot == kNoSlot || slot >= list.size() || list[slot] != &item) return;
  // Removing A from [A, B, C] moves C into slot 0 and leaves [C, B], so these lists do not keep
  // the order of adding. The item's own slot is reset last because, when it is itself the last
  // entry, the next line writes its old slot back.
  list[slot] = list.back();
  list[slot]->renderSlot_ = slot;
  list.pop_back();
  item.renderSlot_ = kNoSlot;
}

RenderSystem::RenderSystem(Engine& engine) : engine_(engine), drawn_(engine) {}

RenderSystem::~RenderSystem() {
  // Components outliving the system (never in an engine, which frees its scene first) must
  // not call back into it.
  for (MeshRenderer* r : renderers_) r->system_ = nullptr, r->renderSlot_ = kNoSlot;
  for (TrailRenderer* t : trails_) t->system_ = nullptr, t->renderSlot_ = kNoSlot;
  for (ParticleSystem* p : particleSystems_) p->system_ = nullptr, p->renderSlot_ = kNoSlot;
  for (Camera* c : cameras_) c->system_ = nullptr;
  for (Light* l : lights_) l->system_ = nullptr;
}

RenderSystem& RenderSystem::Of(Engine& engine) {
  // The system is created on first use, so callers need no set-up order.
  if (RenderSystem* existing = engine.GetSystem<RenderSystem>()) return *existing;
  return engine.AddSystem<RenderSystem>(engine);
}

RenderSystem* RenderSystem::For(const Component& component) {
  // The component must already sit on an object in a scene; a scene without an engine gives null.
  Engine* engine = component.gameObject()->scene()->engine();
  return engine ? &Of(*engine) : nullptr;
}

std::uint64_t RenderSystem::AddUiPainter(UiPainter painter) {
  // Ids come from a counter and not from the position in the list, so they stay valid when other
  // painters are removed.
  const std::uint64_t id = nextPainter_++;
  painters_.emplace_back(id, std::move(painter));
  return id;
}

void RenderSystem::RemoveUiPainter(std::uint64_t painter) {
  std::erase_if(painters_, [painter](const auto& entry) { return entry.first == painter; });
}

void RenderSystem::PaintUi() {
  // A painter may add or remove painters; run the ones present at the start.
  const auto painters = painters_;
  // Because this walks a copy, a painter removed during the loop still runs this frame, and one
  // added first paints in the next.
  for (const auto& [id, paint] : painters)
    if (paint) paint(ui_);
}

void RenderSystem::OnFrameBegin() {
  ui_.Clear();
  drawn_.Clear();
}

void RenderSystem::OnFixedStepEnd() { drawn_.OnStepEnd(); }

void RenderSystem::OnAfterUpdate() {
  // Trails follow their object where it is drawn, so the ribbon meets it (each trail's
  // drawn position is worked out on its own: a frame that is not drawn prepares nothing).
  const auto now = static_cast<float>(engine_.clock().time);
  for (std::size_t i = 0; i < trails_.size(); ++i) {
    TrailRenderer& trail = *trails_[i];
    trail.Record(now, drawn_.Position(*trail.transform()));
  }
}

void RenderSystem::OnFrameEnd() {
  // Without a backend the painters are not called and no frame is built.
  if (!backend_) return;
  PaintUi();
  BuildFrame(frame_);
  stats_ = {};
  backend_->Draw(frame_, stats_);
  // Set after Draw because culling happens while the frame is built, outside the backend.
  stats_.culled = frame_.culled;
}

void RenderSystem::DrawNow() {
  ui_.Clear();
  OnFrameEnd();
}

void RenderSystem::BuildFrame(RenderFrame& frame) {
  drawn_.Prepare();
  frame.Clear();
  frame.width = Screen::width();
  frame.height = Screen::height();
  frame.fog = settings_.fog;
  frame.fogStart = settings_.fogStartDistance;
  frame.fogEnd = std::max(settings_.fogEndDistance, settings_.fogStartDistance + 1e-3f);
  if (!lights_.empty()) {
    const Light& light = *lights_.front();
    frame.light.present = true;
    frame.light.direction = light.direction();
    const float k = std::max(light.intensity, 0.0f);
    frame.light.color = {light.color.r * k, light.color.g * k, light.color.b * k, 1.0f};
  }
  std::vector<Camera*> ordered = cameras_;
  std::stable_sort(ordered.begin(), ordered.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // A renderer counts as culled when no camera drew it; with one camera, its own count.
  int culledEverywhere = 0;
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    BuildCameraPass(*ordered[i], i == 0, frame);
    culledEverywhere = i == 0 ? frame.culled : std::min(culledEverywhere, frame.culled);
    frame.culled = 0;
  }
  frame.culled = culledEverywhere;
  frame.ui = &ui_;
}

void RenderSystem::BuildCameraPass(const Camera& camera, bool first, RenderFrame& frame) {
  CameraPass& pass = frame.cameras.emplace_back();
  const Transform& eye = *camera.transform();
  const Quat eyeRotation = drawn_.Rotation(eye);
  pass.position = drawn_.Position(eye);
  pass.view = Camera::GlViewMatrix(pass.position, eyeRotation);
  pass.projection = camera.glProjectionMatrix();
  pass.right = eyeRotation * Vec3(1, 0, 0);
  pass.up = eyeRotation * Vec3(0, 1, 0);
  const Vec3 forward = eyeRotation * Vec3(0, 0, 1);
  pass.forward = forward;
  pass.background = camera.backgroundColor;
  std::tie(pass.ambientSky, pass.ambientGround) = settings_.AmbientFor(camera.backgroundColor);
  pass.fogColor = settings_.FogColorFor(camera.backgroundColor);
  pass.clearColor = first;
  const Frustum frustum(pass.projection * pass.view);
  // Past the fog's end (by depth, as the shader fogs) a mesh is drawn wholly in the fog's
  // colour, and an Additive one adds black. Where the pass clears to that same colour, such
  // a mesh changes no pixel (what it hides lies deeper, as fogged), so it is not drawn: on
  // a long track most blocks wait beyond the fog.
  const bool fogged = frame.fog;
  const bool fogIsBackground = fogged && first && pass.fogColor.r == camera.backgroundColor.r &&
                               pass.fogColor.g == camera.backgroundColor.g && pass.fogColor.b == camera.backgroundColor.b;

  // Meshes: gather the visible ones, then order opaque ones by batch and transparent ones
  // back to front, merging neighbours of the same batch into one instanced draw.
  sortScratch_.clear();
  instanceScratch_.clear();
  std::vector<SortItem> transparent;
  for (MeshRenderer* renderer : renderers_) {
    const Mesh* mesh = renderer->mesh();
    if (!mesh || mesh->data().empty()) continue;
    const glm::mat4& model = drawn_.WorldMatrix(*renderer->transform());
    const Bounds box = mesh->bounds().Transformed(model);
    const float radius = glm::length(box.extents);
    if (!frustum.SeesSphere(box.center, radius)) {
      ++frame.culled;
      continue;
    }
    const Material* material = renderer->drawnMaterial();
    const MaterialShader shader = material ? material->shader : MaterialShader::Standard;
    if ((fogIsBackground || (fogged && shader == MaterialShader::Additive)) &&
        glm::dot(box.center - pass.position, forward) - radius >= frame.fogEnd) {
      ++frame.culled;
      continue;
    }
    const auto index = static_cast<std::uint32_t>(instanceScratch_.size());
    instanceScratch_.push_back({model, material ? material->finalColor() : Rgba::White()});
    if (material && material->isTransparent()) {
      transparent.push_back({BatchKey(mesh, shader), glm::dot(box.center - pass.position, forward), index, mesh, shader});
    } else {
      // Opaque ones go nearest first (the distance to the closest point of their box), so
      // the depth test spares the rasteriser what they hide.
      const Vec3 closest = glm::clamp(pass.position, box.min(), box.max());
      sortScratch_.push_back({BatchKey(mesh, shader), glm::length(closest - pass.position), index, mesh, shader});
    }
  }
  std::sort(sortScratch_.begin(), sortScratch_.end(), [](const SortItem& a, const SortItem& b) {
    if (a.key != b.key) return a.key < b.key;
    return a.distance != b.distance ? a.distance < b.distance : a.instance < b.instance;
  });
  std::sort(transparent.begin(), transparent.end(), [](const SortItem& a, const SortItem& b) {
    return a.distance != b.distance ? a.distance > b.distance : a.instance < b.instance;
  });
  auto emit = [&](const std::vector<SortItem>& items, std::vector<MeshBatch>& batches) {
    for (const SortItem& item : items) {
      const auto at = static_cast<std::uint32_t>(frame.instances.size());
      frame.instances.push_back(instanceScratch_[item.instance]);
      if (!batches.empty() && batches.back().mesh == item.mesh && batches.back().shader == item.shader) {
        ++batches.back().instanceCount;
      } else {
        batches.push_back({item.mesh, item.shader, at, 1});
      }
    }
  };
  emit(sortScratch_, pass.opaque);
  emit(transparent, pass.transparent);
  // Whole batches nearest first too: a far plane of water under the track goes after the
  // road that covers most of it. A batch's distance is its first (nearest) instance's.
  batchOrder_.clear();
  for (std::size_t i = 0, item = 0; i < pass.opaque.size(); item += pass.opaque[i].instanceCount, ++i)
    batchOrder_.push_back({sortScratch_[item].distance, i});
  std::stable_sort(batchOrder_.begin(), batchOrder_.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  batchScratch_.clear();
  for (const auto& [distance, i] : batchOrder_) batchScratch_.push_back(pass.opaque[i]);
  pass.opaque.swap(batchScratch_);

  // Trails: a ribbon through the points and the object itself, turned to face the camera.
  for (MaterialShader shader : {MaterialShader::Transparent, MaterialShader::Additive}) {
    const auto firstIndex = static_cast<std::uint32_t>(pass.ribbonIndices.size());
    for (TrailRenderer* trail : trails_) {
      const Material* material = trail->drawnMaterial();
      if (EffectShader(material) != shader) continue;
      const Rgba tint = material ? material->finalColor() : Rgba::White();
      std::vector<Vec3> points;
      points.reserve(trail->points().size() + 1);
      for (const TrailPoint& p : trail->points()) points.push_back(p.position);
      const Vec3 head = drawn_.Position(*trail->transform());
      if (points.empty() || Distance(points.back(), head) > 1e-5f) points.push_back(head);
      if (points.size() < 2) continue;
      // Distance from the head, for width and colour along the trail.
      std::vector<float> along(points.size(), 0.0f);
      for (std::size_t i = points.size() - 1; i-- > 0;) along[i] = along[i + 1] + Distance(points[i], points[i + 1]);
      const float total = std::max(along.front(), 1e-6f);
      const auto base = static_cast<std::uint32_t>(pass.ribbonVertices.size());
      for (std::size_t i = 0; i < points.size(); ++i) {
        const Vec3 tangent = points[std::min(i + 1, points.size() - 1)] - points[i == 0 ? 0 : i - 1];
        Vec3 side = glm::cross(tangent, pass.position - points[i]);
        const float length = glm::length(side);
        side = length > 1e-8f ? side / length : pass.right;
        const float t = along[i] / total;
        const float halfWidth = 0.5f * std::max(trail->WidthAt(t), 0.0f);
        const Rgba color = trail->ColorAt(t) * tint;
        pass.ribbonVertices.push_back({points[i] - side * halfWidth, color});
        pass.ribbonVertices.push_back({points[i] + side * halfWidth, color});
      }
      for (std::uint32_t i = 0; i + 1 < points.size(); ++i) {
        const std::uint32_t a = base + 2 * i;
        pass.ribbonIndices.insert(pass.ribbonIndices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
      }
    }
    const auto count = static_cast<std::uint32_t>(pass.ribbonIndices.size()) - firstIndex;
    if (count > 0) pass.ribbons.push_back({shader, firstIndex, count});
  }

  // Particles: world centres; the GL side turns each into a square facing the camera.
  for (MaterialShader shader : {MaterialShader::Transparent, MaterialShader::Additive}) {
    const auto first = static_cast<std::uint32_t>(frame.particles.size());
    for (ParticleSystem* system : particleSystems_) {
      const Material* material = system->sharedMaterial();
      if (EffectShader(material) != shader || system->particles().empty()) continue;
      const Rgba tint = material ? material->finalColor() : Rgba::White();
      const bool local = system->main.simulationSpace == ParticleSystemSimulationSpace::Local;
      const glm::mat4& model = drawn_.WorldMatrix(*system->transform());
      for (const Particle& p : system->particles()) {
        const Vec3 world = local ? Vec3(model * glm::vec4(p.position, 1.0f)) : p.position;
        frame.particles.push_back({world, p.size, p.color * tint});
      }
    }
    const auto count = static_cast<std::uint32_t>(frame.particles.size()) - first;
    if (count > 0) pass.particles.push_back({shader, first, count});
  }
}

void RenderSystem::Add(MeshRenderer& renderer) { AddSlotted(renderers_, renderer); }
void RenderSystem::Remove(MeshRenderer& renderer) { RemoveSlotted(renderers_, renderer); }
// Cameras and lights need the ordered list, because order breaks depth ties and picks the light;
// the slotted lists give that up for removal without a search.
void RenderSystem::Add(Camera& camera) { AddOrdered(cameras_, camera); }
void RenderSystem::Remove(Camera& camera) { RemoveOrdered(cameras_, camera); }
void RenderSystem::Add(Light& light) { AddOrdered(lights_, light); }
void RenderSystem::Remove(Light& light) { RemoveOrdered(lights_, light); }
void RenderSystem::Add(TrailRenderer& trail) { AddSlotted(trails_, trail); }
void RenderSystem::Remove(TrailRenderer& trail) { RemoveSlotted(trails_, trail); }
void RenderSystem::Add(ParticleSystem& particles) { AddSlotted(particleSystems_, particles); }
void RenderSystem::Remove(ParticleSystem& particles) { RemoveSlotted(particleSystems_, particles); }

}  // namespace platform
