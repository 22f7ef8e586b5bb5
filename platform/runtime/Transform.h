// Transform: local pose (position, rotation, scale) under an optional parent, and the world pose derived
// from it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace mc {

class GameObject;

enum class Space { World, Self };

class alignas(64) Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& Owner() const { return owner_; }

  Vec3 LocalPosition() const { return local_position_; }
  Quat LocalRotation() const { return local_rotation_; }
  Vec3 LocalScale() const { return local_scale_; }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  Vec3 LocalEulerAngles() const { return mc::EulerAngles(local_rotation_); }
  void SetLocalEulerAngles(const Vec3& deg) { SetLocalRotation(Euler(deg)); }

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  Vec3 EulerAngles() const { return mc::EulerAngles(Rotation()); }
  void SetEulerAngles(const Vec3& deg) { SetRotation(Euler(deg)); }

  Vec3 Forward() const { return Rotation() * axis::Forward; }
  Vec3 Right() const { return Rotation() * axis::Right; }
  Vec3 Up() const { return Rotation() * axis::Up; }
  void SetForward(const Vec3& forward) { SetRotation(LookRotation(forward)); }
  void LookAt(const Vec3& target, const Vec3& up = axis::Up);

  void Translate(const Vec3& delta, Space space = Space::Self);
  void Rotate(const Vec3& euler_deg, Space space = Space::Self);
  void RotateAround(const Vec3& point, const Vec3& axis, float deg);

  Mat4 LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return Inverse(Rotation()) * d; }
  Vec3 TransformVector(const Vec3& v) const;  // rotation and scale, no translation
  Vec3 InverseTransformVector(const Vec3& v) const;

  Transform* Parent() const { return parent_; }
  // keep_world: the object stays where it is in the world; otherwise its local pose is kept.
  void SetParent(Transform* parent, bool keep_world = true);
  Transform& Root();
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;  // null for an index out of range
  const std::vector<Transform*>& Children() const { return children_; }
  // Direct child by name, or a path "a/b/c" of names.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  int SiblingIndex() const;
  void SetSiblingIndex(int index);

  // True once this transform or an ancestor is written after the last ClearChanged (and before the first);
  // readers that mirror poses (physics) clear it.
  bool HasChanged() const;
  void ClearChanged();
  // The stamp of the last write of a local position or scale strictly below this transform, or of
  // a change of its subtree's shape by reparenting: what bounds a figure by its parts' reach (the render
  // system's cull groups) reads to know that reach is still good. Rotations never change it.
  std::uint64_t SubtreeShapeStamp() const { return subtree_shape_; }
  // Moves on each time the world matrix is worked out anew (after this transform or an ancestor was
  // written); reading it brings the matrix up to date. What keeps something derived from the matrix (the
  // render system's world boxes) derives it again only when this moved.
  std::uint32_t WorldVersion() const {
    if (!WorldFresh()) LocalToWorld();
    return world_version_;
  }

 private:
  friend class GameObject;
  friend class Engine;
  void MarkChanged();
  void MarkShapeChanged();
  // True while no write to this transform or an ancestor came after its world matrix was worked out.
  bool WorldFresh() const {
    for (const Transform* t = this; t; t = t->parent_)
      if (t->written_ > world_written_) return false;
    return true;
  }
  void Detach();

  // Three lines. The first is what a frame's passes read and write: the local position and rotation, the
  // parent link, and the stamps. A write stamps this transform alone, and a reader finds out whether its
  // world matrix still holds by walking up its parents, whose lines the other parts of a figure share
  // (marking the subtree at each write instead cost a line for every part of every moved figure).
  Vec3 local_position_{0.0f};
  Quat local_rotation_{1, 0, 0, 0};
  mutable std::uint32_t world_version_ = 0;
  Transform* parent_ = nullptr;
  // The stamp of this transform's last own write, and the stamp at its last ClearChanged.
  std::uint64_t written_ = 1;
  // The latest own write of this transform and its ancestors when the world matrix was last worked out:
  // the matrix holds while none of them has a later one.
  mutable std::uint64_t world_written_ = 0;
  std::uint64_t seen_ = 0;

  // The second: the scale (written rarely), the shape stamp, the owner and the children, which look-ups read.
  alignas(64) Vec3 local_scale_{1.0f};
  std::uint64_t subtree_shape_ = 0;
  GameObject& owner_;
  std::vector<Transform*> children_;

  // The third is the world matrix, kept until this transform or an ancestor changes: renderers, bodies and
  // crowds of moving figures read it many times a frame.
  alignas(64) mutable Mat4 world_{1.0f};
};

static_assert(sizeof(Transform) == 192, "three lines: pose, parent, stamps; scale, owner, children; world matrix");

}  // namespace mc
