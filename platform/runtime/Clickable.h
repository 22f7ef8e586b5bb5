// Something a pointer can click (a UI button); scripts click it through its object's name.
#pragma once

namespace mc {

class Clickable {
 public:
  virtual ~Clickable() = default;
  // False when the control refuses the click (not interactable).
  virtual bool Click() = 0;
};

}  // namespace mc
