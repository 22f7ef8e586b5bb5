// The one-per-run services' start: the first copy becomes the instance and outlives scene loads (true); a
// later copy (a scene loaded again) marks itself a duplicate and destroys its own object (false).
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Transform.h"

namespace mc {

template <class Service>
bool ClaimServiceInstance(Service& self, Ref<Service>& instance, bool& duplicate) {
  Engine& engine = self.GetEngine();
  if (instance && instance.Get() != &self) {
    duplicate = true;
    engine.Destroy(self.Owner());
    return false;
  }
  instance = RefOf(self);
  engine.DontDestroyOnLoad(self.GetTransform().Root().Owner());
  return true;
}

}  // namespace mc
