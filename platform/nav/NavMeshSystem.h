// NavMeshSystem: the navigation mesh baked from the scene's NavMeshSource geometry, its queries, and the
// crowd that moves NavMeshAgents.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/nav/DetourHandles.h"
#include "platform/nav/NavAreaTable.h"
#include "platform/nav/NavMeshSettings.h"
#include "platform/nav/NavTypes.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Event.h"

class dtQueryFilter;
struct dtCrowdAgent;

namespace mc {

class NavMeshAgent;
struct NavBuildGeometry;

struct NavBakeStats {
  double milliseconds = 0.0;
  int tiles = 0;
  int polys = 0;
  int sources = 0;
};

// Baking: when a scene has loaded (engine.SceneLoaded, after its objects were enabled), from every active,
// enabled NavMeshSource in the loaded scenes, and logged as "NavMesh baked in X ms (N tiles, M polys)".
// Until the first scene load (and after an unload) the mesh is baked lazily by the first query, agent
// call or frame that needs it. Bake() bakes again at once, for sources added or moved later.
// Agents step in AnimationPass: after frame updates and delayed calls, before late updates. Register this
// system before the animation system so animators read this frame's agent velocities.
class NavMeshSystem : public EngineSystem {
 public:
  explicit NavMeshSystem(Engine& engine, NavMeshSettings settings = {});
  ~NavMeshSystem() override;
  NavMeshSystem(const NavMeshSystem&) = delete;
  NavMeshSystem& operator=(const NavMeshSystem&) = delete;

  NavMeshSettings& Settings() { return settings_; }  // bake parameters apply at the next bake

  // Areas: "Walkable" (0, cost 1), "Not Walkable" (1, carves), "Jump" (2, cost 2), then content's own.
  // Where two walkable sources meet at the same height, the higher area index wins.
  int DefineArea(std::string_view name, float cost);  // -1 when all 16 areas are taken
  int GetAreaFromName(std::string_view name) const { return areas_.IndexOf(name); }
  NavAreaMask AreaMask(std::string_view name) const { return areas_.MaskOf(name); }
  bool SetAreaCost(int area, float cost);
  const NavAreaTable& Areas() const { return areas_; }

  bool Bake();  // true when the mesh has polygons
  bool IsBaked() const { return !needs_bake_; }
  bool HasMesh() const { return mesh_ != nullptr; }
  const NavBakeStats& LastBake() const { return last_bake_; }

  // Nearest mesh point within max_distance of point, on the areas in area_mask.
  std::optional<NavMeshHit> SamplePosition(const Vec3& point, float max_distance, NavAreaMask area_mask = kAllNavAreas);
  // Corners of the cheapest path between the mesh points nearest to from and to.
  NavMeshPath CalculatePath(const Vec3& from, const Vec3& to, NavAreaMask area_mask = kAllNavAreas);
  // Walks a straight line along the mesh from the mesh point nearest to from towards to.
  NavMeshRayHit Raycast(const Vec3& from, const Vec3& to, NavAreaMask area_mask = kAllNavAreas);

  int AgentCount() const { return static_cast<int>(agents_.size()); }
  int AgentsOnMesh() const;
  // The baked Detour mesh, for tools and benchmarks; null before a bake or when nothing was walkable.
  dtNavMesh* DetourMesh() { return mesh_.get(); }

  void AnimationPass(float dt) override;
  void SceneUnloading(Scene& scene) override;

 private:
  friend class NavMeshAgent;

  bool EnsureBaked();
  // The nearest mesh point inside the box half around point; 0 when there is none.
  unsigned int FindNearest(const Vec3& point, const Vec3& half, const dtQueryFilter* filter, Vec3& nearest) const;
  void DropMesh();
  bool CollectGeometry(NavBuildGeometry& geometry);
  void ApplyCostsToFilter(dtQueryFilter& filter, NavAreaMask mask) const;
  void RefreshCrowdFilters();

  // Agents (NavMeshSystemAgents.cpp).
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  bool InitCrowd(int capacity);
  bool Place(NavMeshAgent& agent, const Vec3& near, bool keep_destination);
  void RemoveFromCrowd(NavMeshAgent& agent);
  bool RequestDestination(NavMeshAgent& agent, const Vec3& point, bool quiet);
  bool WarpAgent(NavMeshAgent& agent, const Vec3& point);
  void ResetAgentPath(NavMeshAgent& agent);
  int FilterSlot(NavAreaMask mask);
  void SyncParams(NavMeshAgent& agent, const dtCrowdAgent& ca, float dt);
  void CheckArrival(NavMeshAgent& agent, const dtCrowdAgent& ca, float dt);
  void WatchForJam(NavMeshAgent& agent, const dtCrowdAgent& ca, float dt);
  void WriteTransform(NavMeshAgent& agent, const dtCrowdAgent& ca, float dt);
  const dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const;
  float RemainingDistance(const NavMeshAgent& agent) const;
  void LogAgentFailure(NavMeshAgent& agent, const std::string& why);
  void EndAgentFailures(NavMeshAgent& agent);

  Engine& engine_;
  NavMeshSettings settings_;
  NavAreaTable areas_;
  EventHandle scene_loaded_ = 0;
  bool needs_bake_ = true;
  NavBakeStats last_bake_;
  DetourMeshPtr mesh_;
  DetourQueryPtr query_;
  DetourCrowdPtr crowd_;
  int crowd_capacity_ = 0;
  std::vector<NavAreaMask> filter_masks_;  // crowd filter slot -> area mask
  bool filters_full_logged_ = false;
  std::vector<NavMeshAgent*> agents_;  // enabled agents, in the order they were enabled
};

}  // namespace mc
