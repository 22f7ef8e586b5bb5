// IHitable: what the player's attacks (hitboxes, guns, powers, the rope) call on whatever they strike.
#pragma once

namespace mc {

class IHitable {
 public:
  virtual ~IHitable() = default;
  // amount in health points; fire is set for fire attacks. Each target decides what both mean to it.
  virtual void ApplyDamage(float amount, bool fire) = 0;
};

}  // namespace mc
