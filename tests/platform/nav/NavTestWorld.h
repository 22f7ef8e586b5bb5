// Small navigation scenes for tests: a 40 m ground in four tiles, a block in the middle, agents.
#pragma once

#include <string>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavMeshSystem.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {

// Coarse cells and 20 m tiles: bakes in milliseconds and still crosses tile borders in the middle.
inline NavMeshSettings SmallNavSettings() {
  NavMeshSettings s;
  s.cell_size = 0.25f;
  s.cell_height = 0.1f;
  s.tile_size = 20.0f;
  s.bake_threads = 2;
  return s;
}

struct NavTestWorld {
  explicit NavTestWorld(NavMeshSettings settings = SmallNavSettings())
      : world(1.0f / 50.0f), nav(world.engine.AddSystem<NavMeshSystem>(world.engine, settings)) {}

  GameObject& AddBox(const std::string& name, const Vec3& center, const Vec3& size, bool walkable = true,
                     const std::string& area = "Walkable") {
    GameObject& o = world.Create(name);
    o.GetTransform().SetPosition(center);
    auto& source = o.AddComponent<NavMeshSource>();
    source.SetBox(size);
    source.walkable = walkable;
    source.area = area;
    return o;
  }
  // Ground from -20 to 20 on x and z with its top at y = 0.
  GameObject& AddGround() { return AddBox("Ground", {0, -0.1f, 0}, {40, 0.2f, 40}); }
  // A 10 m x 10 m x 3 m obstacle centred on the origin.
  GameObject& AddBlock() { return AddBox("Block", {0, 1.5f, 0}, {10, 3, 10}, false); }

  NavMeshAgent& AddAgent(const std::string& name, const Vec3& position) {
    GameObject& o = world.Create(name);
    o.GetTransform().SetPosition(position);
    return o.AddComponent<NavMeshAgent>();
  }

  HeadlessWorld world;
  NavMeshSystem& nav;
};

// Inside the block's footprint, grown by margin.
inline bool InsideBlock(const Vec3& p, float margin = 0.0f) {
  return std::abs(p.x) < 5.0f + margin && std::abs(p.z) < 5.0f + margin;
}

}  // namespace mc::test
