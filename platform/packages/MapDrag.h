// MapDrag: the map package's drag-to-move. While enabled it slides a map camera over the ground plane with
// the movement axes, in real time (the big map stops game time while it is open).
#pragma once

#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Transform;

class MapDrag : public Component {
 public:
  Ref<Transform> target;  // the camera that looks down on the map
  float speed = 250.0f;   // metres per real second at full axis
  // -1 for a camera whose projection is flipped (a negative orthographic size): its screen axes run
  // against its own.
  float direction = 1.0f;
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  // Dragging: while the button is held, the pointer's motion axes pull the map along.
  std::string dragButton = "Fire1";
  std::string dragXAxis = "Mouse X";
  std::string dragYAxis = "Mouse Y";
  float dragMetres = 8.0f;  // metres per unit of the motion axes

  void OnUpdate() override;
};

}  // namespace mc
