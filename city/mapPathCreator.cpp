// mapPathCreator: the route's ground start, the path query, both lines, and the "route-to" debug command.
#include "city/mapPathCreator.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <string>

#include "core/DebugCommandHelpers.h"
#include "core/GameManager.h"
#include "core/PlayerPrefsKeys.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/LineRenderer.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "city/MapPointer.h"
#include "city/MapUtilities.h"

namespace mc {

namespace {

// Script coordinates: metres within a generous bound around any city.
constexpr float kRouteMaxCoordinate = 100000.0f;
constexpr float kRouteProbeHeight = 300.0f;

bool RouteParseCoordinate(const std::string& text, float& out, std::string& error) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  if (ec != std::errc() || ptr != end || !std::isfinite(out) || std::fabs(out) > kRouteMaxCoordinate) {
    error = "'" + text + "' is not a coordinate in metres";
    return false;
  }
  return true;
}

}  // namespace

void mapPathCreator::OnCreate() {
  if (Instance) {
    GetEngine().Destroy(Owner());
    return;
  }
  Instance = RefTo(this);
}

void mapPathCreator::OnDestroy() {
  if (Instance.Get() == this) Instance = {};
  if (GameObject* target = route_target_.Get()) GetEngine().Destroy(*target);
}

void mapPathCreator::OnStart() {
  if (Instance.Get() != this) return;
  ClearLines();
  RegisterDebugCommands();
}

void mapPathCreator::OnUpdate() {
  // Errors in a frame's route skip that frame only.
  try {
    RouteUpdate();
  } catch (const std::exception& e) {
    GetEngine().GetLog().Error(std::string("Exception on Update()  === ") + e.what());
  }
  // The trace shows the remaining route only while there is a target.
  const bool traced = endTransform && route_length_ >= 0.0f;
  if (traced == route_traced_) return;
  route_traced_ = traced;
  if (traced)
    GetEngine().State().Register("route", [this] { return StateValue(static_cast<double>(route_length_)); }, Life());
  else
    GetEngine().State().Unregister("route");
}

void mapPathCreator::RouteUpdate() {
  if (waitForFirstRun && GetEngine().Prefs().GetInt(PlayerPrefsKeys::kGamePlayFirstRun) != 1) return;
  Transform* marker = targetSphere.Get();
  if (!marker) {
    if (MapPointer* pointer = MapPointer::Instance.Get()) targetSphere = Ref<Transform>(&pointer->GetTransform(), pointer->Owner().Life());
    return;
  }
  if (PhysicsWorld* physics = PhysicsWorld::Of(GetEngine())) {
    RaycastHit hit;
    if (physics->Raycast(marker->Position(), Vec3(0.0f, -1.0f, 0.0f), hit, rayCastDistance, _LayerMask,
                         QueryTriggers::Ignore))
      StartTransform = hit.point;
  }
  const Transform* end = endTransform.Get();
  if (!end) {
    ClearLines();
    route_length_ = -1.0f;
    no_path_logged_ = false;
    return;
  }
  if (std::isinf(StartTransform.x) && StartTransform.x > 0.0f) return;
  NavMeshSystem* nav = GetEngine().GetSystem<NavMeshSystem>();
  Drawpath = nav ? nav->CalculatePath(StartTransform, end->Position()) : NavMeshPath{};
  DrawPath();
}

void mapPathCreator::DrawPath() {
  // An unreachable target gets no line at all: a straight one would cut through buildings.
  if (Drawpath.status != NavPathStatus::Complete || Drawpath.corners.size() < 2) {
    if (!no_path_logged_) ShowLines(false);
    route_length_ = -1.0f;
    if (!no_path_logged_) {
      GetEngine().GetLog().Info("mapPathCreator: no route to the target");
      no_path_logged_ = true;
    }
    return;
  }
  // A route found again after none brings back the lines the no-route case hid.
  if (no_path_logged_) ShowLines(true);
  no_path_logged_ = false;
  const int count = static_cast<int>(Drawpath.corners.size());
  LineRenderer* above = lineRenderer.Get();
  LineRenderer* road = onRoadLineRenderer.Get();
  if (above) above->SetPositionCount(count);
  if (road) road->SetPositionCount(count);
  for (int i = 0; i < count; ++i) {
    const Vec3& corner = Drawpath.corners[static_cast<std::size_t>(i)];
    if (above) above->SetPosition(i, corner + lineOffset);
    if (road) road->SetPosition(i, corner + RoadlineOffset);
  }
  wayPoint = Drawpath.corners;
  if (moveCam)
    if (NavMeshPathCreator* store = NavMeshPathCreator::Instance.Get()) store->wayPoint = wayPoint;
  route_length_ = Drawpath.Length();
}

void mapPathCreator::ClearLines() {
  if (LineRenderer* l = lineRenderer.Get()) l->SetPositionCount(0);
  if (LineRenderer* l = onRoadLineRenderer.Get()) l->SetPositionCount(0);
}

void mapPathCreator::ShowLines(bool shown) {
  if (LineRenderer* l = lineRenderer.Get()) l->SetEnabled(shown);
  if (LineRenderer* l = onRoadLineRenderer.Get()) l->SetEnabled(shown);
  // The no-route case empties them too, so a route that comes back later starts clean.
  if (!shown) ClearLines();
}

void mapPathCreator::SetTarget(Transform& target) {
  endTransform = Ref<Transform>(&target, target.Owner().Life());
  ShowLines(true);
}

void mapPathCreator::HideLine() { endTransform = {}; }

void mapPathCreator::mapToggle() {
  LineRenderer* above = lineRenderer.Get();
  LineRenderer* road = onRoadLineRenderer.Get();
  const bool shown = (above && above->Enabled()) || (road && road->Enabled());
  // In the tutorial the lines can be hidden but not brought back.
  if (isTutorial && !shown) return;
  if (above) above->SetEnabled(!shown);
  if (road) road->SetEnabled(!shown);
}

void mapPathCreator::Delay() { Invoke(&mapPathCreator::hideInstructions, 4.5f); }

void mapPathCreator::hideInstructions() {
  // The quest's sounds come back with the quests; the flag is what later runs read.
  GetEngine().Prefs().SetInt(PlayerPrefsKeys::kShowToogle, 2);
}

Vec3 mapPathCreator::RandomNavSphere(const Vec3& origin, float range, std::uint32_t layermask) {
  const Vec3 point = origin + GetEngine().GetRandom().InsideUnitSphere() * range;
  NavMeshSystem* nav = GetEngine().GetSystem<NavMeshSystem>();
  if (!nav) return point;
  if (auto hit = nav->SamplePosition(point, range, static_cast<NavAreaMask>(layermask))) return hit->position;
  return point;
}

void mapPathCreator::SetRouteTarget(const Vec3& point) {
  GameObject* target = route_target_.Get();
  if (!target) {
    target = routeTargetMarker ? &GetEngine().Instantiate(*routeTargetMarker) : &GetEngine().CreateObject("RouteTarget");
    target->SetName("RouteTarget");
    target->SetTag("RouteTarget");
    route_target_ = target->GetRef();
  }
  target->GetTransform().SetPosition(point);
  SetTarget(target->GetTransform());
}

void mapPathCreator::RegisterDebugCommands() {
  // "route-to X Z": aims the route at the ground at that point (the quests set their own targets).
  GetEngine().Commands().Register(
      "route-to",
      [this](const std::vector<std::string>& args, std::string& error) {
        if (args.size() != 2) {
          error = "needs X and Z in metres";
          return false;
        }
        float x = 0.0f, z = 0.0f;
        if (!RouteParseCoordinate(args[0], x, error) || !RouteParseCoordinate(args[1], z, error)) return false;
        Vec3 point(x, 0.0f, z);
        if (PhysicsWorld* physics = PhysicsWorld::Of(GetEngine())) {
          RaycastHit hit;
          if (physics->Raycast(point + Vec3(0.0f, kRouteProbeHeight, 0.0f), Vec3(0.0f, -1.0f, 0.0f), hit,
                               2.0f * kRouteProbeHeight, _LayerMask, QueryTriggers::Ignore))
            point = hit.point;
        }
        SetRouteTarget(point);
        return true;
      },
      Life());
  // "route-clear": no target, no lines.
  GetEngine().Commands().Register(
      "route-clear",
      [this](const std::vector<std::string>& args, std::string& error) {
        if (!debug_commands::NoArgs(args, error)) return false;
        HideLine();
        return true;
      },
      Life());
}

}  // namespace mc
