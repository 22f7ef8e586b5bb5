// CityMeshBuilder: gathers coloured quads and boxes into one mesh's arrays, so a whole material's worth of
// city geometry is drawn as one mesh.
#pragma once

#include <vector>

#include "content/city/CityPlan.h"
#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace mc {

class CityMeshBuilder {
 public:
  // A flat-shaded quad with corners in order around its edge; it faces the side `outward` points to.
  void AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward, const Vec4& colour);
  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward, const Vec4& colour);
  // A horizontal rectangle at height y, facing up.
  void AddTop(const CityRect& r, float y, const Vec4& colour);
  // The four outward walls of a rectangle from y0 to y1.
  void AddSides(const CityRect& r, float y0, float y1, const Vec4& colour);
  // Walls with a dark window band on each storey (corner piers left solid), and the roof.
  void AddFacades(const CityRect& r, float y0, float y1, float storey, const Vec4& wall, const Vec4& glass,
                  const Vec4& roof);

  bool Empty() const { return data_.indices.empty(); }
  std::size_t TriangleCount() const { return data_.indices.size() / 3; }
  MeshData Take() { return std::move(data_); }

 private:
  MeshData data_;
};

}  // namespace mc
