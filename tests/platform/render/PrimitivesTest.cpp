// Built-in shapes: vertex and triangle counts, bounds, unit normals, and triangles wound outwards
// (closed shapes enclose a positive volume close to the true one).
#include "platform/render/Primitives.h"

#include <gtest/gtest.h>

#include <functional>

namespace mc {
namespace {

// One shape and what its mesh must measure. The size is the full extent along each axis, and a
// volume of 0 skips the checks that only make sense for a closed surface.
struct ShapeCase {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  std::size_t vertices;
  std::size_t triangles;
  Vec3 size;
  float volume;  // 0 for open shapes
};

class PrimitivesTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitivesTest, CountsBoundsNormalsAndWinding) {
  const ShapeCase& c = GetParam();
  std::shared_ptr<Mesh> mesh = c.make();
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->VertexCount(), c.vertices);
  EXPECT_EQ(mesh->TriangleCount(), c.triangles);
  EXPECT_EQ(mesh->Normals().size(), mesh->VertexCount());
  EXPECT_EQ(mesh->Uvs().size(), mesh->VertexCount());
  Vec3 size = mesh->GetBounds().Size();
  EXPECT_NEAR(size.x, c.size.x, 1e-4f);
  EXPECT_NEAR(size.y, c.size.y, 1e-4f);
  EXPECT_NEAR(size.z, c.size.z, 1e-4f);
  // Shapes are centred on the origin. The outward check at the end relies on this, since it takes
  // a vertex's position as its direction from the middle.
  EXPECT_NEAR(Length(mesh->GetBounds().center), 0.0f, 1e-4f);

  const auto& p = mesh->Positions();
  const auto& n = mesh->Normals();
  for (const Vec3& normal : n) EXPECT_NEAR(Length(normal), 1.0f, 1e-4f);
  // Sums the signed volumes of the tetrahedra between the origin and each triangle. In a unit box
  // each of the 12 triangles has area 0.5 and lies 0.5 from the origin, giving 0.5 x 0.5 / 3 =
  // 1/12, so the sum is 1. Triangles wound inwards count as negative, so a flipped one lowers the
  // sum.
  float volume = 0.0f;
  const auto& idx = mesh->Indices();
  for (std::size_t t = 0; t < idx.size(); t += 3) {
    Vec3 a = p[idx[t]], b = p[idx[t + 1]], cc = p[idx[t + 2]];
    // The length of this cross product is twice the triangle's area, so it is 0 when two corners
    // coincide, as they would in a sliver left at a pole.
    Vec3 face = Cross(b - a, cc - a);
    ASSERT_GT(Length(face), 0.0f) << "degenerate triangle " << t / 3;
    // Counter-clockwise about the normals of its corners.
    EXPECT_GT(Dot(face, n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]]), 0.0f) << "triangle " << t / 3;
    volume += Dot(a, Cross(b, cc)) / 6.0f;
  }
  if (c.volume > 0.0f) {
    // Flat facets cut inside the curved surface, so round shapes fall a little short of the exact
    // volume; hence the 3 percent.
    EXPECT_NEAR(volume, c.volume, c.volume * 0.03f);
    // Closed shapes around their origin: normals point away from the middle.
    for (std::size_t i = 0; i < p.size(); ++i) EXPECT_GT(Dot(n[i], p[i]), 0.0f) << "vertex " << i;
  }
}

// Counts are written as the sums they come from. A box has 4 corners on each of 6 faces, 24 in
// all, so that each face has its own normals. A sphere of 24 segments and 16 rings has 17 rows of
// 25 vertices, the first column being repeated to close the seam, and 2 x 24 x 16 - 2 x 24 = 720
// triangles. Each cylinder cap adds a centre to its 25 rim vertices. A capsule's height includes
// its round ends: 2 high with radius 0.5 leaves a straight part of 1.
INSTANTIATE_TEST_SUITE_P(Shapes, PrimitivesTest,
                         ::testing::Values(ShapeCase{"Box", [] { return MakeBox(); }, 24, 12, {1, 1, 1}, 1.0f},
                                           ShapeCase{"WideBox",
                                                     [] {
                                                       // Three different sides, so that swapped axes show
                                                       // up in the size; the volume alone, 2 x 3 x 4 = 24,
                                                       // would not reveal them.
                                                       return MakeBox({2, 3, 4});
                                                     },
                                                     24,
                                                     12,
                                                     {2, 3, 4},
                                                     24.0f},
                                           // Rings x segments, less the slivers at the poles.
                                           ShapeCase{"Sphere",
                                                     [] { return MakeSphere(0.5f, 24, 16); },
                                                     17 * 25,
                                                     2 * 24 * 16 - 2 * 24,
                                                     {1, 1, 1},
                                                     4.0f / 3.0f * kPi * 0.125f},
                                           ShapeCase{"Capsule",
                                                     [] { return MakeCapsule(0.5f, 2.0f, 24, 8); },
                                                     18 * 25,
                                                     17 * 48 - 2 * 24,
                                                     {1, 2, 1},
                                                     kPi * 0.25f + 4.0f / 3.0f * kPi * 0.125f},
                                           ShapeCase{"Cylinder",
                                                     [] { return MakeCylinder(0.5f, 2.0f, 24); },
                                                     2 * 25 + 2 * 26,
                                                     48 + 2 * 24,
                                                     {1, 2, 1},
                                                     kPi * 0.25f * 2.0f},
                                           // The coarser defaults still close up and stay near the true volume.
                                           ShapeCase{"DefaultSphere",
                                                     [] { return MakeSphere(); },
                                                     13 * 17,
                                                     2 * 16 * 12 - 2 * 16,
                                                     {1, 1, 1},
                                                     4.0f / 3.0f * kPi * 0.125f * 0.95f},
                                           ShapeCase{"DefaultCapsule",
                                                     [] { return MakeCapsule(); },
                                                     10 * 17,
                                                     9 * 32 - 2 * 16,
                                                     {1, 2, 1},
                                                     (kPi * 0.25f + 4.0f / 3.0f * kPi * 0.125f) * 0.96f},
                                           ShapeCase{
                                               "Plane", [] { return MakePlane(); }, 11 * 11, 200, {10, 0, 10}, 0.0f},
                                           ShapeCase{"Quad", [] { return MakeQuad(2, 3); }, 4, 2, {2, 3, 0}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Primitives, OpenShapesFaceTheirSide) {
  // Sides of 4 and 3 segments differ from the defaults tested above, so the normals are also
  // checked on another grid.
  auto plane = MakePlane(4, 4, 3);
  for (const Vec3& n : plane->Normals()) EXPECT_EQ(n, axis::Up);
  auto quad = MakeQuad();
  // The quad faces -Z and not +Z, so it is seen by a viewer who looks along Forward.
  for (const Vec3& n : quad->Normals()) EXPECT_EQ(n, -axis::Forward);
}

TEST(Primitives, ShortCapsuleBecomesASphereOfItsRadius) {
  // The height of 0.5 is less than the two round ends need, 2 x 1.0. The radius wins and the
  // height grows to 2, so there is no straight part of negative length.
  Vec3 size = MakeCapsule(1.0f, 0.5f)->GetBounds().Size();
  EXPECT_NEAR(size.y, 2.0f, 1e-4f);
  EXPECT_NEAR(size.x, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace mc
