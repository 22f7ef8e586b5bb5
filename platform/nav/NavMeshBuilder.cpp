// NavMeshBuilder: bakes a tiled Detour navigation mesh from a world-space triangle soup with Recast.
#include "platform/nav/NavMeshBuilder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "platform/nav/NavAreaTable.h"
#include "platform/runtime/Cores.h"

namespace mc {
namespace {

// Bakes a navigation mesh by cutting the ground extent of the geometry into a grid of square tiles
// and running each tile through Recast on its own. Build derives the shared configuration, filters
// triangles by slope and bins them per tile before any tile work starts. BuildTile then turns one
// bin into a Detour data block, with RasterizeTile filling solids on the way, and reports trouble
// as a string in its TileOutput. Workers share only read-only input and each writes its own output
// slot. Once they have finished, the calling thread alone adds the blocks to the mesh and turns
// errors into warnings.
struct TileOutput {
  unsigned char* data = nullptr;  // owned until handed to the mesh
  int size = 0;
  int polys = 0;
  std::string error;
};

// Frees whatever Recast intermediate a tile build leaves behind, on every exit path.
struct TileScratch {
  // Null means not built yet or already released; Recast's free functions accept null, so the
  // destructor needs no checks.
  rcHeightfield* solid = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  ~TileScratch() {
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

// Tile (tx, tz) starts at origin plus its index times tile_world, the tile edge in world units.
// Flat arrays store it at tz * tiles_x + tx.
struct GridLayout {
  float origin[3];
  float top;
  float tile_world;
  int tiles_x;
  int tiles_z;
};

// Walkable triangles that are too steep become walls. Both faces count, so winding does not matter.
std::vector<unsigned char> SlopeFilteredAreas(const NavBuildGeometry& g, float max_slope_deg) {
  // The up component of a unit normal is the cosine of the triangle's tilt, so comparing cosines
  // avoids an acos per triangle. With a 45 degree limit min_up is about 0.707; a 60 degree slope
  // gives 0.5 and becomes a wall.
  const float min_up = std::cos(max_slope_deg * kDeg2Rad);
  std::vector<unsigned char> areas = g.areas;
  for (int t = 0; t < g.TriangleCount(); ++t) {
    if (areas[t] == RC_NULL_AREA) continue;
    const float* a = &g.vertices[3 * g.indices[3 * t]];
    const float* b = &g.vertices[3 * g.indices[3 * t + 1]];
    const float* c = &g.vertices[3 * g.indices[3 * t + 2]];
    Vec3 n = Cross(Vec3(b[0] - a[0], b[1] - a[1], b[2] - a[2]), Vec3(c[0] - a[0], c[1] - a[1], c[2] - a[2]));
    float len = Length(n);
    // The length test comes first because a triangle with no area has no usable normal and would
    // divide by almost zero.
    if (len <= 1e-12f || std::abs(n.y) / len < min_up) areas[t] = RC_NULL_AREA;
  }
  return areas;
}

// Returns a column's spans to the field's own free list, so later rcAddSpan calls reuse them
// instead of growing the pool. The next pointer must be read before the span is relinked.
void FreeColumn(rcHeightfield& hf, int column) {
  for (rcSpan* span = hf.spans[column]; span;) {
    rcSpan* next = span->next;
    span->next = hf.freelist;
    hf.freelist = span;
    span = next;
  }
  hf.spans[column] = nullptr;
}

// Surfaces first, then each solid: its triangles go into a scratch field only to learn which columns it
// covers and how high, and the main field gets one span per column from its bottom to its top. Spans
// merge with the surfaces already there; a walkable solid keeps its top's area (Recast keeps the larger
// area where span tops meet), a carving one then clears every span it touches.
bool RasterizeTile(rcContext& ctx, const NavBuildGeometry& g, const std::vector<unsigned char>& areas,
                   const std::vector<int>& tris, const rcConfig& cfg, rcHeightfield& hf) {
  const int nverts = static_cast<int>(g.vertices.size() / 3);
  std::vector<int> indices;
  std::vector<unsigned char> tile_areas;
  // Works on whatever add has gathered so far. An empty list counts as success, since a tile may
  // hold nothing but carving solids.
  auto rasterize = [&](rcHeightfield& into) {
    return tile_areas.empty() || rcRasterizeTriangles(&ctx, g.vertices.data(), nverts, indices.data(), tile_areas.data(),
                                                      static_cast<int>(tile_areas.size()), into, cfg.walkableClimb);
  };
  auto add = [&](int t) {
    indices.insert(indices.end(), {g.indices[3 * t], g.indices[3 * t + 1], g.indices[3 * t + 2]});
    tile_areas.push_back(areas[t]);
  };
  // Walkable solids go in here together with plain surfaces, because this is the only pass that
  // carries their areas. Carving solids wait for the loop below.
  for (int t : tris)
    if (g.solids[t] < 0 || !g.carves[g.solids[t]]) add(t);
  if (!rasterize(hf)) return false;

  // Created at the first solid and reused for the rest. It has the same bounds and cell sizes as
  // hf, so a column index means the same place in both.
  rcHeightfield* scratch = nullptr;
  bool ok = true;
  // Takes one run of triangles with the same solid id per turn; the inner loop advances i. This
  // relies on a solid's triangles being contiguous: split into two runs, each part would be filled
  // separately and the space between them left hollow.
  for (size_t i = 0; ok && i < tris.size();) {
    const int solid = g.solids[tris[i]];
    if (solid < 0) {
      ++i;
      continue;
    }
    indices.clear();
    tile_areas.clear();
    float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    for (; i < tris.size() && g.solids[tris[i]] == solid; ++i) {
      add(tris[i]);
      // Only heights are read from the scratch field, so the area is irrelevant there.
      tile_areas.back() = RC_NULL_AREA;
      for (int c = 0; c < 3; ++c) {
        const float* v = &g.vertices[3 * g.indices[3 * tris[i] + c]];
        lo[0] = std::min(lo[0], v[0]);
        hi[0] = std::max(hi[0], v[0]);
        lo[1] = std::min(lo[1], v[2]);
        hi[1] = std::max(hi[1], v[2]);
      }
    }
    if (!scratch) {
      scratch = rcAllocHeightfield();
      if (!scratch || !rcCreateHeightfield(&ctx, *scratch, hf.width, hf.height, hf.bmin, hf.bmax, hf.cs, hf.ch)) {
        ok = false;
        break;
      }
    }
    if (!rasterize(*scratch)) {
      ok = false;
      break;
    }
    // Clamped because a solid can reach beyond this tile. With 0.3 cells, a point 1.0 from the
    // origin falls in column 3.
    auto cell = [&](float w, float origin, int n) {
      return std::clamp(static_cast<int>(std::floor((w - origin) / hf.cs)), 0, n - 1);
    };
    const int x0 = cell(lo[0], hf.bmin[0], hf.width), x1 = cell(hi[0], hf.bmin[0], hf.width);
    const int z0 = cell(lo[1], hf.bmin[2], hf.height), z1 = cell(hi[1], hf.bmin[2], hf.height);
    const bool carving = g.carves[solid];
    for (int z = z0; ok && z <= z1; ++z)
      for (int x = x0; ok && x <= x1; ++x) {
        const int column = x + z * hf.width;
        // The range is the solid's bounding rectangle, so some of its columns may not be covered
        // by the solid at all.
        if (!scratch->spans[column]) continue;
        // Joins everything the solid has in this column into one range: a base at 0..1 and a roof
        // at 20..21 become 0..21, which closes the hollow between them.
        unsigned int bottom = RC_SPAN_MAX_HEIGHT, top = 0;
        for (const rcSpan* span = scratch->spans[column]; span; span = span->next) {
          bottom = std::min(bottom, static_cast<unsigned int>(span->smin));
          top = std::max(top, static_cast<unsigned int>(span->smax));
        }
        // Leaves the scratch column empty for the next solid, which would otherwise inherit these
        // heights.
        FreeColumn(*scratch, column);
        ok = rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(bottom), static_cast<unsigned short>(top),
                       RC_NULL_AREA, cfg.walkableClimb);
        // Adding the span is not enough to carve. When tops lie within walkableClimb, Recast
        // merges the spans and keeps the walkable area: with a climb of 2, a floor at 0..3 and an
        // obstacle at 0..4 would stay walkable. This must therefore run after rcAddSpan.
        if (carving)
          for (rcSpan* span = hf.spans[column]; span; span = span->next)
            if (span->smin <= top && span->smax >= bottom) span->area = RC_NULL_AREA;
      }
  }
  // Failures above break out of the loop rather than return, so that the scratch field is released
  // here on every path.
  rcFreeHeightField(scratch);
  return ok;
}

// Each stage consumes the result of the one before and stops at the first failure with a message.
// No data together with an empty error means the tile simply has no floor.
TileOutput BuildTile(const NavBuildGeometry& g, const std::vector<unsigned char>& areas,
                     const std::vector<int>& tris, const rcConfig& base, const GridLayout& grid,
                     const NavMeshSettings& s, int tx, int tz) {
  TileOutput out;
  // Logging and timers are off, and the context is local, so parallel tiles share no Recast state.
  rcContext ctx(false);
  rcConfig cfg = base;
  // The field is widened by the border on every side. With default settings the border is 5 cells
  // of 0.3, or 1.5, so tile 1 covers 46.5 to 97.5 from the origin instead of 48 to 96.
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] = grid.origin[0] + static_cast<float>(tx) * grid.tile_world - border;
  cfg.bmin[1] = grid.origin[1];
  cfg.bmin[2] = grid.origin[2] + static_cast<float>(tz) * grid.tile_world - border;
  cfg.bmax[0] = grid.origin[0] + static_cast<float>(tx + 1) * grid.tile_world + border;
  cfg.bmax[1] = grid.top;
  cfg.bmax[2] = grid.origin[2] + static_cast<float>(tz + 1) * grid.tile_world + border;

  TileScratch k;
  k.solid = rcAllocHeightfield();
  if (!k.solid || !rcCreateHeightfield(&ctx, *k.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    out.error = "out of memory for the heightfield";
    return out;
  }
  if (!RasterizeTile(ctx, g, areas, tris, cfg, *k.solid)) {
    out.error = "rasterisation failed";
    return out;
  }
  // The first filter can make spans walkable again, while the next two only remove walkable ones,
  // so it has to run before them.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *k.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *k.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *k.solid);

  k.chf = rcAllocCompactHeightfield();
  if (!k.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *k.solid, *k.chf)) {
    out.error = "compact heightfield failed";
    return out;
  }
  // The compact field replaces the solid one, so its memory goes early. Clearing the pointer keeps
  // the destructor from freeing it twice.
  rcFreeHeightField(k.solid);
  k.solid = nullptr;
  // Pulls floor back from walls and drops by the agent's radius, so that an agent's centre can use
  // the whole mesh. Regions are built from what is left.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *k.chf)) {
    out.error = "erosion failed";
    return out;
  }
  // Stays false for a partition value the switch does not know, which then ends as an error. Only
  // the watershed method needs the distance field first.
  bool regions = false;
  switch (s.partition) {
    case NavPartition::Watershed:
      regions = rcBuildDistanceField(&ctx, *k.chf) &&
                rcBuildRegions(&ctx, *k.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavPartition::Monotone:
      regions = rcBuildRegionsMonotone(&ctx, *k.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
      break;
    case NavPartition::Layers:
      regions = rcBuildLayerRegions(&ctx, *k.chf, cfg.borderSize, cfg.minRegionArea);
      break;
  }
  if (!regions) {
    out.error = "region partition failed";
    return out;
  }
  k.cset = rcAllocContourSet();
  if (!k.cset || !rcBuildContours(&ctx, *k.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *k.cset)) {
    out.error = "contours failed";
    return out;
  }
  if (k.cset->nconts == 0) return out;  // nothing walkable in this tile
  k.pmesh = rcAllocPolyMesh();
  if (!k.pmesh || !rcBuildPolyMesh(&ctx, *k.cset, cfg.maxVertsPerPoly, *k.pmesh)) {
    out.error = "polygon mesh failed";
    return out;
  }
  k.dmesh = rcAllocPolyMeshDetail();
  if (!k.dmesh ||
      !rcBuildPolyMeshDetail(&ctx, *k.pmesh, *k.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *k.dmesh)) {
    out.error = "detail mesh failed";
    return out;
  }
  rcPolyMesh& pm = *k.pmesh;
  if (pm.npolys == 0) return out;
  // Recast stores vertex indices in 16 bits and reserves 0xffff as the null index.
  if (pm.nverts >= 0xffff) {
    out.error = "too many vertices in one tile; use smaller tiles";
    return out;
  }
  for (int i = 0; i < pm.npolys; ++i) {
    int area = NavAreaTable::IndexOfRecastArea(pm.areas[i]);
    // Detour's default filter passes a polygon only if it shares a flag with the include mask, so
    // flags of 0 keep areas outside the table out of every query.
    pm.flags[i] = area >= 0 && area < NavAreaTable::kMaxAreas ? NavAreaTable::PolyFlags(area) : 0;
  }

  dtNavMeshCreateParams p;
  // Leaves the off-mesh connection fields empty.
  std::memset(&p, 0, sizeof(p));
  p.verts = pm.verts;
  p.vertCount = pm.nverts;
  p.polys = pm.polys;
  p.polyAreas = pm.areas;
  p.polyFlags = pm.flags;
  p.polyCount = pm.npolys;
  p.nvp = pm.nvp;
  p.detailMeshes = k.dmesh->meshes;
  p.detailVerts = k.dmesh->verts;
  p.detailVertsCount = k.dmesh->nverts;
  p.detailTris = k.dmesh->tris;
  p.detailTriCount = k.dmesh->ntris;
  // These three are in world units, unlike the voxel counts of the same names in cfg.
  p.walkableHeight = s.agent_height;
  p.walkableRadius = s.agent_radius;
  p.walkableClimb = s.agent_max_climb;
  p.tileX = tx;
  p.tileY = tz;
  p.tileLayer = 0;
  // Recast has already taken the border off the polygon mesh's bounds, so these are the bare tile,
  // not cfg.bmin and cfg.bmax.
  rcVcopy(p.bmin, pm.bmin);
  rcVcopy(p.bmax, pm.bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  // Copies everything into one block allocated by Detour, so the scratch meshes can go on return
  // and the block must be released with dtFree.
  if (!dtCreateNavMeshData(&p, &out.data, &out.size)) {
    out.error = "tile data could not be created";
    return out;
  }
  out.polys = pm.npolys;
  return out;
}

// Rounds up: 5 gives 8, and anything up to 1 gives 1.
int NextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

int Log2(int pow2) {
  int bits = 0;
  while ((1 << bits) < pow2) ++bits;
  return bits;
}

}  // namespace

// Keeps areas and solids parallel to the triangles and drops leftover indices: 7 indices add 2
// triangles. Pass all of a solid's triangles in one call, as RasterizeTile needs them contiguous.
void NavBuildGeometry::AddTriangles(const std::vector<int>& triangle_indices, unsigned char area, int solid) {
  const size_t count = triangle_indices.size() / 3;
  indices.insert(indices.end(), triangle_indices.begin(), triangle_indices.begin() + count * 3);
  areas.insert(areas.end(), count, area);
  solids.insert(solids.end(), count, solid);
}

// The id is the position in carves, which is how the bake looks up whether a solid carves.
int NavBuildGeometry::AddSolid(bool carving) {
  carves.push_back(carving);
  return static_cast<int>(carves.size()) - 1;
}

NavBuildResult NavMeshBuilder::Build(const NavBuildGeometry& g, const NavMeshSettings& s) {
  NavBuildResult result;
  const int ntris = g.TriangleCount();
  if (ntris == 0 || g.vertices.empty()) return result;

  float bmin[3], bmax[3];
  rcCalcBounds(g.vertices.data(), static_cast<int>(g.vertices.size() / 3), bmin, bmax);

  rcConfig cfg;
  std::memset(&cfg, 0, sizeof(cfg));
  // The lower limits keep the divisions below away from zero.
  cfg.cs = std::max(s.cell_size, 0.01f);
  cfg.ch = std::max(s.cell_height, 0.01f);
  cfg.walkableSlopeAngle = s.agent_max_slope;
  // Height and radius round up and climb rounds down, so voxel rounding never lets the agent
  // through where its real size would not fit. The defaults give 10 cells of height, 2 of climb
  // and 2 of radius.
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agent_height / cfg.ch)));
  cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.agent_max_climb / cfg.ch)));
  cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agent_radius / cfg.cs)));
  cfg.maxEdgeLen = static_cast<int>(s.max_edge_length / cfg.cs);
  cfg.maxSimplificationError = s.max_simplification_error;
  // The settings give a side length and Recast wants an area in cells: 8 becomes 64, 20 becomes
  // 400.
  cfg.minRegionArea = static_cast<int>(rcSqr(s.region_min_size));
  cfg.mergeRegionArea = static_cast<int>(rcSqr(s.region_merge_size));
  cfg.maxVertsPerPoly = std::clamp(s.verts_per_poly, 3, DT_VERTS_PER_POLYGON);
  cfg.tileSize = std::max(16, static_cast<int>(std::ceil(s.tile_size / cfg.cs)));
  cfg.borderSize = cfg.walkableRadius + 3;  // tiles see a little past their edges so borders line up
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = s.detail_sample_distance < 0.9f ? 0.0f : cfg.cs * s.detail_sample_distance;
  cfg.detailSampleMaxError = cfg.ch * s.detail_sample_max_error;

  GridLayout grid;
  rcVcopy(grid.origin, bmin);
  // The extra two cells keep the highest surface inside the field.
  grid.top = bmax[1] + cfg.ch * 2.0f;
  grid.tile_world = static_cast<float>(cfg.tileSize) * cfg.cs;
  // Rounds up so the last, partly filled tile exists: an extent of 100 with 48 wide tiles gives 3.
  // Geometry with no extent still gets one tile.
  grid.tiles_x = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / grid.tile_world)));
  grid.tiles_z = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / grid.tile_world)));
  const int tile_count = grid.tiles_x * grid.tiles_z;

  // Detour packs tile, polygon and salt into 32-bit references; salt needs at least 10 bits.
  const int tile_bits = Log2(NextPowerOfTwo(tile_count));
  // Tile and polygon bits share the 22 left after the salt. Nine tiles round up to 16, which takes
  // 4 bits and leaves 18, capped to 16. Beyond 65536 tiles fewer than 6 bits remain and the bake
  // is refused.
  const int poly_bits = std::min(16, 22 - tile_bits);
  if (poly_bits < 6) {
    result.warnings.push_back("too many tiles (" + std::to_string(tile_count) + "); use larger tiles");
    return result;
  }
  const int max_polys_per_tile = 1 << poly_bits;

  // Bin triangles by the tiles their bounds touch, keeping their order (solids stay contiguous).
  const std::vector<unsigned char> areas = SlopeFilteredAreas(g, s.agent_max_slope);
  std::vector<std::vector<int>> bins(tile_count);
  // A triangle also belongs to tiles whose border it enters. With a reach of 1.5 and 48 wide
  // tiles, one ending at 47 is binned in tiles 0 and 1.
  const float reach = static_cast<float>(cfg.borderSize) * cfg.cs;
  for (int t = 0; t < ntris; ++t) {
    float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    for (int k = 0; k < 3; ++k) {
      const float* v = &g.vertices[3 * g.indices[3 * t + k]];
      lo[0] = std::min(lo[0], v[0]);
      hi[0] = std::max(hi[0], v[0]);
      lo[1] = std::min(lo[1], v[2]);
      hi[1] = std::max(hi[1], v[2]);
    }
    // Without the clamp, a point on the far edge of the bounds would land one tile past the grid.
    auto cell = [&](float w, float o, int n) {
      return std::clamp(static_cast<int>(std::floor((w - o) / grid.tile_world)), 0, n - 1);
    };
    const int x0 = cell(lo[0] - reach, bmin[0], grid.tiles_x), x1 = cell(hi[0] + reach, bmin[0], grid.tiles_x);
    const int z0 = cell(lo[1] - reach, bmin[2], grid.tiles_z), z1 = cell(hi[1] + reach, bmin[2], grid.tiles_z);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) bins[z * grid.tiles_x + x].push_back(t);
  }

  std::vector<TileOutput> outputs(tile_count);
  // A tile without triangles keeps its default output, with neither data nor error.
  auto bake = [&](int i) {
    if (!bins[i].empty())
      outputs[i] = BuildTile(g, areas, bins[i], cfg, grid, s, i % grid.tiles_x, i / grid.tiles_x);
  };
  int threads = s.bake_threads > 0 ? s.bake_threads : UsableCoreCount();
  threads = std::clamp(threads, 1, tile_count);
  if (threads == 1) {
    for (int i = 0; i < tile_count; ++i) bake(i);
  } else {
    // The counter hands each tile index to exactly one worker, and outputs is never resized
    // meanwhile, so the writes need no lock.
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < threads; ++w)
      workers.emplace_back([&] {
        for (int i = next++; i < tile_count; i = next++) bake(i);
      });
    for (auto& w : workers) w.join();
  }

  dtNavMeshParams params;
  std::memset(&params, 0, sizeof(params));
  rcVcopy(params.orig, bmin);
  params.tileWidth = grid.tile_world;
  params.tileHeight = grid.tile_world;
  params.maxTiles = NextPowerOfTwo(tile_count);
  params.maxPolys = max_polys_per_tile;
  DetourMeshPtr mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(&params))) {
    result.warnings.push_back("navigation mesh could not be initialised");
    // No tile has been handed over yet, so the blocks are still owned here.
    for (auto& o : outputs) dtFree(o.data);
    return result;
  }
  for (int i = 0; i < tile_count; ++i) {
    TileOutput& o = outputs[i];
    const std::string where = "tile " + std::to_string(i % grid.tiles_x) + "," + std::to_string(i / grid.tiles_x);
    if (!o.error.empty()) result.warnings.push_back(where + ": " + o.error);
    if (!o.data) continue;
    // A larger count would not fit the polygon bits of a reference.
    if (o.polys > max_polys_per_tile) {
      result.warnings.push_back(where + ": " + std::to_string(o.polys) + " polygons, more than a tile can hold");
      dtFree(o.data);
      continue;
    }
    // With DT_TILE_FREE_DATA the mesh owns the block once the call succeeds. After a failure
    // ownership stays here, hence the dtFree.
    if (dtStatusFailed(mesh->addTile(o.data, o.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      result.warnings.push_back(where + ": could not be added");
      dtFree(o.data);
      continue;
    }
    ++result.tiles;
    result.polys += o.polys;
  }
  if (result.tiles > 0) result.mesh = std::move(mesh);
  return result;
}

}  // namespace mc
