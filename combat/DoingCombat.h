// DoingCombat: a marker behaviour on combat states; it does nothing on entry or exit.
#pragma once

#include "platform/anim/StateMachineBehaviour.h"

namespace mc {

class DoingCombat : public StateMachineBehaviour {};

}  // namespace mc
