// HumanAI: a pedestrian's awareness. It stands when the robot comes near, turns back after a few frames,
// falls when bumped, and a hostile one turns into a shooting soldier once in its life.
#pragma once

#include <cstdint>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class CivilianHealth;

class Animator;
class CharacterNavigationController;
class GameObject;
class Transform;
class WayPointNavigator;

class HumanAI : public Component {
 public:
  float StoppingDistance = 4.0f;
  Ref<CharacterNavigationController> Controller;
  Ref<Animator> AnimationController;
  Ref<WayPointNavigator> Navigator;
  Ref<Transform> FrontFace, BackFace;
  bool Stop = false;
  std::int32_t FrameTimeToChangeDirection = 10;
  std::int32_t TurnTime = 0;
  std::int32_t _FrameTimeToChangeDirection = 10;
  bool Waiting = false;
  bool Turn = false;
  bool Hit = false;
  bool Male = true;
  bool IsNowHostile = false;
  bool OnVengence = false;
  bool FirstTimeBehaviourCalled = false;
  bool HostileBehaviour = false;
  Ref<GameObject> CrossHair;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  void ToggleHit(bool State);
  void DeactivateAI();
  void ResetChangeDirectionWait(bool State);

 private:
  bool IsDead() const;
  // Found once, read every frame: a look-up by type tries every component of the walker.
  mutable Ref<CivilianHealth> health_;
  GameObject& Root() const;
  void BecomeSoldier();
};

}  // namespace mc
