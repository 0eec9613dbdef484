#pragma once
// Registration of the rendering facility's types.

namespace platform {

class Registry;

/// Registers Material (asset type, folder "materials"), MeshFilter, MeshRenderer, Camera,
/// Light, TrailRenderer, ParticleSystem, Animator and BlobShadow under their class names.
void RegisterRender(Registry& registry);

}  // namespace platform
