// Selectable state and colour tint.
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace mc {

// Keeps the ids of the pointers holding a control down and turns them, with the interactable
// state, into one of three tints on the target graphic. The control stays pressed until the last
// of its pointers is released. Presses are dropped when it is switched off or disabled, so a
// finger still held does not show as a press once it is usable again.
void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable) pressed_by_.clear();
  ApplyTint();
}

bool Selectable::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Owner());
}

Graphic* Selectable::TargetGraphic() const {
  // After SetTargetGraphic the default lookup is off, even when null was passed: that means no
  // graphic is tinted.
  if (target_set_) return target_.Get();
  return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  target_ = graphic ? graphic->RefTo(graphic) : Ref<Graphic>();
  target_set_ = true;
}

void Selectable::ApplyTint() {
  Graphic* g = TargetGraphic();
  if (!g) return;
  if (!IsInteractable())
    g->SetTint(disabled_color_);
  else
    g->SetTint(IsPressed() ? pressed_color_ : normal_color_);
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
  pressed_by_.clear();
  ApplyTint();
}

// Canvas groups and the flag can change from anywhere; the tint catches up once a frame.
void Selectable::OnLateUpdate() { ApplyTint(); }

void Selectable::OnPointerDown(const PointerEventData& data) {
  if (!IsInteractable()) return;
  if (std::find(pressed_by_.begin(), pressed_by_.end(), data.pointer_id) == pressed_by_.end())
    pressed_by_.push_back(data.pointer_id);
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData& data) {
  // Runs without an interactable check so that a release is recorded in any state; an id that is
  // not held changes nothing.
  std::erase(pressed_by_, data.pointer_id);
  ApplyTint();
}

}  // namespace mc
