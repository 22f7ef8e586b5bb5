// CityMeshChunks: triangles sorted into chunks by their centres, vertices copied once per chunk.
#include "content/city/CityMeshChunks.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace mc {

namespace {

// Splits city mesh parts into a grid of chunks over the plan's extent, with ground and buildings
// kept apart. A part with a vertex failing the extent test stays whole and comes first in the
// result; the triangles of the others go to the cell under their centre. Chunk data gathers across
// parts, while remap holds for one part at a time. Part colours are multiplied into the vertices,
// so differently coloured parts can share a mesh.
struct CityChunkBuilder {
  MeshData data;
  std::vector<std::int64_t> remap;  // per vertex of the part being copied: its index here, or -1
};

}  // namespace

std::vector<CityMeshChunk> ChunkCityMeshes(std::vector<CityMeshPart> parts, const CityPlan& plan, float chunk_size) {
  const CityRect& e = plan.extent;
  const float size = std::max(chunk_size, 1.0f);
  // The small slack stops a rounding excess from adding a sliver column: 200.05 / 100 gives 2
  // cells, not 3.
  const int nx = std::max(1, static_cast<int>(std::ceil(e.Width() / size - 1e-3f)));
  const int nz = std::max(1, static_cast<int>(std::ceil(e.Depth() / size - 1e-3f)));
  // [ground chunks..., building chunks...]
  std::vector<CityChunkBuilder> chunks(static_cast<std::size_t>(nx * nz * 2));
  std::vector<CityMeshChunk> whole;

  for (CityMeshPart& part : parts) {
    const MeshData& d = part.data;
    const bool has_normals = d.normals.size() == d.positions.size();
    const bool has_colours = d.colours.size() == d.positions.size();
    const bool has_uvs = d.uvs.size() == d.positions.size();
    bool inside = true;
    for (const Vec3& p : d.positions)
      if (!e.Inset(-1.0f).Contains(p.x, p.z)) {
        inside = false;
        break;
      }
    if (!inside) {
      // Colour into the vertices, as for the chunks.
      CityMeshChunk c{part.name, part.building, e, std::move(part.data)};
      if (c.data.colours.size() != c.data.positions.size()) c.data.colours.assign(c.data.positions.size(), Vec4(1.0f));
      for (Vec4& colour : c.data.colours) colour *= part.colour;
      whole.push_back(std::move(c));
      continue;
    }
    // Vertex numbers restart in each part, so a stale entry would tie a triangle to another part's
    // vertex.
    for (CityChunkBuilder& c : chunks) c.remap.assign(d.positions.size(), -1);
    for (std::size_t t = 0; t + 2 < d.indices.size(); t += 3) {
      const Vec3 centre = (d.positions[d.indices[t]] + d.positions[d.indices[t + 1]] + d.positions[d.indices[t + 2]]) /
                          3.0f;
      // Clamping keeps centres on or just past the border in the edge cells. With x0 = -200 and
      // size 100, a centre at -50 gives 1.5, so column 1.
      const int cx = std::clamp(static_cast<int>((centre.x - e.x0) / size), 0, nx - 1);
      const int cz = std::clamp(static_cast<int>((centre.z - e.z0) / size), 0, nz - 1);
      // With nx = 4 and nz = 3, a building triangle in column 1, row 2 goes to 12 + 8 + 1 = 21.
      CityChunkBuilder& c = chunks[static_cast<std::size_t>((part.building ? nx * nz : 0) + cz * nx + cx)];
      for (std::size_t k = 0; k < 3; ++k) {
        const std::uint32_t v = d.indices[t + k];
        // A vertex shared by triangles in two cells is copied once into each.
        if (c.remap[v] < 0) {
          c.remap[v] = static_cast<std::int64_t>(c.data.positions.size());
          c.data.positions.push_back(d.positions[v]);
          // Colours and uvs get defaults to stay in step with positions, but normals are left
          // short, which later drops them for the whole chunk.
          if (has_normals) c.data.normals.push_back(d.normals[v]);
          c.data.colours.push_back((has_colours ? d.colours[v] : Vec4(1.0f)) * part.colour);
          c.data.uvs.push_back(has_uvs ? d.uvs[v] : Vec2(0.0f));
        }
        c.data.indices.push_back(static_cast<std::uint32_t>(c.remap[v]));
      }
    }
  }

  std::vector<CityMeshChunk> out = std::move(whole);
  for (int group = 0; group < 2; ++group)
    for (int cz = 0; cz < nz; ++cz)
      for (int cx = 0; cx < nx; ++cx) {
        CityChunkBuilder& c = chunks[static_cast<std::size_t>(group * nx * nz + cz * nx + cx)];
        if (c.data.indices.empty()) continue;
        // Normals are either given for every vertex of every part or computed for the chunk.
        if (c.data.normals.size() != c.data.positions.size()) c.data.normals.clear();
        // This is the grid cell cut at the extent, not the bounds of the triangles, which can
        // overhang it.
        const CityRect area{e.x0 + size * static_cast<float>(cx), e.z0 + size * static_cast<float>(cz),
                            std::min(e.x1, e.x0 + size * static_cast<float>(cx + 1)),
                            std::min(e.z1, e.z0 + size * static_cast<float>(cz + 1))};
        out.push_back({std::string(group ? "CityBuildings " : "CityGround ") + std::to_string(cx) + "," +
                           std::to_string(cz),
                       group == 1, area, std::move(c.data)});
      }
  return out;
}

}  // namespace mc
