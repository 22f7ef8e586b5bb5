// Scene object creation and root listing.
#include "platform/runtime/Scene.h"

#include "platform/runtime/Engine.h"

namespace mc {

// Objects of all scenes sit in one list held by the engine, so a scene forwards creation to it and
// finds its roots by filtering that list.
GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  return engine_.CreateObjectIn(*this, std::move(name), parent);
}

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  for (auto& o : engine_.objects_)
    if (!o->IsDestroyed() && &o->GetScene() == this && !o->GetTransform().Parent()) out.push_back(o.get());
  return out;
}

}  // namespace mc
