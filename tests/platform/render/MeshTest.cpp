// Meshes from arrays: validation, computed normals and bounds, versions for re-upload.
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

namespace mc {
namespace {

// A 2 x 1 rectangle in the XZ plane, wound counter-clockwise seen from above.
MeshData Rectangle() {
  // For the first triangle the edges from corner 0 are (0,0,1) and (2,0,1). Their cross product is
  // (0,2,0), so a computed normal points along +Y. Reversing the index order would turn it to -Y.
  MeshData d;
  d.positions = {{0, 0, 0}, {0, 0, 1}, {2, 0, 1}, {2, 0, 0}};
  d.indices = {0, 1, 2, 0, 2, 3};
  return d;
}

TEST(Mesh, FromArraysComputesNormalsAndBounds) {
  std::string error;
  auto mesh = Mesh::FromArrays(Rectangle(), &error, "Block");
  ASSERT_TRUE(mesh) << error;
  EXPECT_EQ(mesh->Name(), "Block");
  ASSERT_EQ(mesh->Normals().size(), 4u);
  for (const Vec3& n : mesh->Normals()) {
    EXPECT_NEAR(n.y, 1.0f, 1e-6f);
  }
  EXPECT_EQ(mesh->GetBounds().Min(), Vec3(0, 0, 0));
  EXPECT_EQ(mesh->GetBounds().Max(), Vec3(2, 0, 1));
}

TEST(Mesh, GivenNormalsColoursAndUvsAreKept) {
  // This rectangle's computed normals would be +Y, so reading +Z back proves that the given ones
  // were not overwritten.
  MeshData d = Rectangle();
  d.normals.assign(4, Vec3(0, 0, 1));
  d.colours.assign(4, Vec4(1, 0, 0, 1));
  d.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  auto mesh = Mesh::FromArrays(d);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->Normals()[2], Vec3(0, 0, 1));
  EXPECT_EQ(mesh->Colours()[3], Vec4(1, 0, 0, 1));
  EXPECT_EQ(mesh->Uvs()[1], Vec2(0, 1));
}

TEST(Mesh, ArraysThatDoNotFitAreRefused) {
  struct Case {
    const char* name;
    void (*spoil)(MeshData&);
    const char* reason;
  };
  // Each case spoils one array of a good rectangle, so the reason can only come from that array.
  // Four positions allow indices 0 to 3, which makes 4 the first bad one, and dropping one of the
  // six indices leaves five.
  const Case cases[] = {
      {"short normals", [](MeshData& d) { d.normals.assign(3, Vec3(0, 1, 0)); }, "3 normals for 4 positions"},
      {"long colours", [](MeshData& d) { d.colours.assign(5, Vec4(1)); }, "5 colours"},
      {"short uvs", [](MeshData& d) { d.uvs.assign(1, Vec2(0)); }, "1 UVs"},
      {"broken triangle", [](MeshData& d) { d.indices.pop_back(); }, "not a multiple of 3"},
      {"index past the end", [](MeshData& d) { d.indices[4] = 4; }, "index 4 is past"},
  };
  for (const Case& c : cases) {
    MeshData d = Rectangle();
    c.spoil(d);
    std::string error;
    EXPECT_FALSE(Mesh::FromArrays(d, &error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(Mesh, FailedSetKeepsTheMeshAndChangesBumpTheVersion) {
  auto mesh = Mesh::FromArrays(Rectangle());
  ASSERT_TRUE(mesh);
  std::uint64_t version = mesh->Version();
  MeshData bad = Rectangle();
  // Three indices make a whole triangle, so only the 9 is wrong. Had the bad data been taken, the
  // triangle count would be 1, not 2.
  bad.indices = {0, 1, 9};
  EXPECT_FALSE(mesh->Set(bad));
  EXPECT_EQ(mesh->Version(), version);
  EXPECT_EQ(mesh->TriangleCount(), 2u);
  // The rectangle came without colours, so one call has to make an entry for each of the four
  // vertices.
  mesh->SetColour({0, 1, 0, 1});
  EXPECT_GT(mesh->Version(), version);
  EXPECT_EQ(mesh->Colours().size(), 4u);
}

TEST(Mesh, ACopyIsASeparateMeshToDevices) {
  auto mesh = Mesh::FromArrays(Rectangle());
  // A weak pointer doesn't keep the token alive, so expired() tells when the mesh that owns it has
  // gone.
  std::weak_ptr<const int> original = mesh->Life();
  {
    Mesh copy(*mesh);
    EXPECT_EQ(copy.TriangleCount(), 2u);
    std::weak_ptr<const int> copied = copy.Life();
    // Two weak pointers share an owner when neither orders before the other. The test wants that
    // to be false: a copy that shared the token would look like the same mesh, and would keep the
    // token alive after the original had gone.
    EXPECT_FALSE(copied.owner_before(original) == false && original.owner_before(copied) == false);
  }
  EXPECT_FALSE(original.expired());
  mesh.reset();
  EXPECT_TRUE(original.expired());
}

}  // namespace
}  // namespace mc
