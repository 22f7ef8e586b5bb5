// RagDollResetter: zeroes the local pose on disable, before a pooled body is shown again.
#include "core/RagDollResetter.h"

#include "platform/runtime/Transform.h"

namespace mc {

void RagDollResetter::OnDisable() {
  GetTransform().SetLocalPosition(Vec3(0.0f));
  GetTransform().SetLocalRotation(kIdentity);
}

}  // namespace mc
