// NavMeshSource: static geometry the navigation mesh is baked from (ground, roads, building blocks).
#pragma once

#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"

namespace mc {

// Geometry in the object's local space: a triangle list or a box. Walkable triangles become floor where
// they are flat enough, seen from either side, so winding does not matter. A box is solid: only its top is
// floor, never the ground inside it. An obstacle (walkable false, or the area "Not Walkable") is solid
// too and carves the mesh from its bottom to its top, including walkable geometry lying in that span.
// Sources are read when the mesh is baked; moving one afterwards needs a new bake.
class NavMeshSource : public Component {
 public:
  void SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);
  void SetBox(const Vec3& size, const Vec3& center = Vec3(0.0f));

  // Appends this source's triangles in world space; false when it has no geometry.
  bool AppendWorldTriangles(std::vector<float>& vertices, std::vector<int>& indices) const;
  bool IsObstacle() const { return !walkable || area == "Not Walkable"; }
  bool IsSolid() const { return is_box_ || IsObstacle(); }

  std::string area = "Walkable";
  bool walkable = true;  // false: an obstacle (building, wall); its area is then ignored

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> indices_;
  bool is_box_ = false;
};

}  // namespace mc
