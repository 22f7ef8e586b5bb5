// AnimationEventReciever: the delayed collider switch.
#include "character/AnimationEventReciever.h"

#include "platform/physics/BoxCollider.h"
#include "platform/runtime/Log.h"

namespace mc {

void AnimationEventReciever::OnEnable() { Invoke(&AnimationEventReciever::EnableCollider, kEnableDelay); }

void AnimationEventReciever::EnableCollider() {
  GetLog().Info("Enable web Collider.....");
  // Delayed calls also run on hidden objects, so hidden parents are searched too.
  if (BoxCollider* box = Owner().GetComponentInParent<BoxCollider>(true)) box->SetEnabled(true);
}

}  // namespace mc
