// GameObject: a named, tagged scene object with a transform, a layer, an active flag and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Transform.h"

namespace mc {

class Component;
class Engine;
class Scene;

class GameObject {
 public:
  GameObject(Engine& engine, Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  void SetLayerRecursively(int layer);

  bool ActiveSelf() const { return active_self_; }
  bool ActiveInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Scene& GetScene() const { return *scene_; }
  Engine& GetEngine() const { return engine_; }
  Ref<GameObject> GetRef() { return Ref<GameObject>(this, life_); }
  const LifeToken& Life() const { return life_; }
  bool IsDestroyed() const { return !life_; }

  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    return out;
  }
  // Self, then ancestors. Inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInParent(bool include_inactive = false) const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
      const GameObject& o = t->Owner();
      if (!include_inactive && !o.ActiveInHierarchy()) continue;
      if (T* found = o.GetComponent<T>()) return found;
    }
    return nullptr;
  }
  // Self, then descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (Transform* child : transform_.Children())
      if (T* found = child->Owner().GetComponentInChildren<T>(include_inactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, include_inactive);
    return out;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Changes whenever a component joins the list or leaves it: for those that keep a pick of the list.
  std::uint64_t ComponentsVersion() const { return components_version_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.Children()) child->Owner().CollectInChildren(out, include_inactive);
  }

  void Attach(std::unique_ptr<Component> component);
  bool ParentAllowsActive() const;
  void OnParentChanged(bool was_active);
  void SetSceneRecursive(Scene& scene);

  // What passes read every frame comes first, in one line, then the transform (three lines of its own);
  // the names and the scene, read by look-ups and logs only, come last.
  Engine& engine_;
  std::vector<std::unique_ptr<Component>> components_;
  std::uint64_t components_version_ = 0;  // beside the flags every pass reads
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool destroy_pending_ = false;
  bool limbo_ = false;  // a template root still being built: nothing in it activates yet
  LifeToken life_;
  Transform transform_;
  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

// Shows or hides an optional object; a missing or destroyed one is skipped.
inline void SetActiveIfPresent(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace mc
