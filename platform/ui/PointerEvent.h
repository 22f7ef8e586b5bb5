// Pointer input for the UI: the raw events devices queue, and what a control receives when one reaches it.
//
// Positions are screen pixels with the origin at the top-left corner and y down, as windows report them.
// The mouse is pointer 0; touches take ids from 1 up.
#pragma once

#include "platform/math/Math.h"

namespace mc {

class Graphic;

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerEvent {
  int pointer_id = 0;
  PointerPhase phase = PointerPhase::Down;
  Vec2 position{0.0f};
};

struct PointerEventData {
  int pointer_id = 0;
  Vec2 position{0.0f};
  Vec2 delta{0.0f};           // since the previous event of this pointer
  Vec2 press_position{0.0f};  // where the pointer went down
  Graphic* hit = nullptr;     // the topmost touch target under the pointer for this event, if any
};

}  // namespace mc
