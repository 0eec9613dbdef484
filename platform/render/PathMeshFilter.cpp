/*
 * Turns a path into a road or tube mesh and hands it to the MeshFilter on the same object. Awake
 * builds once; later changes to the path or fields show only after another Rebuild call.
 */
#include "platform/render/PathMeshFilter.h"

#include "platform/core/Log.h"
#include "platform/paths/RoadMesh.h"
#include "platform/paths/TubeMesh.h"
#include "platform/render/MeshFilter.h"

namespace platform {

void PathMeshFilter::Describe(Fields<PathMeshFilter>& f) {
  // Above excludes its bound while Range includes both, so width 0 is refused but thickness 0 is
  // accepted.
  f.Field("path", &PathMeshFilter::path)
      .Enum("shape", &PathMeshFilter::shape, {{"Road", 0}, {"Tube", 1}})
      .Field("width", &PathMeshFilter::width).Above(0).Max(10000)
      .Field("thickness", &PathMeshFilter::thickness).Range(0, 10000)
      .Field("radius", &PathMeshFilter::radius).Above(0).Max(10000)
      .Field("sides", &PathMeshFilter::sides).Range(3, 1024)
      .Field("textureRepeatLength", &PathMeshFilter::textureRepeatLength).Above(0).Max(10000);
}

void PathMeshFilter::Awake() { Rebuild(); }

void PathMeshFilter::Rebuild() {
  PathComponent* source = path ? path.Get() : GetComponent<PathComponent>();
  if (!source) {
    LogWarning("PathMeshFilter on \"" + name() + "\": no path to build along");
    return;
  }
  MeshData mesh;
  std::string error;
  if (shape == PathMeshShape::Road) {
    RoadMesh road;
    road.roadWidth = width;
    road.thickness = thickness;
    road.textureRepeatLength = textureRepeatLength;
    mesh = road.Build(source->path());
    error = road.lastError();
  } else {
    TubeMesh tube;
    tube.radius = radius;
    tube.sides = sides;
    tube.textureRepeatLength = textureRepeatLength;
    mesh = tube.Build(source->path());
    error = tube.lastError();
  }
  // Returning here leaves the MeshFilter untouched, so a mesh from an earlier build stays on show.
  if (mesh.empty()) {
    LogWarning("PathMeshFilter on \"" + name() + "\": " + (error.empty() ? std::string("the path gives no mesh") : error));
    return;
  }
  MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
  // SetMesh wraps the data in a new Mesh with a fresh id, replacing the previous one.
  filter->SetMesh(std::move(mesh));
}

}  // namespace platform
