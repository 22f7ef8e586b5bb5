// Template: an object tree built by a function, instantiated at a pose under an optional parent.
#pragma once

#include <functional>
#include <string>

namespace mc {

class GameObject;

struct Template {
  std::string name;
  // Builds components and children under the root. The root may switch itself off here: it then stays
  // inactive, and its creation hooks run only when it is first shown.
  std::function<void(GameObject& root)> build;
};

}  // namespace mc
