// IKickHelper: an optional hook on a body that a hitbox pushes; it is told just before the push.
#pragma once

namespace mc {

class IKickHelper {
 public:
  virtual ~IKickHelper() = default;
  // The hitbox also makes the body simulated (not kinematic) right after this call.
  virtual void PauseForAWhile() = 0;
};

}  // namespace mc
