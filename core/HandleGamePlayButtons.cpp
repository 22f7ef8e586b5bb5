// HandleGamePlayButtons: the per-frame button visibility rules and the rope aim test.
#include "core/HandleGamePlayButtons.h"

#include <array>
#include <string_view>

#include "character/RobotController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

// Turns the hero's state flags into button visibility once a frame. OnStart looks for the
// controller on its own object, OnUpdate switches the ability, flight and rope buttons from its
// flags, and RopeTargetAhead casts a ray from the camera to decide the rope button. A hit counts
// as a catch only with one of these tags.
constexpr std::array<std::string_view, 5> kRopeTags{"Buildings", "TrafficCar", "Police", "Enemy", "NPC"};

void SetAllActive(const std::vector<Ref<GameObject>>& objects, bool active) {
  for (const Ref<GameObject>& ref : objects)
    if (GameObject* o = ref.Get()) o->SetActive(active);
}

}  // namespace

void HandleGamePlayButtons::OnStart() {
  if (RobotController* controller = GetComponent<RobotController>()) ropeHeroController = RefOf(*controller);
}

void HandleGamePlayButtons::OnUpdate() {
  const RobotController* c = ropeHeroController.Get();
  if (!c) return;

  if (c->isFlying) {
    SetAllActive(abilitiesButtons, false);
    SetAllActive(flyingButton, true);
  }
  // Flying, a custom action or the tornado rules out abilities and rope alike; abilities also need
  // the hero grounded and off the rope.
  const bool free = !c->isFlying && !c->customAction && !c->isTornadoActive;
  SetAllActive(abilitiesButtons, free && c->isGrounded && !c->isRopeActive);
  SetAllActive(flyingButton, c->isFlying);

  // Testing free first skips the raycast while the hero is busy.
  const bool show_rope = free && RopeTargetAhead();
  if (GameObject* button = ropeButton.Get()) button->SetActive(show_rope);
}

bool HandleGamePlayButtons::RopeTargetAhead() {
  const Transform* cam = camera.Get();
  PhysicsWorld* physics = PhysicsWorld::Of(GetEngine());
  if (!cam || !physics) return false;
  RaycastHit hit;
  // Only this one hit is tested against the tags; triggers are ignored.
  if (!physics->Raycast(cam->Position(), cam->Forward(), hit, maxDisance, ropeLayerMask, QueryTriggers::Ignore))
    return false;
  if (!hit.game_object) return false;
  for (std::string_view tag : kRopeTags)
    if (hit.game_object->CompareTag(tag)) return true;
  return false;
}

}  // namespace mc
