// A control that takes pointer presses: the topmost touch target under a press hands the pointer to the
// nearest enabled handler on its object or an ancestor, which then gets that pointer's drags and release.
#pragma once

#include "platform/ui/PointerEvent.h"

namespace mc {

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // False lets the press go on to a handler further up (a text without links inside a button).
  virtual bool HandlesPointer() const { return true; }
  virtual void OnPointerDown(const PointerEventData& /*data*/) {}
  virtual void OnDrag(const PointerEventData& /*data*/) {}
  // Also on cancel (the pointer was taken away), then without a click.
  virtual void OnPointerUp(const PointerEventData& /*data*/) {}
  // The pointer went up over the same handler that took its press.
  virtual void OnPointerClick(const PointerEventData& /*data*/) {}
};

}  // namespace mc
