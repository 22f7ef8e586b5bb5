// Animator: the IK stage: OnIK hooks, limb goals (two-bone when the rig has the joints) and look-at.
#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/runtime/Engine.h"

namespace mc {

// Stores IK goals and look-at settings, then bends the posed bones towards them. The setters only
// record values; IKStage clears the old weights, offers OnIK for each layer with the IK pass on,
// and then runs ApplyIK once for all layers if a weight was set. Weights therefore have to be set
// anew in OnIK on each run, while goal positions and rotations persist. Limbs are solved first and
// the look-at last.
void Animator::SetIKPosition(AvatarIKGoal goal, const Vec3& position) { goals_[Index(goal)].position = position; }
void Animator::SetIKRotation(AvatarIKGoal goal, const Quat& rotation) { goals_[Index(goal)].rotation = rotation; }
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  goals_[Index(goal)].position_weight = Clamp01(weight);
  ik_weights_set_ = true;
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  goals_[Index(goal)].rotation_weight = Clamp01(weight);
  ik_weights_set_ = true;
}

void Animator::SetLookAtWeight(float weight, float body, float head, float eyes, float clamp) {
  look_at_ = LookAtWeights{Clamp01(weight), Clamp01(body), Clamp01(head), Clamp01(eyes), Clamp01(clamp)};
  ik_weights_set_ = true;
}

void Animator::IKStage() {
  const auto& defs = controller_->Layers();
  bool any = false;
  for (size_t li = 0; li < defs.size() && li < layers_.size(); ++li) any = any || defs[li].ik_pass;
  if (!any) return;
  // Weights nobody set since the last reset are 0 already: a crowd without IK leaves its goals unread.
  if (ik_weights_set_) {
    for (IKGoalState& g : goals_) g.position_weight = g.rotation_weight = 0.0f;
    look_at_.weight = 0.0f;
    ik_weights_set_ = false;
  }
  PickHookUsers(ik_pick_, kHookIK);
  for (size_t li = 0; li < defs.size() && li < layers_.size(); ++li) {
    if (!defs[li].ik_pass) continue;
    const int layer = static_cast<int>(li);
    if (!OfferHook(ik_pick_, kHookIK, [&](Component& c) { GetEngine().SafeCall(c, "OnIK", [&] { c.OnIK(layer); }); }))
      return;
  }
  if (!pose_skipped_ && ik_weights_set_) ApplyIK();  // goals on a pose left out wait for it (CatchUpPose)
}

void Animator::ApplyIK() {
  for (size_t g = 0; g < goals_.size(); ++g) {
    const IKGoalState& goal = goals_[g];
    if (goal.position_weight <= 0.0f && goal.rotation_weight <= 0.0f) continue;
    Transform* end = GetBoneTransform(GoalBone(static_cast<AvatarIKGoal>(g)));
    if (!end) continue;
    // The weight blends the target, not the joint angles: at 0.5 the limb is solved for the
    // halfway point.
    if (goal.position_weight > 0.0f) SolveLimb(*end, Lerp(end->Position(), goal.position, goal.position_weight));
    // Comes after the limb solve, since turning the upper joints also turns the end bone.
    if (goal.rotation_weight > 0.0f) {
      DriveBone(*end);
      end->SetRotation(Slerp(end->Rotation(), goal.rotation, goal.rotation_weight));
    }
  }
  ApplyLookAt();
}

// Two-bone IK over the end bone's parent and grandparent when both belong to the rig: bend the middle
// joint so the limb spans the target distance, then swing the upper joint onto the target. Otherwise the
// end bone is moved to the target.
void Animator::SolveLimb(Transform& end, const Vec3& target) {
  Transform& self = GetTransform();
  Transform* mid = end.Parent();
  Transform* upper = mid ? mid->Parent() : nullptr;
  const bool chain = mid && upper && mid != &self && upper != &self && upper->IsChildOf(self);
  const Vec3 a = chain ? upper->Position() : Vec3(0.0f);
  const Vec3 b = chain ? mid->Position() : Vec3(0.0f);
  const Vec3 c0 = end.Position();
  const float l1 = chain ? Distance(a, b) : 0.0f;
  const float l2 = chain ? Distance(b, c0) : 0.0f;
  // Near-zero bone lengths would break the division by 2 * l1 * l2 below; the same minimum keeps
  // the lower limit of reach from passing the upper one.
  if (!chain || l1 < 1e-4f || l2 < 1e-4f) {
    DriveBone(end);
    end.SetPosition(target);
    return;
  }
  DriveBone(*upper);
  DriveBone(*mid);
  DriveBone(end);

  // The limb can neither stretch past l1 + l2 nor fold below their difference: with two 0.4 bones,
  // a target 1.0 away is solved for 0.7999.
  const float reach = Clamp(Distance(target, a), std::fabs(l1 - l2) + 1e-4f, l1 + l2 - 1e-4f);
  const Vec3 ba = a - b;
  const Vec3 bc = c0 - b;
  const float current_angle = Angle(ba, bc);
  // Law of cosines for the angle at the middle joint: l1, l2 and reach all 0.4 give 0.16 / 0.32 =
  // 0.5, so 60 degrees. From a current 90 the joint turns by -30.
  const float cos_wanted = Clamp((l1 * l1 + l2 * l2 - reach * reach) / (2.0f * l1 * l2), -1.0f, 1.0f);
  const float wanted_angle = std::acos(cos_wanted) * kRad2Deg;
  Vec3 bend_axis = Cross(ba, bc);
  // A straight limb has no bend plane, so the animator's right axis supplies one, or its up axis
  // when the limb runs along right.
  if (SqrLength(bend_axis) < 1e-10f) bend_axis = Cross(ba, self.Right());
  if (SqrLength(bend_axis) < 1e-10f) bend_axis = Cross(ba, self.Up());
  bend_axis = Normalized(bend_axis);
  mid->SetRotation(AngleAxis(wanted_angle - current_angle, bend_axis) * mid->Rotation());

  // Read again because bending the middle joint moved the end bone.
  const Vec3 c1 = end.Position();
  if (SqrLength(c1 - a) > 1e-10f && SqrLength(target - a) > 1e-10f)
    upper->SetRotation(FromToRotation(c1 - a, target - a) * upper->Rotation());
}

void Animator::ApplyLookAt() {
  if (look_at_.weight <= 0.0f) return;
  // Limit on the angle from the body's forward, not the bone's: clamp 0 gives 180 degrees, 0.5
  // gives 135 and 1 gives 90.
  const float max_angle = 180.0f * (1.0f - 0.5f * look_at_.clamp);
  const Vec3 body_forward = GetTransform().Forward();
  auto turn = [&](Transform& bone, float weight) {
    if (weight <= 0.0f) return;
    Vec3 to = look_at_position_ - bone.Position();
    if (SqrLength(to) < 1e-10f) return;
    const float angle = Angle(body_forward, to);
    if (angle > max_angle) {
      Vec3 axis = Cross(body_forward, to);
      // A target straight behind leaves the cross product empty, so the turn goes around the up
      // axis.
      if (SqrLength(axis) < 1e-10f) axis = GetTransform().Up();
      to = AngleAxis(max_angle, Normalized(axis)) * body_forward;
    }
    const Vec3 from = bone.Rotation() * axis::Forward;
    DriveBone(bone);
    // Slerp from identity applies just a share of the turn: weight 0.5 covers half the angle.
    bone.SetRotation(Slerp(kIdentity, FromToRotation(from, to), weight) * bone.Rotation());
  };
  // The head's turn is worked out after the spine's is applied, because turn reads the bone's pose
  // when called. Weights multiply: 0.8 overall and 0.5 body turn the spine by 0.4.
  if (look_at_.body > 0.0f)
    if (Transform* spine = FindBone(BoneName(HumanBone::Spine))) turn(*spine, look_at_.weight * look_at_.body);
  if (Transform* head = GetBoneTransform(HumanBone::Head)) turn(*head, look_at_.weight * look_at_.head);
}

}  // namespace mc
