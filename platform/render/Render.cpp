/*
 * Ties the rendering types to the names that data uses for them, Material as an asset and the
 * others as components. The names are plain strings, independent of the C++ class names, so
 * changing one breaks data that still writes the old name.
 */
#include "platform/render/Render.h"

#include "platform/core/Registry.h"
#include "platform/render/Animator.h"
#include "platform/render/BackgroundTint.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PathMeshFilter.h"
#include "platform/render/TrailRenderer.h"

namespace platform {

void RegisterRender(Registry& registry) {
  // The second string is the asset folder, the part before the slash in a reference such as
  // "@materials/Spark".
  registry.AddAsset<Material>("Material", "materials");
  registry.Add<MeshFilter>("MeshFilter");
  registry.Add<MeshRenderer>("MeshRenderer");
  registry.Add<Camera>("Camera");
  registry.Add<Light>("Light");
  registry.Add<TrailRenderer>("TrailRenderer");
  registry.Add<ParticleSystem>("ParticleSystem");
  registry.Add<Animator>("Animator");
  registry.Add<BlobShadow>("BlobShadow");
  registry.Add<PathMeshFilter>("PathMeshFilter");
  registry.Add<Environment>("Environment");
  registry.Add<BackgroundTint>("BackgroundTint");
}

}  // namespace platform
