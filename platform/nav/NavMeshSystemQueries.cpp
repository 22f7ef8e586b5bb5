// NavMeshSystem queries: nearest point on the mesh, path corners, rays along the mesh.
#include <cfloat>
#include <cmath>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/nav/DetourHandles.h"
#include "platform/nav/NavMeshSystem.h"

namespace mc {
namespace {

// Answers one-off questions against the baked mesh without touching the crowd. SamplePosition,
// CalculatePath and Raycast follow one pattern: EnsureBaked, then a filter built from the caller's
// area mask, then FindNearest to turn a free point into a polygon reference, which Detour's
// searches need as their start. FindNearest does no baking and takes a ready filter, so the agent
// code shares it with the crowd's own filters. Failure shows in the result: an empty optional, an
// Invalid path or a blocked ray.
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 1024;

}  // namespace

// Returns 0 when nothing lies within the box, and then leaves nearest untouched. The half extents
// count per axis, from the point outwards.
unsigned int NavMeshSystem::FindNearest(const Vec3& point, const Vec3& half, const dtQueryFilter* filter,
                                        Vec3& nearest) const {
  // The reference is returned as an unsigned int; a Detour built with 64-bit references would be
  // cut short, so such a build stops here.
  static_assert(sizeof(dtPolyRef) == sizeof(unsigned int));
  if (!query_) return 0;
  dtPolyRef ref = 0;
  float at[3];
  // Detour reports success with a zero reference when the box holds no matching polygon, so the
  // status alone is not enough.
  if (dtStatusFailed(query_->findNearestPoly(&point.x, &half.x, filter, &ref, at)) || !ref) return 0;
  // Detour picks among polygons whose bounds touch the box, so the point itself can lie far outside it
  // (an L-shaped polygon around a building reaches into the box with its bounds only).
  const Vec3 p = ToVec(at);
  if (std::abs(p.x - point.x) > half.x || std::abs(p.y - point.y) > half.y || std::abs(p.z - point.z) > half.z)
    return 0;
  nearest = p;
  return ref;
}

std::optional<NavMeshHit> NavMeshSystem::SamplePosition(const Vec3& point, float max_distance, NavAreaMask mask) {
  if (max_distance <= 0.0f || !EnsureBaked()) return std::nullopt;
  dtQueryFilter filter;
  ApplyCostsToFilter(filter, mask);
  NavMeshHit hit;
  const dtPolyRef ref = FindNearest(point, Vec3(max_distance), &filter, hit.position);
  if (!ref) return std::nullopt;
  // The search is a box; only hits inside the sphere count.
  hit.distance = Distance(point, hit.position);
  // With max_distance 2, a point offset by (1.5, 1.5, 1.5) passes the box test but is about 2.6
  // away and is dropped here.
  if (hit.distance > max_distance) return std::nullopt;
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusSucceed(mesh_->getTileAndPolyByRef(ref, &tile, &poly)))
    hit.area = NavAreaTable::IndexOfRecastArea(poly->getArea());
  return hit;
}

NavMeshPath NavMeshSystem::CalculatePath(const Vec3& from, const Vec3& to, NavAreaMask mask) {
  NavMeshPath path;
  if (!EnsureBaked()) return path;
  dtQueryFilter filter;
  ApplyCostsToFilter(filter, mask);
  Vec3 start_at, end_at;
  const dtPolyRef start_ref = FindNearest(from, settings_.query_half_extents, &filter, start_at);
  const dtPolyRef end_ref = FindNearest(to, settings_.query_half_extents, &filter, end_at);
  if (!start_ref || !end_ref) return path;
  float start[3] = {start_at.x, start_at.y, start_at.z}, end[3] = {end_at.x, end_at.y, end_at.z};

  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int count = 0;
  dtStatus status = query_->findPath(start_ref, end_ref, start, end, &filter, polys.data(), &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return path;
  // A route over kMaxPathPolys polygons is cut there, so its last polygon is not end_ref and it
  // counts as partial too.
  const bool partial = polys[count - 1] != end_ref || dtStatusDetail(status, DT_PARTIAL_RESULT);
  // The goal lies outside the polygons found, so the route ends at the last polygon's closest
  // point to it.
  if (polys[count - 1] != end_ref) {
    float clamped[3];
    if (dtStatusSucceed(query_->closestPointOnPoly(polys[count - 1], end, clamped, nullptr)))
      for (int i = 0; i < 3; ++i) end[i] = clamped[i];
  }

  std::vector<float> corners(kMaxCorners * 3);
  int ncorners = 0;
  if (dtStatusFailed(query_->findStraightPath(start, end, polys.data(), count, corners.data(), nullptr, nullptr,
                                              &ncorners, kMaxCorners)) ||
      ncorners == 0)
    return path;
  path.corners.reserve(ncorners);
  for (int i = 0; i < ncorners; ++i) path.corners.push_back(ToVec(&corners[3 * i]));
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return path;
}

NavMeshRayHit NavMeshSystem::Raycast(const Vec3& from, const Vec3& to, NavAreaMask mask) {
  NavMeshRayHit hit;
  // Start from the failure answer, so the early returns below report a blocked ray that never left
  // from.
  hit.blocked = true;
  hit.position = from;
  if (!EnsureBaked()) return hit;
  dtQueryFilter filter;
  ApplyCostsToFilter(filter, mask);
  Vec3 start_at;
  const dtPolyRef start_ref = FindNearest(from, settings_.query_half_extents, &filter, start_at);
  if (!start_ref) return hit;
  const float start[3] = {start_at.x, start_at.y, start_at.z};
  hit.started_on_mesh = true;

  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int count = 0;
  float t = 0.0f;
  float normal[3] = {0, 0, 0};
  if (dtStatusFailed(query_->raycast(start_ref, start, &to.x, &filter, &t, normal, polys.data(), &count,
                                     kMaxPathPolys)) ||
      count == 0) {
    hit.position = ToVec(start);
    return hit;
  }
  const Vec3 s = ToVec(start);
  // Detour gives FLT_MAX when no edge was met, otherwise the fraction of the way to the end: from
  // x 0 to x 10, t = 0.3 stops at x 3.
  hit.blocked = t != FLT_MAX;
  Vec3 stop = hit.blocked ? s + (to - s) * t : to;
  float on_mesh[3];
  // The ray is 2D; the height comes from the last polygon it crossed.
  if (dtStatusSucceed(query_->closestPointOnPoly(polys[count - 1], &stop.x, on_mesh, nullptr))) stop.y = on_mesh[1];
  hit.position = stop;
  if (hit.blocked) {
    // Detour's edge normal follows the polygon winding; ours faces back towards the ray's start.
    hit.normal = ToVec(normal);
    // A ray along +x with normal (1, 0, 0) has a positive dot product, so the normal becomes (-1,
    // 0, 0).
    if (Dot(hit.normal, Vec3(to.x - s.x, 0.0f, to.z - s.z)) > 0.0f) hit.normal = -hit.normal;
  }
  hit.distance = Length(Vec3(stop.x - s.x, 0.0f, stop.z - s.z));
  return hit;
}

}  // namespace mc
