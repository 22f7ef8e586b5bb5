// TornadoAbility: the toggled tornado form. The "Tornado" button swaps the robot's body for a spinning
// tornado while the meter lasts: it needs more than 5 to start, drains one unit a second of frame time and
// ends below 2, then refills at the same rate. TornadoUIUpdater shows the meter; TornaddoManager is the
// tornado's inert route data.
#pragma once

#include <vector>

#include "character/CharacterAbility.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;
class Slider;

class TornadoAbility : public CharacterAbility {
 public:
  static constexpr float kStartAbove = 5.0f;
  static constexpr float kStopBelow = 2.0f;
  static constexpr float kSpinRate = 1200.0f;  // degrees per second of frame time

  float torandoTimer = 10.0f;  // full meter (content)
  float tornadoLocalTimer = 0.0f;
  Ref<GameObject> tornadoPower;
  Ref<GameObject> actualPlayer;
  bool tornadoInput = false;
  std::vector<Ref<GameObject>> buttonToTurnOn, buttonToTurnOff;

  ~TornadoAbility() override;

  void InitAbility(RobotController& controller) override;
  void OnDestroy() override;
  void FixedUpdateSteps() override;
  void OnDead() override { HardEndTornado(); }

  bool ChangeDoAction() const;
  void StartTornado();
  void EndTornado();
  void ActiveDeactiveButton(bool isT);
  void HardEndTornado();
  bool IsDoingTornado() const { return isDoingTornado; }

 private:
  void Unsubscribe();
  bool isDoingTornado = false;
  bool subscribed_ = false;
};

class TornadoUIUpdater : public Component {
 public:
  Ref<TornadoAbility> ability;
  Ref<Slider> slider;

  void OnStart() override;
  void OnLateUpdate() override;

 private:
  float totalTornadoPower = 0.0f;
  float currentTornadoPower = 0.0f;
};

class TornaddoManager : public Component {
 public:
  std::vector<Ref<GameObject>> wayPoints;
  std::vector<float> speeds;

  void OnTriggerEnter(Collider& /*other*/) override {}
  void OnDisable() override {}
};

}  // namespace mc
