// StrikeVolume: once per showing, by the volume's own tag.
#include "combat/StrikeVolume.h"

#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"

namespace mc {

void StrikeVolume::OnTriggerEnter(Collider& other) { Strike(other, true); }
void StrikeVolume::OnTriggerStay(Collider& other) { Strike(other, false); }
void StrikeVolume::OnDisable() { Once_ = false; }

void StrikeVolume::Strike(Collider& other, bool entry) {
  if (!Owner().CompareTag(own_tag_) || Once_) return;
  if (StrikeByTag(other.Owner(), entry)) Once_ = true;
}

}  // namespace mc
