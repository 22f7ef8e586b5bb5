// Animator: root motion from the base layer's clips, and bone poses from the clips' bone tracks.
#include <cstring>

#include "platform/anim/Animator.h"
#include "platform/runtime/Engine.h"

namespace mc {

namespace {

// Searches depth first and tests a child before its own descendants, so among objects sharing the
// name the first on that path wins. The root itself is not a candidate.
Transform* FindDescendant(const Transform& root, std::string_view name) {
  for (Transform* child : root.Children()) {
    if (child->Owner().Name() == name) return child;
    if (Transform* found = FindDescendant(*child, name)) return found;
  }
  return nullptr;
}

// The blend's working arrays, one set for every animator (a pass poses one at a time): they stay in the
// cache where a set per animator would be a few more lines to fetch per figure.
struct AnimatorPoseScratch {
  // The pose arrays carry the result from layer to layer, while the layer arrays are zeroed for
  // each one. The weight arrays record how much clip weight a bone received, which tells an
  // undriven bone from one driven to zero.
  std::vector<Vec3> pose_position, layer_position;
  std::vector<Quat> pose_rotation, layer_rotation;
  std::vector<float> layer_position_weight, layer_rotation_weight;
};

AnimatorPoseScratch& AnimatorPoseWork() {
  thread_local AnimatorPoseScratch scratch;
  return scratch;
}

// Yields null for a child out of range or without a clip. A single clip answers as child 0,
// matching the child_count of 1 set by PrepareSlot.
const AnimationClip* ChildClip(const AnimatorState& st, size_t child) {
  if (st.motion.tree) return child < st.motion.tree->ChildCount() ? st.motion.tree->Children()[child].clip.get() : nullptr;
  return child == 0 ? st.motion.clip.get() : nullptr;
}

}  // namespace

// ---- root motion ----------------------------------------------------------------------------------

void Animator::AccumulateSlotMotion(int layer, const Slot& slot, float weight) {
  if (weight <= 0.0f || slot.state < 0) return;
  const AnimatorState& st = controller_->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(slot.state)];
  for (size_t c = 0; c < slot.child_count; ++c) {
    const float w = weight * slot.weights[c];
    const AnimationClip* clip = ChildClip(st, c);
    if (w <= 0.0f || !clip || !clip->HasRootMotion()) continue;
    Vec3 position(0.0f);
    float turn = 0.0f;
    clip->IntegrateRootMotion(slot.prev_time, slot.time, position, turn);
    // Each child adds its share: moves of 0.1 and 0.3 at weights 0.75 and 0.25 give 0.075 + 0.075
    // = 0.15. The sum stays in the object's local frame until RootMotionStage rotates it.
    root_local_ += position * w;
    root_turn_ += turn * w;
  }
}

void Animator::AccumulateRootMotion(const LayerRuntime& l) {
  // The two shares add up to 1, so a fade hands over from one state's motion to the other's
  // without doubling it.
  const float next = NextWeight(l);
  AccumulateSlotMotion(0, l.current, 1.0f - next);
  if (l.in_transition) AccumulateSlotMotion(0, l.next, next);
}

void Animator::RootMotionStage() {
  Transform& transform = GetTransform();
  // Without motion the delta is exactly zero whatever the rotation: a crowd moved by its agents skips the
  // read of its world rotation.
  delta_position_ = root_local_ == Vec3(0.0f) ? Vec3(0.0f) : transform.Rotation() * root_local_;
  delta_rotation_ = root_turn_ == 0.0f ? kIdentity : AngleAxis(root_turn_, axis::Up);
  // Both deltas are set by now, so the behaviours run with this pass's values in place.
  CallMoves();
  if (Halted()) return;

  // A component that overrides OnRootMotion takes the motion over; the base hook marks itself unused.
  PickHookUsers(root_motion_pick_, kHookRootMotion);
  bool handled = false;
  const bool running = OfferHook(root_motion_pick_, kHookRootMotion, [&](Component& c) {
    GetEngine().SafeCall(c, "OnRootMotion", [&] { c.OnRootMotion(); });
    // Asked after the call, because a component that merely inherits the base hook is marked as
    // not using it when that hook runs.
    if (c.UsesHook(kHookRootMotion)) handled = true;
  });
  if (!running) return;
  if (handled || !apply_root_motion_) return;
  if (root_local_ == Vec3(0.0f) && root_turn_ == 0.0f) return;
  // delta_position_ is already in world space and is simply added; the turn is multiplied on the
  // right, which makes it a turn about the object's own up axis.
  transform.SetPositionAndRotation(transform.Position() + delta_position_, transform.Rotation() * delta_rotation_);
}

void Animator::PickHookUsers(HookPick& pick, Component::Hook hook) {
  const GameObject& owner = Owner();
  // The pick holds raw pointers taken from one version of the component list, so a new version
  // forces a rebuild, while an unchanged one costs a single comparison.
  if (owner.ComponentsVersion() == pick.version) return;
  pick.users.clear();
  for (const auto& c : owner.Components())
    if (c.get() != this && c->UsesHook(hook)) pick.users.push_back(c.get());
  pick.version = owner.ComponentsVersion();
  pick.listed = owner.Components().size();
}

// Drops those found not using the hook; a pick the list has outgrown is made again at the next stage.
void Animator::PruneHookUsers(HookPick& pick, Component::Hook hook) {
  // After a change to the list the stored pointers may belong to removed components, so the
  // version is compared before any of them is followed.
  if (Owner().ComponentsVersion() != pick.version) return;
  std::erase_if(pick.users, [hook](const Component* c) { return !c->UsesHook(hook); });
}

// ---- bones ----------------------------------------------------------------------------------------

Transform* Animator::FindBone(std::string_view name) {
  // A handle whose object is gone falls through to a fresh search, which overwrites the entry.
  // Failed searches are not cached, so a missing name walks the whole subtree on each call.
  if (auto it = bone_cache_.find(name); it != bone_cache_.end())
    if (GameObject* o = it->second.Get()) return &o->GetTransform();
  Transform* found = FindDescendant(GetTransform(), name);
  if (found) bone_cache_[std::string(name)] = found->Owner().GetRef();
  return found;
}

Transform* Animator::GetBoneTransform(HumanBone bone) {
  const std::string& name = BoneName(bone);
  Transform* t = FindBone(name);
  if (!t) Report("bone:" + name, Who() + ": no bone \"" + name + "\" under the object");
  return t;
}

void Animator::SetBoneName(HumanBone bone, std::string name) {
  if (bone != HumanBone::Count) bone_names_[static_cast<size_t>(bone)] = std::move(name);
}

const std::string& Animator::BoneName(HumanBone bone) const {
  static const std::string none;
  return bone == HumanBone::Count ? none : bone_names_[static_cast<size_t>(bone)];
}

// Animators with the same rest pose end up pointing at one table, found by comparing bytes. The
// table is const, so a change is made on a copy, as DriveBone does.
std::shared_ptr<const Animator::BoneRestTable> Animator::ShareRest(BoneRestTable table) {
  // Per thread, as the pose scratch; the tables are only ever read once made.
  thread_local std::vector<std::shared_ptr<const BoneRestTable>> shared;
  constexpr size_t kMaxShared = 256;
  for (const auto& known : shared)
    if (known->size() == table.size() &&
        (table.empty() || std::memcmp(known->data(), table.data(), table.size() * sizeof(BoneRest)) == 0))
      return known;
  auto made = std::make_shared<const BoneRestTable>(std::move(table));
  // Beyond the limit a new table is still returned but not remembered, which bounds both the
  // linear search and the memory this list keeps alive.
  if (shared.size() < kMaxShared) shared.push_back(made);
  return made;
}

void Animator::BindBones() {
  // Set even if bones turn out to be missing, so PoseBones does not search for them again on every
  // pass.
  bones_bound_ = true;
  bones_astray_ = true;  // checked at the first pose
  const std::vector<std::string>& names = controller_->BoneNames();
  // bones_, bone_objects_ and the rest table share one index, which the track bindings use as
  // well. A bone that is not found keeps its place with found left false, so the indexes after it
  // do not shift.
  bones_.assign(names.size(), BoneBinding{});
  bone_objects_.assign(names.size(), Ref<GameObject>());
  BoneRestTable rest(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    Transform* t = FindBone(names[i]);
    if (!t) {
      Report("bone:" + names[i], Who() + ": no bone \"" + names[i] + "\" under the object");
      continue;
    }
    bone_objects_[i] = t->Owner().GetRef();
    bones_[i].transform = t;
    // The rest pose is whatever the object holds at this moment, so binding has to come before the
    // first pose is written.
    rest[i].position = t->LocalPosition();
    rest[i].rotation = t->LocalRotation();
    bones_[i].found = true;
  }
  bone_rest_ = ShareRest(std::move(rest));
}

// Returns the bone's index, reusing the entry of one that is already driven. New bones go at the
// end, which keeps existing indexes valid.
int Animator::DriveBone(Transform& t) {
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].found && bone_objects_[i].Get() == &t.Owner()) return static_cast<int>(i);
  BoneBinding b;
  b.transform = &t;
  bones_astray_ = true;  // checked at the next pose
  b.found = true;
  bones_.push_back(b);
  bone_objects_.push_back(t.Owner().GetRef());
  BoneRestTable rest = bone_rest_ ? *bone_rest_ : BoneRestTable();
  rest.push_back(BoneRest{t.LocalPosition(), t.LocalRotation()});
  bone_rest_ = ShareRest(std::move(rest));
  return static_cast<int>(bones_.size() - 1);
}

// Adds the slot's weighted samples to the layer arrays, which PoseBones has sized and zeroed
// beforehand; mixing with other layers is left to PoseBones.
void Animator::PoseSlot(int layer, const Slot& slot, float weight) {
  if (weight <= 0.0f || slot.state < 0) return;
  const AnimatorState& st = controller_->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(slot.state)];
  const AnimatorController::StateBinding& binding = controller_->Binding(layer, slot.state);
  const size_t bone_count = bones_.size();
  const BoneRest* rest = bone_rest_->data();
  AnimatorPoseScratch& work = AnimatorPoseWork();
  for (size_t c = 0; c < slot.child_count && c < binding.track_bones.size(); ++c) {
    const float w = weight * slot.weights[c];
    const AnimationClip* clip = ChildClip(st, c);
    if (w <= 0.0f || !clip) continue;
    const std::vector<BoneTrack>& tracks = clip->BoneTracks();
    const std::vector<int>& track_bones = binding.track_bones[c];
    const float t = clip->SampleTime(slot.time);
    for (size_t k = 0; k < tracks.size() && k < track_bones.size(); ++k) {
      // A negative index becomes a huge size_t, so the one comparison below rejects it together
      // with indexes past the end.
      const size_t bi = static_cast<size_t>(track_bones[k]);
      if (bi >= bone_count || !bones_[bi].found) continue;
      const BoneTrack& track = tracks[k];
      if (track.has_position) {
        work.layer_position[bi] += track.PositionAt(t, rest[bi].position) * w;
        work.layer_position_weight[bi] += w;
      }
      if (track.has_rotation) {
        Quat q = track.RotationAt(t);
        // q and -q are the same rotation, yet equal halves of them would add up to zero. Each
        // sample is therefore turned to the rest rotation's side before it is summed.
        if (glm::dot(q, rest[bi].rotation) < 0.0f) q = -q;
        work.layer_rotation[bi] = work.layer_rotation[bi] + q * w;
        work.layer_rotation_weight[bi] += w;
      }
    }
  }
}

void Animator::PoseBones() {
  if (!bones_bound_) BindBones();
  const size_t n = bones_.size();
  if (n == 0) return;
  AnimatorPoseScratch& work = AnimatorPoseWork();
  std::vector<Vec3>& pose_position = work.pose_position;
  std::vector<Quat>& pose_rotation = work.pose_rotation;
  std::vector<Vec3>& layer_position = work.layer_position;
  std::vector<Quat>& layer_rotation = work.layer_rotation;
  std::vector<float>& layer_position_weight = work.layer_position_weight;
  std::vector<float>& layer_rotation_weight = work.layer_rotation_weight;
  pose_position.resize(n);
  pose_rotation.resize(n);
  layer_position.resize(n);
  layer_rotation.resize(n);
  layer_position_weight.resize(n);
  layer_rotation_weight.resize(n);
  const BoneRest* rest = bone_rest_->data();
  // Each pass starts from the rest pose, not from the last result, so a bone that no clip drives
  // any more returns to rest.
  for (size_t i = 0; i < n; ++i) {
    pose_position[i] = rest[i].position;
    pose_rotation[i] = rest[i].rotation;
  }
  for (size_t li = 0; li < layers_.size(); ++li) {
    const LayerRuntime& l = layers_[li];
    const float layer_weight = li == 0 ? 1.0f : l.weight;
    if (layer_weight <= 0.0f || !l.started || l.current.state < 0) continue;
    std::fill(layer_position.begin(), layer_position.end(), Vec3(0.0f));
    std::fill(layer_rotation.begin(), layer_rotation.end(), Quat(0, 0, 0, 0));
    std::fill(layer_position_weight.begin(), layer_position_weight.end(), 0.0f);
    std::fill(layer_rotation_weight.begin(), layer_rotation_weight.end(), 0.0f);
    const float next = NextWeight(l);
    PoseSlot(static_cast<int>(li), l.current, 1.0f - next);
    if (l.in_transition) PoseSlot(static_cast<int>(li), l.next, next);
    for (size_t i = 0; i < n; ++i) {
      const float wp = layer_position_weight[i];
      // On the base layer a bone with a summed weight of 0.75 takes the other 0.25 from the rest
      // pose. On an upper layer dividing by wp gives the clips' average, and the bone moves
      // towards it by layer weight times wp: 0.5 and 0.5 take it a quarter of the way.
      if (wp > 0.0f) {
        if (li == 0)  // the base layer fills what its clips leave with the rest pose
          pose_position[i] = layer_position[i] + pose_position[i] * std::max(0.0f, 1.0f - wp);
        else
          pose_position[i] = Lerp(pose_position[i], layer_position[i] / wp, layer_weight * std::min(1.0f, wp));
      }
      const float wr = layer_rotation_weight[i];
      if (wr > 0.0f) {
        if (li == 0) {
          Quat q = layer_rotation[i] + pose_rotation[i] * std::max(0.0f, 1.0f - wr);
          pose_rotation[i] = glm::normalize(q);
        } else {
          // Rotations need no division by wr, because normalising removes the scale that the
          // weights left.
          pose_rotation[i] = Slerp(pose_rotation[i], glm::normalize(layer_rotation[i]), layer_weight * std::min(1.0f, wr));
        }
      }
    }
  }
  // The handles are read only when the subtree changed shape: each sits beside its object's life token,
  // a cache miss per bone in a crowd.
  // A bone moved out from under the object could go without that stamp knowing: while one is, they are
  // read every pass.
  const Transform& root = GetTransform();
  if (root.SubtreeShapeStamp() != bones_shape_ || bones_astray_) {
    // Cleared first and raised again by any bone found outside the object, so the check repeats
    // each pass until none is.
    bones_astray_ = false;
    for (size_t i = 0; i < bones_.size(); ++i) {
      BoneBinding& b = bones_[i];
      GameObject* o = b.found ? bone_objects_[i].Get() : nullptr;
      // An object that is gone leaves a null transform here, and the write loop below passes over
      // that bone.
      b.transform = o ? &o->GetTransform() : nullptr;
      if (b.transform && !b.transform->IsChildOf(root)) bones_astray_ = true;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    Transform* t = bones_[i].transform;
    if (!t) continue;
    if (t->LocalPosition() != pose_position[i]) t->SetLocalPosition(pose_position[i]);
    if (t->LocalRotation() != pose_rotation[i]) t->SetLocalRotation(pose_rotation[i]);
  }
  bones_shape_ = root.SubtreeShapeStamp();  // position writes above stamp it; none moves a bone away
}

}  // namespace mc
