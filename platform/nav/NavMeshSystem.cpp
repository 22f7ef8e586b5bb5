// NavMeshSystem: areas, baking from the scene's sources, and the scene-load hooks.
#include "platform/nav/NavMeshSystem.h"

#include <chrono>
#include <cstdio>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshSource.h"

namespace mc {
namespace {
// Keeps a baked mesh, its query object and the agent crowd in step with the loaded scene. Bake
// tears down the old state, gathers the sources, runs the builder, then sets up the query and
// crowd and puts the registered agents back. Unloading a scene only drops the mesh and sets
// needs_bake_, which EnsureBaked checks before using the mesh.
constexpr int kQueryNodes = 8192;  // enough for a path across a city-sized mesh
}

NavMeshSystem::NavMeshSystem(Engine& engine, NavMeshSettings settings)
    : engine_(engine), settings_(std::move(settings)) {
  // The callback captures this, so the destructor has to remove it through the stored handle.
  scene_loaded_ = engine_.SceneLoaded.Add([this](Scene&) { Bake(); });
}

NavMeshSystem::~NavMeshSystem() {
  engine_.SceneLoaded.Remove(scene_loaded_);
  // Clears the agents' links so that none keeps a pointer to the destroyed system.
  for (NavMeshAgent* agent : agents_) {
    agent->registered_ = false;
    agent->crowd_index_ = -1;
    agent->system_ = nullptr;
  }
}

int NavMeshSystem::DefineArea(std::string_view name, float cost) {
  int index = areas_.Define(name, cost);
  if (index < 0)
    engine_.GetLog().Warning("NavMesh: cannot define area '" + std::string(name) + "' (all " +
                             std::to_string(NavAreaTable::kMaxAreas) + " areas are taken)");
  RefreshCrowdFilters();
  return index;
}

bool NavMeshSystem::SetAreaCost(int area, float cost) {
  if (!areas_.SetCost(area, cost)) return false;
  RefreshCrowdFilters();
  return true;
}

void NavMeshSystem::ApplyCostsToFilter(dtQueryFilter& filter, NavAreaMask mask) const {
  filter.setIncludeFlags(static_cast<unsigned short>(mask & 0xFFFFu));
  filter.setExcludeFlags(0);
  // Detour looks costs up by Recast area id, so the table index is converted first.
  for (int i = 0; i < areas_.Count(); ++i) filter.setAreaCost(NavAreaTable::RecastArea(i), areas_.Cost(i));
}

bool NavMeshSystem::EnsureBaked() {
  // Bake clears the flag even when it yields no mesh, so a scene without floor is not baked again
  // on every call.
  if (needs_bake_) Bake();
  return mesh_ != nullptr;
}

void NavMeshSystem::DropMesh() {
  // Crowd indices mean nothing without the crowd. The crowd and the query both point into the
  // mesh, so they are released before it.
  for (NavMeshAgent* agent : agents_) agent->crowd_index_ = -1;
  crowd_.reset();
  crowd_capacity_ = 0;
  query_.reset();
  mesh_.reset();
}

void NavMeshSystem::SceneUnloading(Scene&) {
  // The old scene's geometry goes with it; the next scene bakes its own mesh once loaded.
  DropMesh();
  needs_bake_ = true;
}

bool NavMeshSystem::CollectGeometry(NavBuildGeometry& g) {
  std::vector<NavMeshSource*> sources = engine_.FindAll<NavMeshSource>();
  // Obstacles after walkable geometry, so that they carve whatever walkable solid they overlap.
  std::vector<int> indices;
  // Pass 0 takes walkable sources and pass 1 obstacles, which skip the area lookup and keep the
  // null area.
  for (int pass = 0; pass < 2; ++pass) {
    for (NavMeshSource* source : sources) {
      if (!source->Enabled() || source->IsObstacle() != (pass == 1)) continue;
      unsigned char area = RC_NULL_AREA;
      if (pass == 0) {
        int index = areas_.IndexOf(source->area);
        if (!areas_.IsWalkable(index)) {
          engine_.GetLog().Warning("NavMeshSource on '" + source->Owner().Name() + "': unknown area '" +
                                   source->area + "', baked as Walkable");
          index = NavAreaTable::kWalkable;
        }
        area = NavAreaTable::RecastArea(index);
      }
      indices.clear();
      if (!source->AppendWorldTriangles(g.vertices, indices)) continue;
      // The solid id is created only after triangles were appended, so no id is left without
      // geometry. The indices already count from the start of g.vertices.
      g.AddTriangles(indices, area, source->IsSolid() ? g.AddSolid(source->IsObstacle()) : -1);
      ++last_bake_.sources;
    }
  }
  return !g.areas.empty();
}

bool NavMeshSystem::Bake() {
  const auto start = std::chrono::steady_clock::now();
  DropMesh();
  needs_bake_ = false;
  last_bake_ = NavBakeStats{};

  NavBuildGeometry geometry;
  NavBuildResult built;
  if (CollectGeometry(geometry)) built = NavMeshBuilder::Build(geometry, settings_);
  for (const std::string& warning : built.warnings) engine_.GetLog().Warning("NavMesh bake: " + warning);
  mesh_ = std::move(built.mesh);
  if (mesh_) {
    query_.reset(dtAllocNavMeshQuery());
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), kQueryNodes))) {
      engine_.GetLog().Error("NavMesh: the query could not be initialised");
      // A mesh without a query is useless, so both go; the statistics below then read zero and
      // Bake returns false.
      DropMesh();
    }
  }
  last_bake_.tiles = mesh_ ? built.tiles : 0;
  last_bake_.polys = mesh_ ? built.polys : 0;
  last_bake_.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  char line[128];
  std::snprintf(line, sizeof(line), "NavMesh baked in %.1f ms (%d tiles, %d polys)", last_bake_.milliseconds,
                last_bake_.tiles, last_bake_.polys);
  engine_.GetLog().Info(line);

  // DropMesh removed the old crowd, so a new one is made with room for at least all registered
  // agents. Each is placed at its current position and asked to keep its destination.
  if (mesh_ && InitCrowd(std::max(settings_.initial_agent_capacity, AgentCount()))) {
    for (NavMeshAgent* agent : agents_) Place(*agent, agent->GetTransform().Position(), true);
  }
  return mesh_ != nullptr;
}

}  // namespace mc
