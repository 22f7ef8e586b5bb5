// Shape generators. Triangles are oriented from the normals, so every shape winds the same way.
#include "platform/render/Primitives.h"

#include <cmath>

namespace mc {

namespace {

// Generates the vertices and indices of simple shapes and turns them into meshes. Each generator
// fills a local Builder: vertices go in first and get consecutive indices, triangles then refer to
// those, and Finish hands the arrays over. Round sides go through Lathe, which sweeps a profile
// around Y. Callers need not care about winding, since Triangle settles it from the normals, which
// must therefore point outwards.
class Builder {
 public:
  std::uint32_t Vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
    d_.positions.push_back(p);
    d_.normals.push_back(glm::normalize(n));
    d_.uvs.push_back(uv);
    return static_cast<std::uint32_t>(d_.positions.size() - 1);
  }
  // Adds the triangle facing the way its corners' normals point; a triangle without area is left out
  // (the poles of a sphere give such slivers).
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& p = d_.positions;
    // The cross product is twice the triangle's area long, so the limit below drops areas under
    // about 5e-8, whatever the shape's size.
    Vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
    if (glm::dot(face, face) < 1e-14f) return;
    Vec3 n = d_.normals[a] + d_.normals[b] + d_.normals[c];
    // Only the sign matters, so the summed normals need no averaging.
    if (glm::dot(face, n) < 0.0f) std::swap(b, c);
    d_.indices.insert(d_.indices.end(), {a, b, c});
  }
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // Corners must run around the edge in either direction; the split is along a-c, and each half
    // is oriented or dropped by itself.
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  std::shared_ptr<Mesh> Finish(const char* name) {
    d_.colours.assign(d_.positions.size(), Vec4(1.0f));
    // Moves the arrays out, so this has to be the last call on a builder.
    return Mesh::FromArrays(std::move(d_), nullptr, name);
  }

 private:
  MeshData d_;
};

// Rings of vertices around Y, one ring per (height, radius) pair, joined band by band.
void Lathe(Builder& b, const std::vector<Vec3>& profile, const std::vector<Vec3>& normals, int segments) {
  const int rings = static_cast<int>(profile.size());
  std::vector<std::uint32_t> first(rings);
  for (int i = 0; i < rings; ++i) {
    first[i] = 0;
    // The last vertex repeats the first one's position with u = 1 instead of 0, so the texture
    // does not run backwards across the seam; 16 segments give 17 vertices a ring.
    for (int j = 0; j <= segments; ++j) {
      float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
      float c = std::cos(phi), s = std::sin(phi);
      // profile.x is the radius, profile.y the height; normals likewise.
      Vec3 p{profile[i].x * c, profile[i].y, profile[i].x * s};
      Vec3 n{normals[i].x * c, normals[i].y, normals[i].x * s};
      // The profile's z carries the texture's v.
      std::uint32_t v = b.Vertex(p, n, {static_cast<float>(j) / segments, profile[i].z});
      if (j == 0) first[i] = v;
    }
  }
  for (int i = 0; i + 1 < rings; ++i)
    for (int j = 0; j < segments; ++j) {
      std::uint32_t a = first[i] + j, c = first[i + 1] + j;
      b.Quad(a, a + 1, c + 1, c);
    }
}

}  // namespace

std::shared_ptr<Mesh> MakeBox(const Vec3& size) {
  Builder b;
  Vec3 h = size * 0.5f;
  const Vec3 normals[6] = {axis::Right, -axis::Right, axis::Up, -axis::Up, axis::Forward, -axis::Forward};
  for (const Vec3& n : normals) {
    // Two axes across the face.
    Vec3 u = std::fabs(n.y) > 0.5f ? axis::Right : axis::Up;
    Vec3 v = glm::cross(n, u);
    std::uint32_t first = 0;
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int k = 0; k < 4; ++k) {
      // In units of half the size: for size (2, 4, 6), the corner (1, -1, 1) lands at (1, -2, 3).
      // Faces share no vertices, which keeps the edges hard.
      Vec3 p = (n + u * corners[k].x + v * corners[k].y) * h;
      std::uint32_t idx = b.Vertex(p, n, {(corners[k].x + 1) * 0.5f, (corners[k].y + 1) * 0.5f});
      if (k == 0) first = idx;
    }
    b.Quad(first, first + 1, first + 2, first + 3);
  }
  return b.Finish("Box");
}

std::shared_ptr<Mesh> MakeSphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<Vec3> profile, normals;
  for (int i = 0; i <= rings; ++i) {
    // Runs from the top pole (0, v = 1) to the bottom one (pi, v = 0).
    float theta = kPi * static_cast<float>(i) / static_cast<float>(rings);
    float v = 1.0f - static_cast<float>(i) / rings;
    profile.push_back({radius * std::sin(theta), radius * std::cos(theta), v});
    normals.push_back({std::sin(theta), std::cos(theta), 0.0f});
  }
  Builder b;
  Lathe(b, profile, normals, segments);
  return b.Finish("Sphere");
}

std::shared_ptr<Mesh> MakeCapsule(float radius, float height, int segments, int cap_rings) {
  segments = std::max(segments, 3);
  cap_rings = std::max(cap_rings, 1);
  // The defaults, radius 0.5 and height 2, give half = 0.5 and total = 2.
  float half = std::max(height * 0.5f - radius, 0.0f);  // half the straight part
  float total = 2.0f * (half + radius);
  std::vector<Vec3> profile, normals;
  auto add = [&](float theta, float centre_y) {
    float y = radius * std::cos(theta) + centre_y;
    // v follows the height, not the angle, so the texture is spread evenly from bottom to top.
    profile.push_back({radius * std::sin(theta), y, (y + half + radius) / total});
    normals.push_back({std::sin(theta), std::cos(theta), 0.0f});
  };
  for (int i = 0; i <= cap_rings; ++i) add(0.5f * kPi * static_cast<float>(i) / cap_rings, half);
  // The equator is added a second time, lower down; the band between the two copies is the
  // straight side, and has no area when half is 0.
  for (int i = 0; i <= cap_rings; ++i) add(0.5f * kPi * (1.0f + static_cast<float>(i) / cap_rings), -half);
  Builder b;
  Lathe(b, profile, normals, segments);
  return b.Finish("Capsule");
}

std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  float h = height * 0.5f;
  Builder b;
  Lathe(b, {{radius, h, 1.0f}, {radius, -h, 0.0f}}, {{1, 0, 0}, {1, 0, 0}}, segments);
  for (float side : {1.0f, -1.0f}) {
    Vec3 n{0.0f, side, 0.0f};
    // The caps need vertices of their own because their normals differ from the side's.
    std::uint32_t centre = b.Vertex({0.0f, side * h, 0.0f}, n, {0.5f, 0.5f});
    for (int j = 0; j <= segments; ++j) {
      float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
      b.Vertex({radius * std::cos(phi), side * h, radius * std::sin(phi)}, n,
               {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
    }
    // Rim vertices follow the centre directly, so with 16 segments the last triangle uses centre +
    // 16 and centre + 17.
    for (int j = 0; j < segments; ++j) b.Triangle(centre, centre + 1 + j, centre + 2 + j);
  }
  return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> MakePlane(float width, float depth, int subdivisions) {
  // At least one cell, as n divides below.
  subdivisions = std::max(subdivisions, 1);
  Builder b;
  const int n = subdivisions;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      float u = static_cast<float>(j) / n, v = static_cast<float>(i) / n;
      b.Vertex({(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, axis::Up, {u, v});
    }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // Rows are n + 1 vertices long: with n = 10, cell i = 1, j = 2 has a = 13 and c = 24.
      std::uint32_t a = static_cast<std::uint32_t>(i * (n + 1) + j);
      std::uint32_t c = a + static_cast<std::uint32_t>(n + 1);
      b.Quad(a, a + 1, c + 1, c);
    }
  return b.Finish("Plane");
}

std::shared_ptr<Mesh> MakeQuad(float width, float height) {
  Builder b;
  Vec3 n = -axis::Forward;
  float w = width * 0.5f, h = height * 0.5f;
  std::uint32_t a = b.Vertex({-w, -h, 0}, n, {0, 0});
  b.Vertex({w, -h, 0}, n, {1, 0});
  b.Vertex({w, h, 0}, n, {1, 1});
  b.Vertex({-w, h, 0}, n, {0, 1});
  // These corners run counter-clockwise seen from +Z, against the normal, so Triangle swaps two in
  // each half.
  b.Quad(a, a + 1, a + 2, a + 3);
  return b.Finish("Quad");
}

// Builds a new mesh on each call; RenderSystem::SharedMesh keeps one per type for reuse.
std::shared_ptr<Mesh> MakePrimitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box:
      return MakeBox();
    case PrimitiveType::Sphere:
      return MakeSphere();
    case PrimitiveType::Capsule:
      return MakeCapsule();
    case PrimitiveType::Cylinder:
      return MakeCylinder();
    case PrimitiveType::Plane:
      return MakePlane();
    case PrimitiveType::Quad:
      return MakeQuad();
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return MakeBox();
}

}  // namespace mc
