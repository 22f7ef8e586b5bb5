// BossEnemyEffects: what the boss's animations raise: the angry glow, and the punch, whose effect bursts at
// the boss and whose blow the package AI deals to its target. This is how the boss hurts the player.
#pragma once

#include <memory>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;
class NpcBehaviour;
struct Template;

class BossEnemyEffects : public Component {
 public:
  static constexpr float kPunchEffectLifetime = 1.5f;

  Ref<NpcBehaviour> behaviourAI;  // fetched when enabled
  Ref<GameObject> AngryEffect;
  std::shared_ptr<const Template> PunchEffect;

  void OnEnable() override;

  void ShowAngryEffect();
  void ShowPunchEffect();

  // True while ShowPunchEffect has the package AI land its blow: content tells the landing blow from the
  // AI's own decision to attack, which starts the punch animation.
  bool LandingPunch() const { return landing_punch_; }

 private:
  bool landing_punch_ = false;
};

}  // namespace mc
