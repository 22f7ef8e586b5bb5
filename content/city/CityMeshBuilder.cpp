// CityMeshBuilder: coloured quads, boxes and storeyed facades appended to one mesh's arrays.
#include "content/city/CityMeshBuilder.h"

#include <algorithm>
#include <cstdint>

namespace mc {

// Turns rectangles and corner points into flat-shaded, vertex-coloured triangles, appended to the
// arrays in data_. The rectangle and facade methods all end in AddQuad, which, like AddTriangle,
// gives each face vertices of its own, so neighbouring faces share no normal or colour. Callers
// may list corners in either winding, since an outward direction settles which side is the front.
// Indices are offset by the vertices already held, so shapes can be added in any order until the
// arrays are moved out.
void CityMeshBuilder::AddQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward,
                              const Vec4& colour) {
  Vec3 n = Cross(b - a, c - a);
  // The normal comes from a, b and c alone, so d should lie in their plane. For AddTop's corners
  // (0,0), (1,0), (1,1) in x and z the cross product is (0,-1,0), against up, so normal and index
  // order both reverse and stay in agreement.
  const bool flip = Dot(n, outward) < 0.0f;
  n = Normalized(flip ? -n : n);
  // Must be read before the corners are pushed, as it is the index the first of them will get.
  const auto base = static_cast<std::uint32_t>(data_.positions.size());
  for (const Vec3& p : {a, b, c, d}) {
    data_.positions.push_back(p);
    data_.normals.push_back(n);
    data_.colours.push_back(colour);
  }
  if (flip)
    data_.indices.insert(data_.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  else
    data_.indices.insert(data_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void CityMeshBuilder::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward,
                                  const Vec4& colour) {
  Vec3 n = Cross(b - a, c - a);
  const bool flip = Dot(n, outward) < 0.0f;
  n = Normalized(flip ? -n : n);
  const auto base = static_cast<std::uint32_t>(data_.positions.size());
  for (const Vec3& p : {a, b, c}) {
    data_.positions.push_back(p);
    data_.normals.push_back(n);
    data_.colours.push_back(colour);
  }
  if (flip)
    data_.indices.insert(data_.indices.end(), {base, base + 2, base + 1});
  else
    data_.indices.insert(data_.indices.end(), {base, base + 1, base + 2});
}

void CityMeshBuilder::AddTop(const CityRect& r, float y, const Vec4& colour) {
  AddQuad({r.x0, y, r.z0}, {r.x1, y, r.z0}, {r.x1, y, r.z1}, {r.x0, y, r.z1}, axis::Up, colour);
}

void CityMeshBuilder::AddSides(const CityRect& r, float y0, float y1, const Vec4& colour) {
  AddQuad({r.x0, y0, r.z0}, {r.x1, y0, r.z0}, {r.x1, y1, r.z0}, {r.x0, y1, r.z0}, -axis::Forward, colour);
  AddQuad({r.x0, y0, r.z1}, {r.x1, y0, r.z1}, {r.x1, y1, r.z1}, {r.x0, y1, r.z1}, axis::Forward, colour);
  AddQuad({r.x0, y0, r.z0}, {r.x0, y0, r.z1}, {r.x0, y1, r.z1}, {r.x0, y1, r.z0}, -axis::Right, colour);
  AddQuad({r.x1, y0, r.z0}, {r.x1, y0, r.z1}, {r.x1, y1, r.z1}, {r.x1, y1, r.z0}, axis::Right, colour);
}

void CityMeshBuilder::AddFacades(const CityRect& r, float y0, float y1, float storey, const Vec4& wall,
                                 const Vec4& glass, const Vec4& roof) {
  struct Face {
    Vec3 from, to, out;  // the bottom edge, left to right seen from outside
  };
  const Face faces[] = {
      {{r.x1, 0, r.z0}, {r.x0, 0, r.z0}, -axis::Forward},
      {{r.x0, 0, r.z1}, {r.x1, 0, r.z1}, axis::Forward},
      {{r.x0, 0, r.z0}, {r.x0, 0, r.z1}, -axis::Right},
      {{r.x1, 0, r.z1}, {r.x1, 0, r.z0}, axis::Right},
  };
  // t0 and t1 are fractions along the bottom edge; lo and hi replace its height of 0.
  auto band = [&](const Face& f, float t0, float t1, float lo, float hi, const Vec4& colour) {
    const Vec3 a = glm::mix(f.from, f.to, t0), b = glm::mix(f.from, f.to, t1);
    AddQuad({a.x, lo, a.z}, {b.x, lo, b.z}, {b.x, hi, b.z}, {a.x, hi, a.z}, f.out, colour);
  };
  for (const Face& f : faces) {
    const float width = Distance(f.from, f.to);
    // A face 10 wide gets piers of 0.8, or 0.08 of it; one 20 wide is capped at 1, or 0.05. Faces
    // up to 4 wide get none, which also keeps a zero width out of the division.
    const float pier = width > 4.0f ? std::min(1.0f, width * 0.08f) / width : 0.0f;  // as a fraction of the face
    float y = y0;
    for (int k = 0;; ++k) {
      const float floor = y0 + storey * static_cast<float>(k);
      // The ground floor has tall shop windows; upper storeys a band at desk height.
      const float lo = floor + (k == 0 ? 0.5f : 1.0f), hi = floor + (k == 0 ? 2.9f : 2.6f);
      // With y0 = 0, y1 = 10 and storey = 3, windows span 0.5-2.9, 4-5.6 and 7-8.6; the next would
      // end at 11.6, above 9.6. The loop ends only because hi grows, so storey must be positive,
      // and at least 1.9 to keep each wall strip from running downward.
      if (hi > y1 - 0.4f) break;
      band(f, 0.0f, 1.0f, y, lo, wall);
      if (pier > 0.0f) {
        band(f, 0.0f, pier, lo, hi, wall);
        band(f, 1.0f - pier, 1.0f, lo, hi, wall);
      }
      band(f, pier, 1.0f - pier, lo, hi, glass);
      y = hi;
    }
    // Closes the wall above the last window, or the whole height if no storey fitted and y is
    // still y0.
    band(f, 0.0f, 1.0f, y, y1, wall);
  }
  AddTop(r, y1, roof);
}

}  // namespace mc
