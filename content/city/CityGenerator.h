// The city: a seeded generator of blocks, roads, sidewalks, buildings, ramps and squares, with the
// render meshes, static collision and navigation sources of the gameplay scene.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/nav/NavMeshSettings.h"

namespace mc {

class Scene;

struct CitySettings {
  std::uint32_t seed = 7;
  int blocks_x = 8;          // blocks along X and Z inside the outermost roads; one more ring of blocks
  int blocks_z = 8;          // lies beyond them, so with the defaults the city is 640 m x 640 m
  float block_size = 64.0f;  // metres from road centre to road centre
  float road_width = 14.0f;
  float sidewalk_width = 3.0f;
};

struct CityLayout {
  Vec3 player_spawn{0.0f};         // on the ground in an open square
  std::vector<Vec3> open_squares;  // centres of the squares and parks
  std::vector<Vec3> road_points;   // road intersections, for later waypoint routes
  Vec2 min{0.0f}, max{0.0f};       // extent on the ground plane (X, Z)
  std::vector<Vec3> ramps;         // middle of each ramp's slope, on the road
  float kerb_height = 0.0f;        // sidewalks, squares and building pads stand this high over the roads
};

// Layers of the city's volumes and meshes (defined by BuildCity under these names).
inline constexpr int kGroundLayer = 8;     // "Ground": roads, sidewalks, squares, ramps, outskirts
inline constexpr int kBuildingsLayer = 9;  // "Buildings"

// Builds the city's objects into the scene (ground tagged "Env", buildings tagged "Buildings"). When the
// engine has a navigation system, its bake settings are switched to CityNavMeshSettings for the bake
// that follows the scene load.
CityLayout BuildCity(Scene& scene, const CitySettings& settings = {});

// Bake settings that keep a city-sized bake fast; the agent size and thread count of `base` are kept.
NavMeshSettings CityNavMeshSettings(NavMeshSettings base);

}  // namespace mc
