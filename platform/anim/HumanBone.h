// HumanBone: the rig bones game code asks for by role, and the object names they have by default.
#pragma once

namespace mc {

enum class HumanBone {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  LeftShoulder,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightShoulder,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
  Count,
};

// The role's name ("LeftShoulder", "RightHand", "Head"...), used to find the bone under the animated object.
const char* DefaultBoneName(HumanBone bone);

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

HumanBone GoalBone(AvatarIKGoal goal);

}  // namespace mc
