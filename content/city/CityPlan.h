// CityPlan: the seeded layout of the city as plain data (roads, blocks, squares, buildings, ramps), before
// any scene object exists.
#pragma once

#include <vector>

#include "content/city/CityGenerator.h"
#include "platform/math/Math.h"

namespace mc {

// An axis-aligned rectangle on the ground plane: x from x0 to x1, z from z0 to z1.
struct CityRect {
  float x0 = 0.0f, z0 = 0.0f, x1 = 0.0f, z1 = 0.0f;

  float Width() const { return x1 - x0; }  // along X
  float Depth() const { return z1 - z0; }  // along Z
  Vec2 Centre() const { return {(x0 + x1) * 0.5f, (z0 + z1) * 0.5f}; }
  CityRect Inset(float d) const { return {x0 + d, z0 + d, x1 - d, z1 - d}; }
  bool Contains(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
  // Shared area, not just a shared edge.
  bool Overlaps(const CityRect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};

enum class CityBlockKind { Buildings, Plaza, Park };

// One cell of the street grid. The pad is the raised kerb-high slab between the roads around the cell;
// the lot is the pad inside its sidewalk.
struct CityBlock {
  int ix = 0, iz = 0;  // -1 and blocks_x (blocks_z) are the outer ring beyond the last road
  bool outer = false;
  CityBlockKind kind = CityBlockKind::Buildings;
  CityRect pad;
  CityRect lot;
};

// A building is a box on its block's pad, with an optional narrower crown on top.
struct CityBuilding {
  int block = 0;
  CityRect footprint;
  float height = 0.0f;  // of the main box, from the pad top
  CityRect crown;
  float crown_height = 0.0f;  // 0: no crown
  int palette = 0;            // colour group
  float shade = 1.0f;         // brightness of this building within its group
  float TotalHeight() const { return height + crown_height; }
};

// A wedge on a road: it rises from the ground at its foot to `height` at the far end, along its yaw.
struct CityRamp {
  Vec3 foot{0.0f};  // centre of the low edge, on the road
  float yaw_deg = 0.0f;
  float length = 9.0f;
  float width = 4.0f;
  float height = 1.4f;
};

struct CityPlan {
  CitySettings settings;      // after sanitising
  float kerb_height = 0.15f;  // the pads' top; roads lie at 0
  std::vector<float> road_x;  // centre lines of the roads that run along Z, at these X
  std::vector<float> road_z;  // centre lines of the roads that run along X, at these Z
  CityRect extent;
  std::vector<CityBlock> blocks;
  std::vector<int> squares;  // block indices of plazas and parks
  int spawn_square = -1;     // block index
  std::vector<CityBuilding> buildings;
  std::vector<CityRamp> ramps;

  // The asphalt: one strip per road line, each across the whole extent.
  std::vector<CityRect> RoadStrips() const;
};

// The same settings always give the same plan. Settings out of range are clamped (see SanitiseCitySettings).
CityPlan PlanCity(const CitySettings& settings);

// The settings the generator actually uses: at least one block, roads and sidewalks that fit the block.
CitySettings SanitiseCitySettings(const CitySettings& settings);

}  // namespace mc
