// Owning handles for Detour objects, so headers need only forward declarations of the library types.
#pragma once

#include <memory>

#include "platform/math/Math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

namespace mc {

struct DetourDeleter {
  void operator()(dtNavMesh* mesh) const;
  void operator()(dtNavMeshQuery* query) const;
  void operator()(dtCrowd* crowd) const;
};

using DetourMeshPtr = std::unique_ptr<dtNavMesh, DetourDeleter>;
using DetourQueryPtr = std::unique_ptr<dtNavMeshQuery, DetourDeleter>;
using DetourCrowdPtr = std::unique_ptr<dtCrowd, DetourDeleter>;

// Detour's points are plain float triples in the same axes as ours.
inline Vec3 ToVec(const float* v) { return Vec3(v[0], v[1], v[2]); }

}  // namespace mc
