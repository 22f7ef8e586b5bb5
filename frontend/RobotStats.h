// RobotStats and CarStats: one catalogue entry each (a robot, a car or an animal), with its unlock state.
#pragma once

#include <array>
#include <string>

#include "platform/runtime/Component.h"

namespace mc {

// What every entry has; the four bar values are the subclass's own fields.
class CatalogueEntry : public Component {
 public:
  int Index = 0;
  std::string Name;
  std::string Key;                   // unlock key stem
  bool OverRideKeyIndexing = false;  // the unlock key is Key alone, not Key followed by Index
  bool IsUnlocked = false;
  int UnlockPrice = 0;               // coins
  bool DefaultUnlockedItem = false;

  // Reads the unlock state: a default item is always unlocked, any other when its key holds 1.
  void OnCreate() override;
  std::string UnlockKey() const;
  virtual std::array<float, 4> Bars() const = 0;
};

class RobotStats : public CatalogueEntry {
 public:
  float Power = 0.0f, Damage = 0.0f, Range = 0.0f, Reload = 0.0f;  // 0..1
  std::array<float, 4> Bars() const override { return {Power, Damage, Range, Reload}; }
};

// A car or an animal.
class CarStats : public CatalogueEntry {
 public:
  float Speed = 0.0f, Handling = 0.0f, Braking = 0.0f, Fuel = 0.0f;  // 0..1
  std::array<float, 4> Bars() const override { return {Speed, Handling, Braking, Fuel}; }
};

}  // namespace mc
