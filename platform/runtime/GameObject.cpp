// Scene objects: activation, parenting and components.
#include "platform/runtime/GameObject.h"

#include "platform/runtime/Engine.h"

namespace mc {

// Carries changes of layer, scene and components through to the engine and its systems. The
// object's own fields are updated before the systems or hooks are called, so those read the new
// state. Switching active state is left to the engine.
GameObject::GameObject(Engine& engine, Scene& scene, std::string name)
    : engine_(engine),
      life_(std::make_shared<const int>(0)),
      transform_(*this),
      scene_(&scene),
      name_(std::move(name)) {}

// Components go first, while the name, the transform and the life token they may read still stand.
GameObject::~GameObject() { components_.clear(); }

void GameObject::SetActive(bool active) { engine_.SetActive(*this, active); }

void GameObject::SetLayer(int layer) {
  // A layer outside 0 to 31 becomes 0, not the nearest bound: 40 gives 0.
  layer = layer < 0 || layer > 31 ? 0 : layer;
  if (layer == layer_) return;
  layer_ = layer;
  for (auto& system : engine_.systems_) system->ObjectLayerChanged(*this);
}

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* child : transform_.Children()) child->Owner().SetLayerRecursively(layer);
}

bool GameObject::ParentAllowsActive() const {
  if (const Transform* parent = transform_.Parent()) return parent->Owner().active_in_hierarchy_;
  // Reached only without a parent; a child follows its parent's hierarchy flag alone.
  return !limbo_ && scene_->IsLive();
}

void GameObject::OnParentChanged(bool /*was_active*/) {
  // An object moved to the top keeps the scene it had.
  if (const Transform* parent = transform_.Parent()) SetSceneRecursive(*parent->Owner().scene_);
  for (auto& system : engine_.systems_) system->ObjectParentChanged(*this);
  engine_.RefreshActive(*this);
}

void GameObject::SetSceneRecursive(Scene& scene) {
  scene_ = &scene;
  for (Transform* child : transform_.Children()) child->Owner().SetSceneRecursive(scene);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  c.life_ = std::make_shared<const int>(0);
  components_.push_back(std::move(component));
  ++components_version_;
  engine_.Register(c);
  if (!active_in_hierarchy_) return;
  c.created_ = true;
  engine_.SafeCall(c, "OnCreate", [&] { c.OnCreate(); });
  // OnCreate may have deactivated the object, or disabled or destroyed this component, so all
  // three are checked after it.
  if (active_in_hierarchy_ && c.enabled_ && !c.IsDestroyed()) engine_.EnableComponent(c);
}

}  // namespace mc
