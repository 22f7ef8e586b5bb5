// RobotFigure: the player robot's body of simple shapes on a rig of named bones, with its root at the feet.
#pragma once

#include "platform/math/Math.h"

namespace mc {

class GameObject;
class Scene;

// The rig's proportions (metres). Bones sit at the joints; each bone's shapes hang from it, so turning a
// bone swings its limb about the joint. Every bone has the default name of its role (HumanBone.h), found
// under the robot with Animator::GetBoneTransform or Transform::Find.
struct RobotProportions {
  static constexpr float kHeight = 4.5f;          // feet to the top of the head
  static constexpr float kHipHeight = 2.1f;       // the "Hips" bone above the root
  static constexpr float kUpperLegDrop = 0.1f;    // hip joints below the "Hips" bone
  static constexpr float kHipSpread = 0.38f;      // hip joints either side of the middle
  static constexpr float kUpperLeg = 0.95f;       // hip to knee
  static constexpr float kLowerLeg = 0.9f;        // knee to ankle
  static constexpr float kAnkleHeight = 0.15f;    // ankle above the sole
  static constexpr float kSpine = 0.3f;           // hips to waist
  static constexpr float kChest = 0.6f;           // waist to chest
  static constexpr float kNeck = 0.75f;           // chest to neck
  static constexpr float kHead = 0.15f;           // neck to head
  static constexpr float kShoulderHeight = 0.55f; // shoulders above the "Chest" bone
  static constexpr float kShoulderSpread = 0.6f;  // shoulder joints either side of the middle
  static constexpr float kShoulderToArm = 0.3f;   // shoulder to the upper arm's joint, outward
  static constexpr float kUpperArm = 0.95f;       // shoulder to elbow
  static constexpr float kLowerArm = 0.85f;       // elbow to wrist
  static constexpr float kBodyRadius = 0.85f;     // what the collision capsule needs to enclose the torso
};

// Builds the bones and shapes under `root` (whose position is the point between the feet). Materials are
// made once per figure and shared by its shapes.
void BuildRobotFigure(Scene& scene, GameObject& root);

}  // namespace mc
