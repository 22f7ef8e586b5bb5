// The police of the gameplay scene: the policeman and the robot policeman, the police car (siren, light bar,
// doors and two spots for its policemen, or the transformer that turns into the robot), the police tank body
// and the police helicopter body with its turning rotor, and their placement in the city.
#pragma once

#include <memory>

#include "platform/math/Math.h"

namespace mc {

class AnimatorController;
class GameManager;
class GameObject;
class Scene;
struct CityLayout;
struct Template;

namespace police {

inline constexpr int kCarHealth = 300;     // a kick combo, two smashes, or one projectile
inline constexpr int kTankHealth = 900;
inline constexpr int kHelicopterHealth = 600;
inline constexpr int kLifeValue = 2;
inline constexpr float kCarSpeed = 9.0f;  // a little faster than the sprinting robot
inline constexpr float kTankSpeed = 5.0f;
inline constexpr float kHelicopterSpeed = 7.0f;
inline constexpr float kCarRangeRadius = 9.0f;          // the car stops and lets its men out within this
inline constexpr float kHelicopterHoverHeight = 16.0f;  // the airframe flies this high above its agent
inline constexpr float kTankStandOff = 14.0f;           // metres from the player where the tank stops
inline constexpr float kHelicopterStandOff = 10.0f;
// A policeman's laser hurts half as much as a soldier's rifle: the police come on top of the soldiers.
inline constexpr int kPolicemanShootDamage = 3;
inline constexpr int kRobotPolicemanShootDamage = 5;
inline constexpr float kPolicemanHealth = 150.0f;  // lightly armoured: a few rifle hits
inline constexpr float kRobotPolicemanHealth = 400.0f;
// The police start this far (in metres) from the player's spawn, so the first of them arrive after the
// first soldiers.
inline constexpr float kStartNearest = 80.0f;
inline constexpr float kStartFarthest = 220.0f;

}  // namespace police

struct PoliceCarSettings {
  bool transformer = false;  // turns into the robot policeman instead of letting men out
  bool dual = true;          // lets out a second policeman
  bool on_pursuit = true;
  int pool_number = 1;
};

// A foot policeman: a soldier in police blue with the laser gun, member of the police foot pool. Its
// animation starts switched off; the car that lets it out switches it on.
std::shared_ptr<const Template> PolicemanTemplate();
// The transformer's robot policeman: a large police soldier whose agent and chase the car switches on.
std::shared_ptr<const Template> RobotPolicemanTemplate();

// Each builds an active vehicle at `position` facing `rotation` in the scene and returns its root.
GameObject& BuildPoliceCar(Scene& scene, const Vec3& position, const Quat& rotation,
                           const PoliceCarSettings& settings = {});
// Tank and helicopter: a navigation-agent chase and PoliceCarHealth; the turret AI is attached separately
// (PoliceCarHealth::TankAI / HelicopterAI switch it with the vehicle's life).
GameObject& BuildPoliceTank(Scene& scene, const Vec3& position, const Quat& rotation);
GameObject& BuildPoliceHelicopter(Scene& scene, const Vec3& position, const Quat& rotation);

// The police car's "DoorOpen" and "TransformToRobot" triggers and their states.
std::shared_ptr<AnimatorController> PoliceCarController();

// Places two police cars and a transformer car, one tank and one helicopter on the streets around the
// player's spawn, all chasing from the start, and registers the trace's "police" count.
void AddPolice(Scene& scene, GameManager& gm, const CityLayout& layout);

}  // namespace mc
