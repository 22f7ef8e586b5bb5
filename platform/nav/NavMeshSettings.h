// Bake parameters of the navigation mesh and the search boxes queries use to find the mesh near a point.
#pragma once

#include "platform/math/Math.h"

namespace mc {

enum class NavPartition {
  Watershed,  // best polygons, slowest
  Monotone,   // fastest; long thin polygons
  Layers,     // between the two; good with tiles
};

// Lengths in metres, angles in degrees. The mesh is baked for one agent size (radius, height, climb,
// slope); agents of another size walk the same mesh and keep their own radius for avoidance.
struct NavMeshSettings {
  float agent_radius = 0.5f;
  float agent_height = 2.0f;
  float agent_max_climb = 0.4f;
  float agent_max_slope = 45.0f;

  float cell_size = 0.3f;    // horizontal voxel size
  float cell_height = 0.2f;  // vertical voxel size
  float tile_size = 48.0f;   // tile edge; a scene smaller than one tile is one tile
  NavPartition partition = NavPartition::Watershed;
  float region_min_size = 8.0f;    // cells along one side; smaller islands are dropped
  float region_merge_size = 20.0f;  // cells along one side; smaller regions merge into neighbours
  float max_edge_length = 12.0f;
  float max_simplification_error = 1.3f;  // cells
  int verts_per_poly = 6;
  float detail_sample_distance = 6.0f;   // cells; below 1 the detail mesh only follows the polygons
  float detail_sample_max_error = 1.0f;  // cell heights
  int bake_threads = 0;                  // tiles baked in parallel; 0: one per core the process may use

  // Half sizes of the boxes that look for the mesh around a point.
  Vec3 query_half_extents{2.0f, 4.0f, 2.0f};         // path and ray ends
  Vec3 destination_half_extents{4.0f, 40.0f, 4.0f};  // agent destinations (targets may stand on roofs or fly)

  int initial_agent_capacity = 128;  // the crowd grows past this when needed
  float crowd_max_agent_radius = 2.0f;
};

}  // namespace mc
