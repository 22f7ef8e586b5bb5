// Animator: root motion from the base layer's clips, and bone poses from the clips' bone tracks.
#include "platform/anim/Animator.h"
#include "platform/runtime/Engine.h"

namespace mc {

namespace {

Transform* FindDescendant(const Transform& root, std::string_view name) {
  for (Transform* child : root.Children()) {
    if (child->Owner().Name() == name) return child;
    if (Transform* found = FindDescendant(*child, name)) return found;
  }
  return nullptr;
}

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
    root_local_ += position * w;
    root_turn_ += turn * w;
  }
}

void Animator::AccumulateRootMotion(const LayerRuntime& l) {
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
  CallMoves();
  if (Halted()) return;

  // A component that overrides OnRootMotion takes the motion over; the base hook marks itself unused, and
  // one found unused never takes it again, so only the rest are visited.
  const GameObject& owner = Owner();
  if (owner.ComponentsVersion() != root_motion_version_) {
    root_motion_users_.clear();
    for (const auto& c : owner.Components())
      if (c.get() != this && c->UsesHook(kHookRootMotion)) root_motion_users_.push_back(c.get());
    root_motion_version_ = owner.ComponentsVersion();
  }
  const auto& components = owner.Components();
  const size_t listed = components.size();  // those the pick covers; components added by the hooks follow
  bool handled = false, prune = false;
  auto offer = [&](Component* c) {
    if (c->IsDestroyed() || !c->Enabled()) return true;
    if (!c->UsesHook(kHookRootMotion)) {
      prune = true;
      return true;
    }
    GetEngine().SafeCall(*c, "OnRootMotion", [&] { c->OnRootMotion(); });
    if (c->UsesHook(kHookRootMotion))
      handled = true;
    else
      prune = true;
    return !Halted();
  };
  for (size_t i = 0; i < root_motion_users_.size(); ++i)
    if (!offer(root_motion_users_[i])) return;
  for (size_t i = listed; i < components.size(); ++i)
    if (Component* c = components[i].get(); c != this && !offer(c)) return;
  if (prune && owner.ComponentsVersion() == root_motion_version_)
    std::erase_if(root_motion_users_, [](const Component* c) { return !c->UsesHook(kHookRootMotion); });
  if (handled || !apply_root_motion_) return;
  if (root_local_ == Vec3(0.0f) && root_turn_ == 0.0f) return;
  transform.SetPositionAndRotation(transform.Position() + delta_position_, transform.Rotation() * delta_rotation_);
}

// ---- bones ----------------------------------------------------------------------------------------

Transform* Animator::FindBone(std::string_view name) {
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

void Animator::BindBones() {
  bones_bound_ = true;
  bones_shape_ = GetTransform().SubtreeShapeStamp();
  const std::vector<std::string>& names = controller_->BoneNames();
  bones_.assign(names.size(), BoneBinding{});
  for (size_t i = 0; i < names.size(); ++i) {
    Transform* t = FindBone(names[i]);
    if (!t) {
      Report("bone:" + names[i], Who() + ": no bone \"" + names[i] + "\" under the object");
      continue;
    }
    bones_[i].object = t->Owner().GetRef();
    bones_[i].transform = t;
    bones_[i].rest_position = t->LocalPosition();
    bones_[i].rest_rotation = t->LocalRotation();
    bones_[i].found = true;
  }
}

int Animator::DriveBone(Transform& t) {
  for (size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].found && bones_[i].object.Get() == &t.Owner()) return static_cast<int>(i);
  BoneBinding b;
  b.object = t.Owner().GetRef();
  b.transform = &t;
  b.rest_position = t.LocalPosition();
  b.rest_rotation = t.LocalRotation();
  b.found = true;
  bones_.push_back(b);
  return static_cast<int>(bones_.size() - 1);
}

void Animator::PoseSlot(int layer, const Slot& slot, float weight) {
  if (weight <= 0.0f || slot.state < 0) return;
  const AnimatorState& st = controller_->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(slot.state)];
  const AnimatorController::StateBinding& binding = controller_->Binding(layer, slot.state);
  const size_t bone_count = bones_.size();
  for (size_t c = 0; c < slot.child_count && c < binding.track_bones.size(); ++c) {
    const float w = weight * slot.weights[c];
    const AnimationClip* clip = ChildClip(st, c);
    if (w <= 0.0f || !clip) continue;
    const std::vector<BoneTrack>& tracks = clip->BoneTracks();
    const std::vector<int>& track_bones = binding.track_bones[c];
    const float t = clip->SampleTime(slot.time);
    for (size_t k = 0; k < tracks.size() && k < track_bones.size(); ++k) {
      const size_t bi = static_cast<size_t>(track_bones[k]);
      if (bi >= bone_count || !bones_[bi].found) continue;
      const BoneTrack& track = tracks[k];
      if (track.has_position) {
        layer_position_[bi] += track.PositionAt(t, bones_[bi].rest_position) * w;
        layer_position_weight_[bi] += w;
      }
      if (track.has_rotation) {
        Quat q = track.RotationAt(t);
        if (glm::dot(q, bones_[bi].rest_rotation) < 0.0f) q = -q;
        layer_rotation_[bi] = layer_rotation_[bi] + q * w;
        layer_rotation_weight_[bi] += w;
      }
    }
  }
}

void Animator::PoseBones() {
  if (!bones_bound_) BindBones();
  const size_t n = bones_.size();
  if (n == 0) return;
  pose_position_.resize(n);
  pose_rotation_.resize(n);
  layer_position_.resize(n);
  layer_rotation_.resize(n);
  layer_position_weight_.resize(n);
  layer_rotation_weight_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    pose_position_[i] = bones_[i].rest_position;
    pose_rotation_[i] = bones_[i].rest_rotation;
  }
  for (size_t li = 0; li < layers_.size(); ++li) {
    const LayerRuntime& l = layers_[li];
    const float layer_weight = li == 0 ? 1.0f : l.weight;
    if (layer_weight <= 0.0f || !l.started || l.current.state < 0) continue;
    std::fill(layer_position_.begin(), layer_position_.end(), Vec3(0.0f));
    std::fill(layer_rotation_.begin(), layer_rotation_.end(), Quat(0, 0, 0, 0));
    std::fill(layer_position_weight_.begin(), layer_position_weight_.end(), 0.0f);
    std::fill(layer_rotation_weight_.begin(), layer_rotation_weight_.end(), 0.0f);
    const float next = NextWeight(l);
    PoseSlot(static_cast<int>(li), l.current, 1.0f - next);
    if (l.in_transition) PoseSlot(static_cast<int>(li), l.next, next);
    for (size_t i = 0; i < n; ++i) {
      const float wp = layer_position_weight_[i];
      if (wp > 0.0f) {
        if (li == 0)  // the base layer fills what its clips leave with the rest pose
          pose_position_[i] = layer_position_[i] + pose_position_[i] * std::max(0.0f, 1.0f - wp);
        else
          pose_position_[i] = Lerp(pose_position_[i], layer_position_[i] / wp, layer_weight * std::min(1.0f, wp));
      }
      const float wr = layer_rotation_weight_[i];
      if (wr > 0.0f) {
        if (li == 0) {
          Quat q = layer_rotation_[i] + pose_rotation_[i] * std::max(0.0f, 1.0f - wr);
          pose_rotation_[i] = glm::normalize(q);
        } else {
          pose_rotation_[i] = Slerp(pose_rotation_[i], glm::normalize(layer_rotation_[i]), layer_weight * std::min(1.0f, wr));
        }
      }
    }
  }
  // The handles are read only when the subtree changed shape: each sits beside its object's life token,
  // a cache miss per bone in a crowd.
  const Transform& root = GetTransform();
  if (root.SubtreeShapeStamp() != bones_shape_)
    for (BoneBinding& b : bones_) {
      GameObject* o = b.found ? b.object.Get() : nullptr;
      b.transform = o ? &o->GetTransform() : nullptr;
    }
  for (size_t i = 0; i < n; ++i) {
    Transform* t = bones_[i].transform;
    if (!t) continue;
    if (t->LocalPosition() != pose_position_[i]) t->SetLocalPosition(pose_position_[i]);
    if (t->LocalRotation() != pose_rotation_[i]) t->SetLocalRotation(pose_rotation_[i]);
  }
  bones_shape_ = root.SubtreeShapeStamp();  // position writes above stamp it; none moves a bone away
}

}  // namespace mc
