// RobotSprint: a marker component content may place on sprint-capable robots; it has no behaviour.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class RobotSprint : public Component {};

}  // namespace mc
