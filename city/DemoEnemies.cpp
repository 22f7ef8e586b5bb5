// DemoEnemies: the enemy group and the button that does the opposite are shown together.
#include "city/DemoEnemies.h"

#include "platform/runtime/GameObject.h"

namespace mc {

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void DemoEnemies::ActivateEnemies(bool State) {
  Show(Enemies, State);
  Show(ActivateButton, !State);
  Show(DeactivateButton, State);
}

}  // namespace mc
