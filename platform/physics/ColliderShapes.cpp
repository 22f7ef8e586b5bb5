// Bullet shapes for box, sphere, capsule and mesh volumes, scaled by their object's world scale.
#include "platform/physics/ColliderShapes.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/GameObject.h"

namespace mc::physics_detail {
namespace {

// The mesh case passes a btScalar pointer with a stride of sizeof(Vec3), so a double-precision
// Bullet build must stop here rather than misread vertices.
static_assert(sizeof(Vec3) == 3 * sizeof(btScalar), "mesh vertices are handed to Bullet in place");

// Lower bound for box half extents and for sphere and capsule radii, so a zero size or scale still
// gives a shape with volume.
constexpr float kMinExtent = 0.001f;
constexpr float kDefaultMargin = 0.04f;

// Bullet's margin rounds convex corners; thin shapes get a thinner one so they keep their size.
void FitMargin(btCollisionShape& shape, float smallest_half_extent) {
  // A half extent of 0.05 gets a margin of 0.01; from 0.2 upwards the default 0.04 applies.
  shape.setMargin(std::min(kDefaultMargin, 0.2f * smallest_half_extent));
}

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

// Compares axis by axis with the sign kept, so a mirrored scale of -1 differs from 1.
bool SameScale(const Vec3& a, const Vec3& b) { return glm::all(glm::lessThan(glm::abs(a - b), Vec3(1e-5f))); }

ShapeBundle BuildShape(const Collider& collider, const Vec3& scale) {
  ShapeBundle bundle;
  const Vec3 abs_scale = glm::abs(scale);
  switch (collider.Shape()) {
    case ColliderShape::Box: {
      const auto& box = static_cast<const BoxCollider&>(collider);
      // Size is the full edge length and Bullet takes half of it: size 2 at scale 3 gives a half
      // extent of 3.
      Vec3 half = glm::max(glm::abs(box.Size()) * abs_scale * 0.5f, Vec3(kMinExtent));
      auto shape = std::make_unique<btBoxShape>(ToBt(half));
      FitMargin(*shape, std::min({half.x, half.y, half.z}));
      bundle.shape = std::move(shape);
      break;
    }
    case ColliderShape::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      // A Bullet sphere cannot become an ellipsoid, so the largest axis wins: radius 0.5 at scale
      // (1, 2, 3) gives 1.5.
      float s = std::max({abs_scale.x, abs_scale.y, abs_scale.z});
      bundle.shape = std::make_unique<btSphereShape>(std::max(std::fabs(sphere.Radius()) * s, kMinExtent));
      break;
    }
    case ColliderShape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(collider);
      const int axis = static_cast<int>(capsule.Axis());
      const float along = abs_scale[axis];
      // The modulo picks the two axes other than the capsule's own: for axis 1 these are 2 and 0.
      const float across = MaxAbs(abs_scale[(axis + 1) % 3], abs_scale[(axis + 2) % 3]);
      const float radius = std::max(std::fabs(capsule.Radius()) * across, kMinExtent);
      // Height includes both caps, while Bullet wants only the part between them: height 2 with
      // radius 0.5 leaves 1. A height below the diameter leaves 0, a plain sphere.
      const float straight = std::max(std::fabs(capsule.Height()) * along - 2.0f * radius, 0.0f);
      if (axis == 0)
        bundle.shape = std::make_unique<btCapsuleShapeX>(radius, straight);
      else if (axis == 2)
        bundle.shape = std::make_unique<btCapsuleShapeZ>(radius, straight);
      else
        bundle.shape = std::make_unique<btCapsuleShape>(radius, straight);
      break;
    }
    case ColliderShape::Mesh: {
      const auto& mesh_collider = static_cast<const MeshCollider&>(collider);
      const auto& mesh = mesh_collider.Mesh();
      // Leaving here keeps bundle.shape null, which callers must expect for a missing or empty
      // mesh.
      if (!mesh || mesh->indices.size() < 3 || mesh->vertices.empty()) break;
      // Integer division drops an incomplete last triangle (7 indices give 2), though the range
      // check below still covers the leftover indices.
      const int triangles = static_cast<int>(mesh->indices.size() / 3);
      const int vertex_count = static_cast<int>(mesh->vertices.size());
      for (int index : mesh->indices)
        if (index < 0 || index >= vertex_count) return bundle;  // the caller reports the bad mesh
      bundle.mesh = mesh;
      // Bullet reads the triangles in place; the bundle keeps the mesh alive as long as the shape.
      bundle.mesh_array = std::make_unique<btTriangleIndexVertexArray>(
          triangles, const_cast<int*>(mesh->indices.data()), static_cast<int>(3 * sizeof(int)), vertex_count,
          const_cast<btScalar*>(&mesh->vertices[0].x), static_cast<int>(sizeof(Vec3)));
      const bool unit = SameScale(scale, Vec3(1.0f));
      auto shape = std::make_unique<btBvhTriangleMeshShape>(bundle.mesh_array.get(), true, unit);
      // The scale is held by this bundle's own vertex array, not written to the vertices, so
      // volumes sharing a mesh can differ in scale. It keeps its sign, unlike the other shapes'
      // scale.
      if (!unit) shape->setLocalScaling(ToBt(scale));
      bundle.shape = std::move(shape);
      break;
    }
  }
  return bundle;
}

btTransform ShapePose(const Collider& collider) { return ShapePose(collider, collider.GetTransform()); }

btTransform ShapePose(const Collider& collider, const Transform& t) {
  const Quat rotation = t.Rotation();
  Vec3 position = t.Position();
  // The centre is scaled before it is rotated: (1, 0, 0) at scale 2, turned 90 degrees about Z,
  // moves the pose by (0, 2, 0).
  if (collider.Shape() != ColliderShape::Mesh && collider.Center() != Vec3(0.0f))
    position += rotation * (collider.Center() * t.LossyScale());
  return ToBt(position, rotation);
}

// Leaves out the single-volume offset; BodyState::SimPose applies that to get the simulated pose.
btTransform BodyPose(const RigidBody& body) {
  const Transform& t = body.GetTransform();
  return ToBt(t.Position(), t.Rotation());
}

}  // namespace mc::physics_detail
