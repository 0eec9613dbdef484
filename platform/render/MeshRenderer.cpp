/*
 * Connects an object's mesh and material to the render system, which the renderer joins on enable
 * and leaves on disable. The mesh comes from the object's filter, the material from the renderer's
 * own copy if it has one, else from the shared asset. Reading a colour never makes that copy;
 * setting one does.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderSystem.h"

namespace platform {

MeshRenderer::~MeshRenderer() {
  // `OnDisable` nulls `system_`, so this runs only for a renderer that is still registered.
  if (system_) system_->Remove(*this);
}

void MeshRenderer::SetSharedMaterial(Material* material) {
  sharedMaterial_ = material;
  // Pointers handed out earlier by `material()` dangle after this.
  instance_.reset();
}

Material* MeshRenderer::material() {
  if (!instance_) {
    if (const Material* shared = sharedMaterial_.Get()) {
      instance_ = shared->Clone(shared->name() + " (Instance)");
    } else {
      instance_ = std::make_unique<Material>("Default-Material (Instance)");
    }
  }
  return instance_.get();
}

const Material* MeshRenderer::drawnMaterial() const {
  if (instance_) return instance_.get();
  return sharedMaterial_.Get();
}

const Mesh* MeshRenderer::mesh() const {
  MeshFilter* filter = filter_.Get();
  if (!filter) {
    filter = GetComponent<MeshFilter>();
    // Cached through a mutable field; while it yields null, each call searches again.
    filter_ = filter;
  }
  return filter ? filter->meshForDrawing() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  const Mesh* shown = mesh();
  const glm::mat4& world = transform()->localToWorldMatrix();
  // Column 3 of the matrix is the object's world position.
  if (!shown) return {Vec3(world[3]), Vec3(0.0f)};
  return shown->bounds().Transformed(world);
}

Rgba MeshRenderer::GetColor() const {
  const Material* drawn = drawnMaterial();
  return drawn ? drawn->color : Rgba::White();
}

void MeshRenderer::SetColor(const Rgba& color) { material()->color = color; }

void MeshRenderer::OnEnable() {
  system_ = RenderSystem::For(*this);
  if (system_) system_->Add(*this);
}

void MeshRenderer::OnDisable() {
  if (system_) system_->Remove(*this);
  system_ = nullptr;
}

void MeshRenderer::Describe(Fields<MeshRenderer>& fields) { fields.Field("material", &MeshRenderer::sharedMaterial_); }

}  // namespace platform
