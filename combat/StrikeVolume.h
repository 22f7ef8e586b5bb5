// StrikeVolume: the rule the kick, smash and energy volumes share. Shown for one strike, a volume hits the
// first target it recognises by tag (on entry or while it stays), then stays spent until it is hidden again.
// It acts only while its own object carries the volume's tag.
#pragma once

#include <string>

#include "platform/runtime/Component.h"

namespace mc {

class GameObject;

class StrikeVolume : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  // Hiding the volume re-arms it for the next strike.
  void OnDisable() override;

 protected:
  explicit StrikeVolume(std::string own_tag) : own_tag_(std::move(own_tag)) {}
  // Whether the target's tag has a case; a tag without one leaves the volume armed.
  virtual bool StrikeByTag(GameObject& target, bool entry) = 0;

 private:
  void Strike(Collider& other, bool entry);

  std::string own_tag_;
  bool Once_ = false;
};

}  // namespace mc
