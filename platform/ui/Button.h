// Button: raises OnClick when a pointer is pressed and released on it, or when a script clicks it by its
// object's name, while it is usable (see Selectable). Content binds member functions:
// button.OnClick.Add(this, &GameManager::Pause) or button.AddListener(this, &GameManager::Pause).
#pragma once

#include "platform/runtime/Clickable.h"
#include "platform/runtime/Event.h"
#include "platform/ui/Selectable.h"

namespace mc {

class Button : public Selectable, public Clickable {
 public:
  Event<> OnClick;

  template <class C>
  EventHandle AddListener(C* object, void (C::*method)()) { return OnClick.Add(object, method); }
  template <class C>
  bool RemoveListener(C* object, void (C::*method)()) { return OnClick.Remove(object, method); }

  bool Click() override;
  void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace mc
