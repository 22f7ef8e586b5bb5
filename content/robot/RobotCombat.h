// RobotCombat: the player robot's fighting content: limb hitboxes, strike volumes and effects, the combat
// abilities and the held-button combo driver, the attack states and clips of its animator, a melee weapon
// in its inventory, and the on-screen combat controls.
#pragma once

#include "platform/math/Math.h"

namespace mc {

class GameManager;
class GameObject;
class RobotController;
class Scene;

namespace robot_combat {

// Base-layer states added to the robot's controller.
inline constexpr const char* kCombatSelect = "CombatSelect";  // guard; numbers the next bare-hand blow
inline constexpr const char* kCombatHits[] = {"CombatJab", "CombatCross", "CombatFrontKick", "CombatRoundKick"};
inline constexpr const char* kSwordSelect = "SwordSelect";  // guard with the sword; numbers the next swing
inline constexpr const char* kSwordSwings[] = {"SwordSlash", "SwordBackhand", "SwordChop"};
// The held-button combo and the one-off attacks: each state is named after its trigger.
inline constexpr const char* kPunch = "Punch";
inline constexpr const char* kStrikeKick = "StrikeKick";
inline constexpr const char* kPunchB = "PunchB";
inline constexpr const char* kBigKick = "BigKick";
inline constexpr const char* kKick = "Kick";
inline constexpr const char* kGroundSmash = "GroundSmash";
inline constexpr const char* kBlastAttack = "BlastAttack";

inline constexpr int kComboSteps = 4;
inline constexpr int kSwordSteps = 3;
// Clear of the bare hands (0) and of the guns' ids.
inline constexpr int kSwordWeaponId = 10;
// A blow may chain into the next one from this far into it while the attack button is held.
inline constexpr float kChainTime = 0.8f;

// Limb hitboxes. Foot soldiers count any hit as theirs (a fixed amount), others take this.
inline constexpr float kLimbDamage = 25.0f;
inline constexpr float kSwordDamage = 40.0f;
inline constexpr float kLimbForce = 2.5f;   // push: metres per second away from the robot; stays in reach
inline constexpr float kSwordForce = 8.0f;
// Limb hitbox balls, in the hand's and foot's frames (a hand's -Y runs on along the arm).
inline constexpr Vec3 kFistHitboxOffset{0.0f, -0.55f, 0.05f};
inline constexpr float kFistHitboxRadius = 0.9f;
inline constexpr Vec3 kFootHitboxOffset{0.0f, 0.0f, 0.3f};
inline constexpr float kFootHitboxRadius = 0.8f;

// Strike volumes: damage per strike and the kick's push (newtons, along the robot's facing).
inline constexpr int kPunchDamage = 50;
inline constexpr int kStrikeKickDamage = 75;
inline constexpr int kPunchBDamage = 50;
inline constexpr int kBigKickDamage = 120;
inline constexpr int kKickDamage = 150;
inline constexpr float kKickStrength = 4000.0f;
inline constexpr int kSmashDamage = 200;
inline constexpr int kEnergyDamage = 150;

// Names of the objects this adds under the robot.
inline constexpr const char* kSwordName = "Sword";
inline constexpr const char* kMeleeButtonName = "MeeleButton";
inline constexpr const char* kKickButtonName = "KickButton";

}  // namespace robot_combat

// Adds the robot's melee to a robot built by BuildRobot: hitboxes on the hand and foot bones, the strike
// volumes and smash and energy-ball effects (hidden), CombatAbility and MelleAbility after the controller's
// other abilities, a CharacterCombatController, the attack states of its animator controller (once per
// controller), the kick prompt sensor, and a sword in its inventory. Everything it creates takes the robot's
// layer. A robot that already has them is left as it is.
void AddRobotCombat(Scene& scene, GameObject& robot, RobotController& controller);

// The on-screen combat controls under `robot_controls`: the hold button "MeeleButton", the kick button the
// kick prompt shows, and the manager's smash and bolt buttons bound to the robot's ground smash and energy
// ball. `robot` must have had AddRobotCombat. Controls that already have the button are left as they are.
void AddRobotCombatControls(Scene& scene, GameObject& robot_controls, GameObject& robot, GameManager& gm);

}  // namespace mc
