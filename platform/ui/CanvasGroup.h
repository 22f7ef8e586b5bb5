// CanvasGroup: settings shared by a UI subtree: alpha multiplied into every child, whether its controls are
// interactable, and whether its graphics take touches at all (when not, touches pass to what lies below).
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class GameObject;

class CanvasGroup : public Component {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }
  bool BlocksRaycasts() const { return blocks_raycasts_; }
  void SetBlocksRaycasts(bool blocks) { blocks_raycasts_ = blocks; }
  // Stops the groups above this one from applying to its subtree.
  bool IgnoreParentGroups() const { return ignore_parent_groups_; }
  void SetIgnoreParentGroups(bool ignore) { ignore_parent_groups_ = ignore; }

  // Whether the enabled groups on the object and its ancestors let its controls be used.
  static bool AllowsInteraction(const GameObject& object);

 private:
  float alpha_ = 1.0f;
  bool interactable_ = true;
  bool blocks_raycasts_ = true;
  bool ignore_parent_groups_ = false;
};

}  // namespace mc
