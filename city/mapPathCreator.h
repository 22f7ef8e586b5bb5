// mapPathCreator: the route from the player's map marker to the current target, computed on the navigation
// mesh every frame and drawn twice: above the roads for the minimap camera, and on the roads.
#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/nav/NavTypes.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Template.h"

namespace mc {

class GameObject;
class LineRenderer;
class Transform;

class mapPathCreator : public Component {
 public:
  inline static Ref<mapPathCreator> Instance;

  float wanderRadius = 15.0f;
  Ref<LineRenderer> lineRenderer;
  Ref<LineRenderer> onRoadLineRenderer;
  Vec3 lineOffset{0.0f};
  Vec3 RoadlineOffset{0.0f};
  Ref<Transform> targetSphere;
  Ref<Transform> endTransform;
  std::vector<Vec3> wayPoint;
  NavMeshPath Drawpath;
  Vec3 StartTransform{std::numeric_limits<float>::infinity(), 0.0f, 0.0f};
  int AreaNumber = 0;
  float timer = 0.0f;
  float rayCastDistance = 400.0f;
  std::uint32_t _LayerMask = ~0u;
  bool moveCam = false;
  bool isTutorial = false;
  // Routes wait for the first-run intro to be done ("GamePlayFirstRun"); a scene without that intro clears
  // this.
  bool waitForFirstRun = true;
  // What marks a "route-to" target on the maps and in the street; none leaves it unmarked.
  std::shared_ptr<Template> routeTargetMarker;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  void SetTarget(Transform& target);
  void HideLine();
  void mapToggle();
  void Delay();
  void hideInstructions();
  Vec3 RandomNavSphere(const Vec3& origin, float range, std::uint32_t layermask);

  // The length of the route drawn this frame, metres; negative when there is none.
  float RouteLength() const { return route_length_; }

 private:
  void RouteUpdate();
  void DrawPath();
  void ClearLines();
  void ShowLines(bool shown);
  void SetRouteTarget(const Vec3& point);
  void RegisterDebugCommands();

  float route_length_ = -1.0f;
  bool no_path_logged_ = false;
  bool route_traced_ = false;
  Ref<GameObject> route_target_;  // the point a "route-to" command aims at
};

}  // namespace mc
