// CityMeshes: the city's render geometry, merged into one mesh per material (roads, marks, sidewalks,
// squares, ramps, outskirts and one per building colour group).
#pragma once

#include <string>
#include <vector>

#include "content/city/CityPlan.h"
#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace mc {

inline constexpr int kCityPaletteCount = 6;
// Flat land around the city, drawn and solid, reaching past the end of the fog.
inline constexpr float kCityOutskirts = 3000.0f;

struct CityMeshPart {
  std::string name;       // of the object and the material
  Vec4 colour{1.0f};      // the material's colour; vertex colours shade it
  bool building = false;  // buildings or ground
  MeshData data;
};

// World-space geometry; parts that would be empty are left out.
std::vector<CityMeshPart> BuildCityMeshes(const CityPlan& plan);

// A ramp's wedge in its own space: the low edge at the origin, rising along +Z. Faces: the slope, the back
// and the two sides (no bottom).
void RampGeometry(const CityRamp& ramp, std::vector<Vec3>& vertices, std::vector<int>& indices);

}  // namespace mc
