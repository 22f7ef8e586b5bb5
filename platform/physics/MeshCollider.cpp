// MeshCollider: a new triangle list rebuilds the shape.
#include "platform/physics/MeshCollider.h"

namespace mc {

MeshCollider::MeshCollider(std::vector<Vec3> vertices, std::vector<int> indices) : Collider(ColliderShape::Mesh) {
  SetMesh(std::move(vertices), std::move(indices));
}

// Null is accepted: BuildShape then yields no shape. The mesh is stored before ShapeChanged, so a
// rebuild sees the new one.
void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
  auto mesh = std::make_shared<TriangleMesh>();
  mesh->vertices = std::move(vertices);
  mesh->indices = std::move(indices);
  // The conversion to a pointer to const selects the shared overload, which stores the mesh and
  // requests the rebuild.
  SetMesh(std::shared_ptr<const TriangleMesh>(std::move(mesh)));
}

}  // namespace mc
