// HitDetectorTest: the collision log line.
#include "combat/HitDetectorTest.h"

#include "platform/runtime/Log.h"

namespace mc {

void HitDetectorTest::OnCollisionEnter(const Collision& /*collision*/) {
  GetLog().Info("COLLISION DETECTED SPINE COLLIDER");
}

}  // namespace mc
