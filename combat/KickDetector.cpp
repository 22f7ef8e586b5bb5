// KickDetector: the kick prompt. Only a traffic car leaving hides it; the melee driver hides it after a kick.
#include "combat/KickDetector.h"

#include <array>
#include <string_view>

#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"

namespace mc {

namespace {

constexpr std::array<std::string_view, 5> kKickableTags = {"TrafficCar", "NPC", "Police", "DummyCar", "Enemy"};

bool IsKickable(const GameObject& target) {
  for (std::string_view tag : kKickableTags)
    if (target.CompareTag(tag)) return true;
  return false;
}

}  // namespace

void KickDetector::OnTriggerStay(Collider& other) {
  if (!Owner().CompareTag("KickDetector") || !IsKickable(other.Owner())) return;
  GameObject* button = KickButton.Get();
  if (button && !button->ActiveSelf()) button->SetActive(true);
}

void KickDetector::OnTriggerExit(Collider& other) {
  if (!Owner().CompareTag("KickDetector") || !other.Owner().CompareTag("TrafficCar")) return;
  GameObject* button = KickButton.Get();
  if (button && button->ActiveSelf()) button->SetActive(false);
}

void KickDetector::DeactivateKickButton() {
  if (GameObject* button = KickButton.Get()) button->SetActive(false);
}

}  // namespace mc
