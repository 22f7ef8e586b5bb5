// Results of navigation queries: nearest point on the mesh, path corners, rays along the mesh.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace mc {

// A set of navigation areas, one bit per area index (bit i is area i).
using NavAreaMask = std::uint32_t;
inline constexpr NavAreaMask kAllNavAreas = 0xFFFFFFFFu;

// The nearest point on the mesh to a query point.
struct NavMeshHit {
  Vec3 position{0.0f};
  float distance = 0.0f;  // from the query point, straight line
  int area = -1;          // area index of the polygon hit
};

enum class NavPathStatus {
  Complete,  // the path reaches the requested end
  Partial,   // the end is unreachable; the path ends at the closest reachable point
  Invalid,   // no path: an end is off the mesh, or nothing was asked yet
};

// A path as the corners of its straight-line route, start and end included.
struct NavMeshPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vec3> corners;
  float Length() const;
};

// A walkability ray along the mesh surface.
struct NavMeshRayHit {
  bool started_on_mesh = false;
  bool blocked = false;   // the ray met the mesh's edge before reaching its end (or started off the mesh)
  Vec3 position{0.0f};    // where it stopped, on the mesh; the end point when not blocked
  Vec3 normal{0.0f};      // of the edge it met; zero when not blocked
  float distance = 0.0f;  // horizontal distance from the start to position
};

}  // namespace mc
