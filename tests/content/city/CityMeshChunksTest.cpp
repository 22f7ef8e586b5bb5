// The city's meshes regrouped into chunks: nothing lost, colours carried into the vertices, every
// triangle in the chunk its centre lies in, and the marks still after the asphalt they lie on.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/city/CityMeshChunks.h"
#include "content/city/CityMeshes.h"
#include "content/city/CityPlan.h"

namespace mc {
namespace {

Vec3 CityChunksTestCentre(const MeshData& d, std::size_t t) {
  return (d.positions[d.indices[t]] + d.positions[d.indices[t + 1]] + d.positions[d.indices[t + 2]]) / 3.0f;
}

TEST(CityMeshChunksTest, KeepsEveryTriangleAndColourInTheChunkOfItsCentre) {
  const CityPlan plan = PlanCity({});
  const std::vector<CityMeshPart> parts = BuildCityMeshes(plan);
  std::size_t part_triangles = 0;
  float part_area_colour = 0.0f;  // sum over triangles of the red of the final colour, a cheap fingerprint
  for (const CityMeshPart& p : parts) {
    part_triangles += p.data.indices.size() / 3;
    for (std::size_t t = 0; t < p.data.indices.size(); t += 3) part_area_colour += p.data.colours[p.data.indices[t]].r * p.colour.r;
  }
  const float size = 2.0f * plan.settings.block_size;
  const std::vector<CityMeshChunk> chunks = ChunkCityMeshes(parts, plan, size);

  std::size_t chunk_triangles = 0;
  float chunk_area_colour = 0.0f;
  int whole = 0;
  for (const CityMeshChunk& c : chunks) {
    ASSERT_TRUE(Mesh::Validate(c.data, nullptr)) << c.name;
    chunk_triangles += c.data.indices.size() / 3;
    const bool is_whole = c.name == "CityOutskirts";
    whole += is_whole;
    for (std::size_t t = 0; t < c.data.indices.size(); t += 3) {
      chunk_area_colour += c.data.colours[c.data.indices[t]].r;
      if (is_whole) continue;
      const Vec3 centre = CityChunksTestCentre(c.data, t);
      EXPECT_TRUE(c.area.Inset(-0.01f).Contains(centre.x, centre.z)) << c.name;
    }
    if (!is_whole) {
      EXPECT_LE(c.area.Width(), size + 1e-3f);
      EXPECT_LE(c.area.Depth(), size + 1e-3f);
    }
  }
  EXPECT_EQ(whole, 1);
  EXPECT_EQ(chunk_triangles, part_triangles);
  EXPECT_NEAR(chunk_area_colour, part_area_colour, 1e-2f * part_area_colour);
}

TEST(CityMeshChunksTest, MarksComeAfterTheAsphaltInEachGroundChunk) {
  const CityPlan plan = PlanCity({});
  std::vector<CityMeshPart> parts = BuildCityMeshes(plan);
  // The asphalt's triangles are the ones lying at height 0 with the road material's colour.
  Vec4 asphalt{0.0f}, paint{0.0f};
  for (const CityMeshPart& p : parts) {
    if (p.name == "CityRoads") asphalt = p.colour;
    if (p.name == "CityRoadMarks") paint = p.colour;
  }
  ASSERT_NE(asphalt, paint);
  for (const CityMeshChunk& c : ChunkCityMeshes(parts, plan, 2.0f * plan.settings.block_size)) {
    if (c.building || c.name == "CityOutskirts") continue;
    bool seen_mark = false;
    for (std::size_t t = 0; t < c.data.indices.size(); t += 3) {
      const Vec4& colour = c.data.colours[c.data.indices[t]];
      if (colour == paint) seen_mark = true;
      if (colour == asphalt) {
        EXPECT_FALSE(seen_mark) << c.name << ": asphalt drawn over a mark";
      }
    }
  }
}

}  // namespace
}  // namespace mc
