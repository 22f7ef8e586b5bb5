// NavMeshBuilder: bakes a tiled Detour navigation mesh from a world-space triangle soup with Recast.
#pragma once

#include <string>
#include <vector>

#include "platform/nav/DetourHandles.h"
#include "platform/nav/NavMeshSettings.h"

namespace mc {

// World-space triangles. Recast rasterises surfaces, so a closed shape is hollow to it; triangles that
// belong to a solid also fill every column they cover from the solid's bottom to its top.
struct NavBuildGeometry {
  std::vector<float> vertices;       // x, y, z per vertex
  std::vector<int> indices;          // three per triangle
  std::vector<unsigned char> areas;  // per triangle: Recast area, 0 for not walkable
  std::vector<int> solids;           // per triangle: the solid it belongs to, or -1 for a plain surface
  std::vector<bool> carves;          // per solid: an obstacle, which clears all floor in its span

  int TriangleCount() const { return static_cast<int>(areas.size()); }
  // Appends triangles (indices into vertices) with one area; solid is -1 or a value from AddSolid.
  void AddTriangles(const std::vector<int>& triangle_indices, unsigned char area, int solid);
  int AddSolid(bool carving);
};

struct NavBuildResult {
  DetourMeshPtr mesh;  // null when there was nothing walkable to bake
  int tiles = 0;       // tiles that hold polygons
  int polys = 0;
  std::vector<std::string> warnings;
};

class NavMeshBuilder {
 public:
  // Tiles are baked independently (in parallel when settings allow) and added in grid order, so the
  // result does not depend on the thread count.
  static NavBuildResult Build(const NavBuildGeometry& geometry, const NavMeshSettings& settings);
};

}  // namespace mc
