// The catalogues' entries and looks, shared by the main menu's previews and the gameplay scene's skins.
#pragma once

#include <array>

#include "platform/math/Math.h"

namespace mc {

struct RobotLook {
  const char* name;
  Vec4 armour;  // the chest and limbs
  Vec4 accent;  // the head, pads and trims
  float power, damage, range, reload;
  int price;  // 0: unlocked from the start
};

struct VehicleLook {
  const char* name;
  Vec4 body;
  Vec4 trim;  // a car's cabin, a horse's wings and mane
  float speed, handling, braking, fuel;
  int price;
};

inline constexpr std::array<RobotLook, 4> kRobotLooks{{
    {"TITAN", {0.55f, 0.60f, 0.68f, 1.0f}, {0.82f, 0.18f, 0.14f, 1.0f}, 0.5f, 0.5f, 0.4f, 0.6f, 0},
    {"VIPER", {0.20f, 0.55f, 0.25f, 1.0f}, {0.95f, 0.85f, 0.20f, 1.0f}, 0.6f, 0.6f, 0.5f, 0.7f, 2000},
    {"GOLIATH", {0.80f, 0.62f, 0.18f, 1.0f}, {0.15f, 0.15f, 0.18f, 1.0f}, 0.85f, 0.75f, 0.45f, 0.4f, 5000},
    {"PHANTOM", {0.18f, 0.20f, 0.42f, 1.0f}, {0.60f, 0.25f, 0.90f, 1.0f}, 0.75f, 0.9f, 0.8f, 0.85f, 10000},
}};

inline constexpr std::array<VehicleLook, 3> kCarLooks{{
    {"STREET RACER", {0.85f, 0.15f, 0.12f, 1.0f}, {0.15f, 0.18f, 0.22f, 1.0f}, 0.6f, 0.6f, 0.5f, 0.6f, 0},
    {"THUNDER GT", {0.15f, 0.35f, 0.85f, 1.0f}, {0.90f, 0.90f, 0.95f, 1.0f}, 0.8f, 0.7f, 0.6f, 0.5f, 3000},
    {"NIGHT HAWK", {0.10f, 0.10f, 0.12f, 1.0f}, {0.95f, 0.60f, 0.10f, 1.0f}, 0.95f, 0.8f, 0.75f, 0.4f, 8000},
}};

inline constexpr std::array<VehicleLook, 3> kAnimalLooks{{
    {"STALLION", {0.45f, 0.28f, 0.15f, 1.0f}, {0.10f, 0.08f, 0.06f, 1.0f}, 0.6f, 0.7f, 0.6f, 0.6f, 0},
    {"SNOW MARE", {0.92f, 0.92f, 0.95f, 1.0f}, {0.55f, 0.75f, 0.95f, 1.0f}, 0.7f, 0.8f, 0.65f, 0.7f, 2500},
    {"NIGHTMARE", {0.12f, 0.10f, 0.14f, 1.0f}, {0.90f, 0.20f, 0.10f, 1.0f}, 0.9f, 0.75f, 0.7f, 0.8f, 6000},
}};

}  // namespace mc
