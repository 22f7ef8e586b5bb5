// CityMeshChunks: regroups the city's per-material meshes into square chunks of the ground, one mesh for
// the ground and one for the buildings in each, with every material's colour moved into the vertex
// colours. A renderer then draws only the chunks in view, nearest first (so hidden pixels are rejected
// early), in a few dozen draws for the whole city.
#pragma once

#include <vector>

#include "content/city/CityMeshes.h"
#include "content/city/CityPlan.h"

namespace mc {

struct CityMeshChunk {
  std::string name;       // of the object
  bool building = false;  // buildings or ground
  CityRect area;          // the chunk's square; triangles are placed by their centres
  MeshData data;
};

// Parts whose triangles spread over more than the city (the outskirts) stay whole, as their own chunk.
// Triangles keep their order within a part, and parts their order within a chunk, so road marks still
// come after the asphalt they lie on.
std::vector<CityMeshChunk> ChunkCityMeshes(std::vector<CityMeshPart> parts, const CityPlan& plan, float chunk_size);

}  // namespace mc
