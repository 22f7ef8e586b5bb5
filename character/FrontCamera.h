// FrontCamera: marks the camera that films the robot from the front; it has no behaviour.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class FrontCamera : public Component {};

}  // namespace mc
