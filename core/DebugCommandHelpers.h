// What the game's debug commands share: the argument check and placing the player beside a target.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace mc {

class GameObject;

namespace debug_commands {

// True for an empty argument list; otherwise false with the reason in error.
bool NoArgs(const std::vector<std::string>& args, std::string& error);

// Stands the player on the ground `metres` from the target along the flat direction `away` (at the target's
// own level, not on a roof beside it), at rest. False with the reason in error when there is no ground there.
bool StandNear(GameObject& player, const GameObject& target, const Vec3& away, float metres, std::string& error);

// Turns the player toward the point; the robot's camera swings behind it at once, so the camera's forward
// (which strafing attacks face) agrees with the body.
void FaceToward(GameObject& player, const Vec3& point, GameObject* camera);

}  // namespace debug_commands
}  // namespace mc
