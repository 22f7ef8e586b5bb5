// ButtonHandAnimator: subscription to the hand notice and showing the hand.
#include "core/ButtonHandAnimator.h"

#include "core/EventManager.h"
#include "platform/runtime/GameObject.h"

namespace mc {

void ButtonHandAnimator::OnEnable() {
  if (GameObject* h = hand.Get()) h->SetActive(false);
  KVL::EventManager::triggerHandAnimation.Add(this, &ButtonHandAnimator::TriggerHandAnimation);
}

void ButtonHandAnimator::OnDisable() {
  KVL::EventManager::triggerHandAnimation.Remove(this, &ButtonHandAnimator::TriggerHandAnimation);
}

void ButtonHandAnimator::TriggerHandAnimation() {
  if (GameObject* h = hand.Get()) h->SetActive(true);
}

}  // namespace mc
