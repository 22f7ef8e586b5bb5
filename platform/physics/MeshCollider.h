// MeshCollider: static level geometry from a triangle list in the object's local space. A mesh never moves
// with a body; placed under one it stays static (and says so in the log).
#pragma once

#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace mc {

struct TriangleMesh {
  std::vector<Vec3> vertices;
  std::vector<int> indices;  // three per triangle
};

class MeshCollider : public Collider {
 public:
  MeshCollider() : Collider(ColliderShape::Mesh) {}
  MeshCollider(std::vector<Vec3> vertices, std::vector<int> indices);

  // Meshes are shared, so one city block mesh can back many volumes.
  const std::shared_ptr<const TriangleMesh>& Mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<const TriangleMesh> mesh);
  void SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);
  int TriangleCount() const { return mesh_ ? static_cast<int>(mesh_->indices.size() / 3) : 0; }

 private:
  std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace mc
