// Default object names of the rig bones.
#include "platform/anim/HumanBone.h"

namespace mc {

// Maps rig roles to fixed object names, and IK goals to the hand or foot bone they drive. Both are
// plain switches without state, and the names are string literals, so the returned pointers stay
// valid for the whole run.
const char* DefaultBoneName(HumanBone bone) {
  switch (bone) {
    case HumanBone::Hips: return "Hips";
    case HumanBone::Spine: return "Spine";
    case HumanBone::Chest: return "Chest";
    case HumanBone::Neck: return "Neck";
    case HumanBone::Head: return "Head";
    case HumanBone::LeftShoulder: return "LeftShoulder";
    case HumanBone::LeftUpperArm: return "LeftUpperArm";
    case HumanBone::LeftLowerArm: return "LeftLowerArm";
    case HumanBone::LeftHand: return "LeftHand";
    case HumanBone::RightShoulder: return "RightShoulder";
    case HumanBone::RightUpperArm: return "RightUpperArm";
    case HumanBone::RightLowerArm: return "RightLowerArm";
    case HumanBone::RightHand: return "RightHand";
    case HumanBone::LeftUpperLeg: return "LeftUpperLeg";
    case HumanBone::LeftLowerLeg: return "LeftLowerLeg";
    case HumanBone::LeftFoot: return "LeftFoot";
    case HumanBone::RightUpperLeg: return "RightUpperLeg";
    case HumanBone::RightLowerLeg: return "RightLowerLeg";
    case HumanBone::RightFoot: return "RightFoot";
    // Count is no bone; it is listed so that the switch covers the whole enum without a default,
    // which lets compilers warn when a new bone has no name.
    case HumanBone::Count: break;
  }
  // Reached for Count or a value cast from outside the enum; callers get an empty string, not
  // null.
  return "";
}

HumanBone GoalBone(AvatarIKGoal goal) {
  switch (goal) {
    case AvatarIKGoal::LeftFoot: return HumanBone::LeftFoot;
    case AvatarIKGoal::RightFoot: return HumanBone::RightFoot;
    case AvatarIKGoal::LeftHand: return HumanBone::LeftHand;
    case AvatarIKGoal::RightHand: return HumanBone::RightHand;
  }
  return HumanBone::RightHand;
}

}  // namespace mc
