// CharacterHitDetector: touch, react, count down.
#include "combat/CharacterHitDetector.h"

#include "city/HumanAI.h"
#include "frontend/SoundManager.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"

namespace mc {

void CharacterHitDetector::OnTriggerEnter(Collider& other) {
  // Contacts arrive while the component is disabled too; a dead civilian's detector is switched off.
  if (!Enabled()) return;
  if (!other.Owner().CompareTag("Player") || Once) return;
  HumanAI* ai = AI.Get();
  if (ai) ai->ToggleHit(true);
  Once = true;
  const bool male = ai ? ai->Male : isMale;
  if (SoundManager* sound = SoundManager::Instance.Get()) {
    if (male)
      sound->PlayMaleDialog();
    else
      sound->PlayFemaleDialog();
  }
  AnimationFrameCounter = kReactionFrames;
  ResumeHook(kHookUpdate);
}

void CharacterHitDetector::OnUpdate() {
  // Between reactions there is nothing to count down: the hook leaves the frame's pass until a bump.
  if (!Once) {
    PauseHook(kHookUpdate);
    return;
  }
  --AnimationFrameCounter;
  if (AnimationFrameCounter <= 0) {
    if (HumanAI* ai = AI.Get()) ai->ToggleHit(false);
    Once = false;
  }
}

}  // namespace mc
