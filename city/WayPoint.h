// WayPoint: one point of a pedestrian or traffic route, with its neighbours, its lane width and side routes.
#pragma once

#include <vector>

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class WayPoint : public Component {
 public:
  Ref<WayPoint> PreviousWayPoint;
  Ref<WayPoint> NextWayPoint;
  float Width = 1.0f;
  std::vector<Ref<WayPoint>> Branches;
  float BranchRatio = 0.5f;  // kept with the point; the branch choice follows the navigator's flag alone

  // A random point across the middle half of the lane, so members never follow each other exactly.
  Vec3 GetPosition() const;
};

}  // namespace mc
