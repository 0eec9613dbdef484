/*
 * Turns collider geometry into Bullet shapes and gives each body a shape made from its parts. A
 * changed part has to go through Build before ShapeBody, which reads the parts' shapes, serial
 * numbers and local poses. Build draws a new serial number every time, and CompoundFits compares
 * those numbers to decide whether a body's compound can be kept. Replaced shapes move into
 * retired_ and stay alive until ReleaseRetired, because Bullet holds plain pointers to them.
 */
#include "platform/physics/BulletShapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {
namespace {

bool IsIdentity(const btTransform& t) {
  const btQuaternion q = t.getRotation();
  // The origin may be off by up to 1e-6 units, since the length is compared squared. The outer
  // fabs accepts w near -1 too: q and -q are the same rotation.
  return t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(q.w()) - 1.0f) < 1e-6f;
}

}  // namespace

void BulletShapes::Build(ColliderProxy& p, const Collider& c) {
  // Moving the shape out also leaves p.shape null, which is how it stays when BuildMesh returns
  // early for an empty or flat mesh.
  if (p.shape) retired_.push_back(std::shared_ptr<const void>(std::move(p.shape)));
  p.geometry = c.Geometry(c.transform()->lossyScale());
  p.isTrigger = c.isTrigger();
  p.shapeSerial = nextShapeSerial_++;
  const ColliderGeometry& g = p.geometry;
  constexpr float kSmallest = 1e-4f;
  switch (g.kind) {
    case ColliderGeometry::Kind::Box:
      p.shape = std::make_unique<btBoxShape>(ToBullet(glm::max(g.halfExtents, Vec3(kSmallest))));
      break;
    case ColliderGeometry::Kind::Sphere:
      p.shape = std::make_unique<btSphereShape>(std::max(g.radius, kSmallest));
      break;
    case ColliderGeometry::Kind::Capsule: {
      const float radius = std::max(g.radius, kSmallest);
      // Bullet takes the length between the cap centres, not the full height: height 2 with radius
      // 0.5 gives 1, and height 0.6 with radius 0.5 is clamped to 0, a sphere.
      const float cylinder = std::max(0.0f, g.height - 2.0f * radius);
      if (g.direction == 0) p.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
      else if (g.direction == 2) p.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      else p.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
      break;
    }
    case ColliderGeometry::Kind::Mesh: BuildMesh(p, c); break;
  }
}

void BulletShapes::BuildMesh(ColliderProxy& p, const Collider& c) {
  const std::shared_ptr<const MeshData>& mesh = PhysicsWorld::MeshOf(static_cast<const MeshCollider&>(c));
  const Vec3 scale = p.geometry.scale;
  const bool flat = std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f || std::fabs(scale.z) < 1e-6f;
  if (!mesh || mesh->indices.empty() || flat) return;
  // A change of scale alone skips this block, so the costly triangle tree is built once per mesh
  // and only the thin scaled wrapper below is made anew.
  if (p.mesh != mesh || !p.meshShape) {
    retired_.push_back(std::shared_ptr<const void>(std::move(p.meshShape)));
    retired_.push_back(std::shared_ptr<const void>(std::move(p.meshArray)));
    // The old mesh data is retired along with its shape and array, as both still point into its
    // vertices and indices.
    retired_.push_back(std::move(p.mesh));
    // Bullet reads the mesh in place: three 32-bit indices a triangle, three floats a vertex.
    p.meshArray = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(mesh->TriangleCount()), reinterpret_cast<int*>(const_cast<std::uint32_t*>(mesh->indices.data())),
        static_cast<int>(3 * sizeof(std::uint32_t)), static_cast<int>(mesh->positions.size()),
        const_cast<btScalar*>(&mesh->positions.front().x), static_cast<int>(sizeof(Vec3)));
    p.meshShape = std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true, true);
    p.mesh = mesh;
  }
  p.shape = std::make_unique<btScaledBvhTriangleMeshShape>(p.meshShape.get(), ToBullet(scale));
}

void BulletShapes::ShapeBody(BodyProxy& b) {
  btRigidBody& body = *b.body;
  const bool single = b.parts.size() == 1 && IsIdentity(b.parts.front()->local);
  // The child list describes the compound, so the two go together: entries left behind would
  // precede those of the next compound and make CompoundFits fail.
  if (b.compound && (single || b.parts.empty() || !CompoundFits(b))) {
    retired_.push_back(std::shared_ptr<const void>(std::move(b.compound)));
    b.compoundChildren.clear();
  }
  if (single) {
    body.setCollisionShape(b.parts.front()->shape.get());
    b.compoundParts = false;
  } else if (!b.parts.empty()) {
    if (!b.compound) {
      // One part off the body's origin (a cube whose box sits above its pivot) needs no tree
      // of its parts' boxes: Bullet builds and allocates one for every compound that asks.
      const bool partTree = b.parts.size() > 1;
      b.compound = std::make_unique<btCompoundShape>(partTree, static_cast<int>(b.parts.size()));
      for (ColliderProxy* p : b.parts) {
        b.compound->addChildShape(p->local, p->shape.get());
        b.compoundChildren.push_back({p->shapeSerial, p->local});
      }
    }
    body.setCollisionShape(b.compound.get());
    b.compoundParts = true;
  } else {
    b.compoundParts = false;
  }
}

// The body's compound holds its parts as they are now: the same shapes at the same poses (a
// body switched on again with its colliders unchanged).
bool BulletShapes::CompoundFits(const BodyProxy& b) {
  if (b.compoundChildren.size() != b.parts.size()) return false;
  for (std::size_t i = 0; i < b.parts.size(); ++i) {
    const ColliderProxy& p = *b.parts[i];
    const BodyProxy::CompoundChild& child = b.compoundChildren[i];
    if (child.shapeSerial != p.shapeSerial || !(child.local == p.local)) return false;
  }
  return true;
}

}  // namespace platform
