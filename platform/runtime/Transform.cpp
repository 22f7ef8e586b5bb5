// Transform hierarchy and pose conversions.
#include "platform/runtime/Transform.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"

namespace mc {

namespace {

// A parent's world matrix times a child's local one: glm's product term for term, in the same order (so the
// same bits), written out so that it compiles inline; glm's own calls a vector addition per term here,
// and this runs for every moved part of every figure each frame.
Mat4 TransformWorldTimesLocal(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < 4; ++i) r[c][i] = a[0][i] * b[c][0] + a[1][i] * b[c][1] + a[2][i] * b[c][2] + a[3][i] * b[c][3];
  return r;
}

// Write stamps only need to grow on the thread that runs a frame: one counter per thread, rather than one
// per engine, spares every write and clear a visit to its owner for the engine's.
thread_local std::uint64_t transform_write_stamp = 1;

}  // namespace

void Transform::MarkChanged() { written_ = ++transform_write_stamp; }

// Only ancestors: a transform's own position moves the whole figure, which its reach does not depend on.
void Transform::MarkShapeChanged() {
  for (Transform* t = parent_; t; t = t->parent_) t->subtree_shape_ = written_;
}

bool Transform::HasChanged() const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t->written_ > seen_) return true;
  return false;
}

void Transform::ClearChanged() { seen_ = transform_write_stamp; }

void Transform::SetLocalPosition(const Vec3& p) {
  local_position_ = p;
  MarkChanged();
  MarkShapeChanged();
}

void Transform::SetLocalRotation(const Quat& q) {
  local_rotation_ = glm::normalize(q);
  MarkChanged();
}

void Transform::SetLocalScale(const Vec3& s) {
  local_scale_ = s;
  MarkChanged();
  MarkShapeChanged();
}

Mat4 Transform::LocalToWorld() const {
  if (!WorldFresh()) {
    const Mat4 local = Compose(local_position_, local_rotation_, local_scale_);
    if (parent_) {
      world_ = TransformWorldTimesLocal(parent_->LocalToWorld(), local);
      world_written_ = std::max(written_, parent_->world_written_);
    } else {
      world_ = local;
      world_written_ = written_;
    }
    ++world_version_;
  }
  return world_;
}

Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

Vec3 Transform::Position() const {
  return parent_ ? Vec3(parent_->LocalToWorld() * Vec4(local_position_, 1.0f)) : local_position_;
}

Quat Transform::Rotation() const { return parent_ ? parent_->Rotation() * local_rotation_ : local_rotation_; }

Vec3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * local_scale_ : local_scale_; }

void Transform::SetPosition(const Vec3& p) {
  SetLocalPosition(parent_ ? Vec3(parent_->WorldToLocal() * Vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(const Quat& q) {
  SetLocalRotation(parent_ ? Inverse(parent_->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  // One change for both, so the subtree is marked once.
  if (parent_) {
    local_position_ = Vec3(parent_->WorldToLocal() * Vec4(p, 1.0f));
    local_rotation_ = glm::normalize(Inverse(parent_->Rotation()) * q);
  } else {
    local_position_ = p;
    local_rotation_ = glm::normalize(q);
  }
  MarkChanged();
  MarkShapeChanged();
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  Vec3 dir = target - Position();
  if (SqrLength(dir) > 1e-12f) SetRotation(LookRotation(dir, up));
}

void Transform::Translate(const Vec3& delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& euler_deg, Space space) {
  Quat r = Euler(euler_deg);
  if (space == Space::Self)
    SetLocalRotation(local_rotation_ * r);
  else
    SetRotation(r * Rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& ax, float deg) {
  Quat r = AngleAxis(deg, ax);
  SetPosition(point + r * (Position() - point));
  SetRotation(r * Rotation());
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(LocalToWorld() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(WorldToLocal() * Vec4(p, 1.0f)); }
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(LocalToWorld() * Vec4(v, 0.0f)); }
Vec3 Transform::InverseTransformVector(const Vec3& v) const { return Vec3(WorldToLocal() * Vec4(v, 0.0f)); }

void Transform::Detach() {
  if (!parent_) return;
  MarkChanged();
  MarkShapeChanged();
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keep_world) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  Vec3 world_pos = Position();
  Quat world_rot = Rotation();
  Vec3 world_scale = LossyScale();
  bool was_active = owner_.ActiveInHierarchy();
  Detach();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keep_world) {
    SetPosition(world_pos);
    SetRotation(world_rot);
    Vec3 parent_scale = parent_ ? parent_->LossyScale() : Vec3(1.0f);
    SetLocalScale(world_scale / glm::max(glm::abs(parent_scale), Vec3(1e-6f)) * glm::sign(parent_scale));
  }
  MarkChanged();
  MarkShapeChanged();
  owner_.OnParentChanged(was_active);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < ChildCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->owner_.Name() == name) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::SiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

}  // namespace mc
