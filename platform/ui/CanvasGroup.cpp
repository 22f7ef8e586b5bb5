// Canvas group settings and the interactable test controls run against their ancestors.
#include "platform/ui/CanvasGroup.h"

#include "platform/runtime/GameObject.h"

namespace mc {

void CanvasGroup::SetAlpha(float alpha) { alpha_ = Clamp01(alpha); }

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    for (CanvasGroup* group : t->Owner().GetComponents<CanvasGroup>()) {
      if (!group->Enabled()) continue;
      if (!group->interactable_) return false;
      if (group->ignore_parent_groups_) return true;
    }
  }
  return true;
}

}  // namespace mc
