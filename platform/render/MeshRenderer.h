#pragma once
// Draws the object's MeshFilter mesh with a material.

#include <cstddef>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/math/Bounds.h"
#include "platform/render/Colorable.h"
#include "platform/render/Material.h"

namespace platform {

class MeshFilter;
class Mesh;
class RenderSystem;

/// Draws the mesh of the object's `MeshFilter` while enabled on an active object. In data:
/// `{"type": "MeshRenderer", "material": "@materials/Red"}`.
///
/// `sharedMaterial()` is the asset, shared with every renderer that names it.
/// `material()` gives this renderer its own copy on first call ("Red (Instance)"), so a
/// colour change through it shows on this renderer only; from then on the copy is drawn.
/// Renderers are drawn instanced, batched by mesh and shader; colours are per instance, so
/// materials that differ only in colour cost no extra draw call.
///
/// `Instantiate` copies the shared material; a copy starts without an own material.
/// As a `Colorable`, animation colour keys set the colour of `material()`.
class MeshRenderer final : public Component, public Colorable {
 public:
  MeshRenderer() = default;
  ~MeshRenderer() override;

  /// The shared material (null: drawn white with the Standard shader).
  Material* sharedMaterial() const { return sharedMaterial_.Get(); }
  /// Draws `material` (an asset, not owned) and drops this renderer's own copy.
  void SetSharedMaterial(Material* material);
  /// This renderer's own copy of the shared material, made on first call (a white Standard
  /// material when there is no shared one). Owned by the renderer.
  Material* material();
  /// Same as `SetSharedMaterial` (the renderer draws `material` as it is, no copy is made).
  void SetMaterial(Material* material) { SetSharedMaterial(material); }
  /// True once `material()` made this renderer's own copy.
  bool hasMaterialInstance() const { return instance_ != nullptr; }
  /// The material drawn now: the own copy, else the shared one, else null (white Standard).
  const Material* drawnMaterial() const;

  /// World-space box around the mesh (zero box at the object's position without a mesh).
  Bounds bounds() const;
  /// The mesh of the object's MeshFilter, or null.
  const Mesh* mesh() const;

  /// Colorable: the drawn material's colour / sets `material()`'s colour.
  Rgba GetColor() const override;
  void SetColor(const Rgba& color) override;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(Fields<MeshRenderer>& fields);

 private:
  friend class RenderSystem;

  Ref<Material> sharedMaterial_;
  std::unique_ptr<Material> instance_;
  mutable Ref<MeshFilter> filter_;
  RenderSystem* system_ = nullptr;
  std::size_t renderSlot_ = static_cast<std::size_t>(-1);
};

}  // namespace platform
