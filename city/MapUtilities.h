// Small map helpers: the route-corner store, the icon finder, the map closer and the node renamer.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameUI;

// Receives each route's corners when mapPathCreator.moveCam is set; nothing reads them yet.
class NavMeshPathCreator : public Component {
 public:
  inline static Ref<NavMeshPathCreator> Instance;
  std::vector<Vec3> wayPoint;
  void OnCreate() override;
  void OnDestroy() override;
};

// Two seconds after FindObject, shows the chosen child of the object carrying the tag.
class FindIcon : public Component {
 public:
  std::string EnemyIconTag;
  int ChildIndex = 0;
  void FindObject();
  void On();
};

// Closes the big map before the first frame.
class DeactiveMapWhenActive : public Component {
 public:
  Ref<GameUI> MapForceOff;
  void OnStart() override;
};

// Names its children "WayPoint 0", "WayPoint 1", ... before the first frame.
class NameChangerMapNodes : public Component {
 public:
  void OnStart() override;
};

}  // namespace mc
