// HelperCameraScript: marks a helper camera of a scene; it has no behaviour.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class HelperCameraScript : public Component {};

}  // namespace mc
