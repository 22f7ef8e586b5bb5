// Path length over its corners.
#include "platform/nav/NavTypes.h"

namespace mc {

float NavMeshPath::Length() const {
  float total = 0.0f;
  for (size_t i = 1; i < corners.size(); ++i) total += Distance(corners[i - 1], corners[i]);
  return total;
}

}  // namespace mc
