// SoldierMotion: the agent's speed of the last navigation step into the animation float "Speed".
#include "content/enemies/SoldierMotion.h"

#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"

namespace mc {

void SoldierMotion::OnUpdate() {
  Animator* animator = animator_.Get();
  if (!animator)
    if ((animator = GetComponent<Animator>())) animator_ = RefOf(*animator);
  if (!animator || !animator->Enabled()) return;
  NavMeshAgent* agent = agent_.Get();
  if (!agent)
    if ((agent = GetComponent<NavMeshAgent>())) agent_ = RefOf(*agent);
  // A switched-off agent has left the crowd and reads no speed.
  const Vec3 v = agent && agent->Enabled() ? agent->Velocity() : Vec3(0.0f);
  animator->SetFloat("Speed", Length(Vec3(v.x, 0.0f, v.z)));
}

}  // namespace mc
