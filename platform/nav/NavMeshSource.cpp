// NavMeshSource: static geometry the navigation mesh is baked from.
#include "platform/nav/NavMeshSource.h"

#include "platform/runtime/Transform.h"

namespace mc {

// Holds triangles in local space, either given as a list or generated as a box, and converts them
// to world space when a bake asks. Each setter replaces the earlier geometry and records whether
// it is a box, which decides if the source counts as solid. Leftover indices that form no full
// triangle are dropped.
void NavMeshSource::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  indices_.resize(indices_.size() / 3 * 3);
  is_box_ = false;
}

void NavMeshSource::SetBox(const Vec3& size, const Vec3& center) {
  Vec3 h = size * 0.5f;
  vertices_.clear();
  // The bits of i pick the side on x, y and z: corner 5 is +x, -y, +z. The index table below
  // depends on this numbering.
  for (int i = 0; i < 8; ++i)
    vertices_.push_back(center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
  // Two triangles per face: -x, +x, -y, +y, -z, +z.
  indices_ = {0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5, 0, 1, 5, 0, 5, 4,
              2, 6, 7, 2, 7, 3, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};
  is_box_ = true;
}

bool NavMeshSource::AppendWorldTriangles(std::vector<float>& vertices, std::vector<int>& indices) const {
  if (vertices_.empty() || indices_.empty()) return false;
  // Must be read before appending, since it shifts local indices past the vertices of earlier
  // sources.
  const int base = static_cast<int>(vertices.size() / 3);
  const int count = static_cast<int>(vertices_.size());
  const Mat4 to_world = GetTransform().LocalToWorld();
  for (const Vec3& v : vertices_) {
    Vec4 w = to_world * Vec4(v, 1.0f);
    vertices.insert(vertices.end(), {w.x, w.y, w.z});
  }
  bool any = false;
  for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
    int a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;  // bad content index
    indices.insert(indices.end(), {base + a, base + b, base + c});
    any = true;
  }
  return any;
}

}  // namespace mc
