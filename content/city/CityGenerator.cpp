// BuildCity: turns the seeded plan into scene objects: merged render meshes, static volumes, navigation
// sources, the sun and the city's light and fog.
#include "content/city/CityGenerator.h"

#include <memory>
#include <string>

#include "content/city/CityMeshChunks.h"
#include "content/city/CityMeshes.h"
#include "content/city/CityPlan.h"
#include "content/city/CityServicePoints.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"

namespace mc {

namespace {

// Derives separate representations of one planned city: merged chunks for drawing, colliders for
// physics, and surfaces or boxes for navigation. BuildCity makes the plan first, sets up layers
// and navigation settings, then hands the same const plan to each helper under one root, and at
// the end reads the returned layout from it. Roads lie at y = 0, while sidewalks and building
// bases lie at the kerb height. The representations agree only because they read the same plan, so
// a shape changed in one helper has to be changed in the others too.
constexpr float kGroundDepth = 1.0f;

// Plan points are two-dimensional and their y is the world's z: {10, 20} at height 0.2 becomes
// {10, 0.2, 20}.
Vec3 CityGenOnGround(const Vec2& p, float y) { return {p.x, y, p.y}; }

GameObject& CityGenChild(Scene& scene, const std::string& name, GameObject& parent, const char* tag, int layer) {
  GameObject& o = scene.CreateObject(name, &parent.GetTransform());
  o.SetTag(tag);
  o.SetLayer(layer);
  return o;
}

// The sun is a scene object and is made in any case; ambient light, fog and sky belong to the
// render system and are skipped without one.
void CityGenSetLook(Scene& scene) {
  GameObject& sun = scene.CreateObject("Sun");
  sun.GetTransform().SetRotation(Euler(50.0f, -35.0f, 0.0f));
  Light& light = sun.AddComponent<Light>();
  light.SetType(LightType::Directional);
  light.SetColor({1.0f, 0.95f, 0.86f, 1.0f});
  light.SetIntensity(1.05f);

  RenderSystem* render = scene.GetEngine().GetSystem<RenderSystem>();
  if (!render) return;  // headless runs without a renderer
  RenderSettings& look = render->Settings();
  look.ambient_light = {0.40f, 0.42f, 0.47f};
  look.fog = true;
  look.fog_mode = FogMode::Linear;
  look.fog_color = {0.72f, 0.77f, 0.84f, 1.0f};
  // Linear fog: none up to 180, half at 740 and full from 1300 on.
  look.fog_start = 180.0f;
  look.fog_end = 1300.0f;
  auto sky = std::make_shared<Material>("CitySky", Vec4(0.36f, 0.56f, 0.84f, 1.0f));
  // The horizon takes the fog colour, so fully fogged buildings merge into the sky without an
  // edge.
  sky->SetColor("_HorizonColor", look.fog_color);
  sky->SetColor("_GroundColor", look.fog_color);  // seen from high up, past the end of the land
  look.skybox = std::move(sky);
}

// Two blocks a side: few enough draws for the whole city, small enough that most of it is culled.
float CityChunkSize(const CityPlan& plan) { return 2.0f * plan.settings.block_size; }

// Drawing only: the chunks carry no colliders, which stay on the buildings, pads and ground below.
void CityGenAddMeshes(Scene& scene, GameObject& root, const CityPlan& plan) {
  // Every chunk's colour is in its vertices; one white material for the ground and one for the buildings.
  auto ground_material = std::make_shared<Material>("CityGround", Vec4(1.0f));
  auto building_material = std::make_shared<Material>("CityBuildings", Vec4(1.0f));
  for (CityMeshChunk& chunk : ChunkCityMeshes(BuildCityMeshes(plan), plan, CityChunkSize(plan))) {
    std::string error;
    // Only the chunk's data is moved away; its name is still needed for the log and the object.
    std::shared_ptr<Mesh> mesh = Mesh::FromArrays(std::move(chunk.data), &error, chunk.name);
    // A bad chunk is logged and left undrawn while the rest of the city is still built. Its
    // colliders are made elsewhere and are not affected.
    if (!mesh) {
      scene.GetEngine().GetLog().Error("City: mesh " + chunk.name + " is malformed: " + error);
      continue;
    }
    GameObject& o = CityGenChild(scene, chunk.name, root, chunk.building ? "Buildings" : "Env",
                          chunk.building ? kBuildingsLayer : kGroundLayer);
    o.AddComponent<MeshRenderer>(std::move(mesh), chunk.building ? building_material : ground_material);
  }
}

// A horizontal rectangle as two triangles, for navigation sources.
void CityGenAppendQuad(const CityRect& r, float y, std::vector<Vec3>& vertices, std::vector<int>& indices) {
  // Indexes are offset by the vertices already present, so many quads can share one list: the
  // second quad gets 4, 5, 6 and 4, 6, 7.
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {{r.x0, y, r.z0}, {r.x1, y, r.z0}, {r.x1, y, r.z1}, {r.x0, y, r.z1}});
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The ground under the roads, the kerb-high block pads, and their navigation sources. The walkable sources
// are single surfaces rather than boxes: the bake rasterises a box's top and bottom twice over, and the
// city's floor is nearly all of its area.
void CityGenAddGround(Scene& scene, GameObject& root, const CityPlan& plan) {
  const CityRect& e = plan.extent;
  const Vec2 c = e.Centre();
  GameObject& ground = CityGenChild(scene, "Ground", root, "Env", kGroundLayer);
  // With a depth of 1 and its centre at -0.5 the box spans y = -1 to 0, so its top is the road
  // surface. The outskirts are added on both sides, hence the factor of 2.
  ground
      .AddComponent<BoxCollider>(
          Vec3(e.Width() + 2.0f * kCityOutskirts, kGroundDepth, e.Depth() + 2.0f * kCityOutskirts))
      .SetCenter({c.x, -0.5f * kGroundDepth, c.y});
  // Only the city's roads are baked: nobody walks to the outskirts. Crossings are laid once.
  std::vector<Vec3> vertices;
  std::vector<int> indices;
  const float h = plan.settings.road_width * 0.5f;
  // These strips run the full depth of the city and so already contain the crossings.
  for (float x : plan.road_x) CityGenAppendQuad({x - h, e.z0, x + h, e.z1}, 0.0f, vertices, indices);
  for (float z : plan.road_z) {
    // The cross roads are laid in pieces that skip the strips above. With h = 5 and roads at x =
    // 50 and 120, the pieces run from the edge to 45, from 55 to 115 and from 125 to the far edge.
    // This needs road_x in ascending order.
    float from = e.x0;
    for (float x : plan.road_x) {
      CityGenAppendQuad({from, z - h, x - h, z + h}, 0.0f, vertices, indices);
      from = x + h;
    }
    CityGenAppendQuad({from, z - h, e.x1, z + h}, 0.0f, vertices, indices);
  }
  ground.AddComponent<NavMeshSource>().SetMesh(std::move(vertices), std::move(indices));

  GameObject& blocks = CityGenChild(scene, "Blocks", root, "Env", kGroundLayer);
  for (const CityBlock& b : plan.blocks) {
    GameObject& pad =
        CityGenChild(scene, "Block " + std::to_string(b.ix) + "," + std::to_string(b.iz), blocks, "Env", kGroundLayer);
    const Vec2 pc = b.pad.Centre();
    // The pad is centred at half the kerb height, so its box spans from the road surface up to the
    // kerb height.
    pad.GetTransform().SetPosition(CityGenOnGround(pc, 0.5f * plan.kerb_height));
    pad.AddComponent<BoxCollider>(Vec3(b.pad.Width(), plan.kerb_height, b.pad.Depth()));
    const float hw = 0.5f * b.pad.Width(), hd = 0.5f * b.pad.Depth();
    // The lists were moved from above, so clearing brings them back to a known empty state; on
    // later rounds it drops the previous pad's corners.
    vertices.clear();
    indices.clear();
    // Corners are relative to the pad's centre, so the walkable top is half a kerb height up.
    CityGenAppendQuad({-hw, -hd, hw, hd}, 0.5f * plan.kerb_height, vertices, indices);
    pad.AddComponent<NavMeshSource>().SetMesh(vertices, indices);
  }
}

void CityGenAddBuildings(Scene& scene, GameObject& root, const CityPlan& plan) {
  GameObject& parent = CityGenChild(scene, "Buildings", root, "Buildings", kBuildingsLayer);
  int n = 0;
  for (const CityBuilding& b : plan.buildings) {
    GameObject& o = CityGenChild(scene, "Building " + std::to_string(n++), parent, "Buildings", kBuildingsLayer);
    const Vec2 c = b.footprint.Centre();
    // The origin is the centre of the building's base on top of the pad, so the heights below are
    // measured from the sidewalk.
    o.GetTransform().SetPosition(CityGenOnGround(c, plan.kerb_height));
    o.AddComponent<BoxCollider>(Vec3(b.footprint.Width(), b.height, b.footprint.Depth()))
        .SetCenter({0.0f, 0.5f * b.height, 0.0f});
    // A building without a crown gets one collider. The crown's box stands on the main one and is
    // shifted by the difference of the two centres: with a height of 30 and a crown of 6, its
    // centre is at 33.
    if (b.crown_height > 0.0f) {
      const Vec2 cc = b.crown.Centre() - c;
      o.AddComponent<BoxCollider>(Vec3(b.crown.Width(), b.crown_height, b.crown.Depth()))
          .SetCenter({cc.x, b.height + 0.5f * b.crown_height, cc.y});
    }
    // The obstacle reaches down through the pad so that it carves the sidewalk under it as well.
    const float top = b.TotalHeight(), bottom = -plan.kerb_height;
    auto& source = o.AddComponent<NavMeshSource>();
    source.walkable = false;
    source.SetBox({b.footprint.Width(), top - bottom, b.footprint.Depth()}, {0.0f, 0.5f * (top + bottom), 0.0f});
  }
}

void CityGenAddRamps(Scene& scene, GameObject& root, const CityPlan& plan) {
  GameObject& parent = CityGenChild(scene, "Ramps", root, "Env", kGroundLayer);
  int n = 0;
  for (const CityRamp& r : plan.ramps) {
    GameObject& o = CityGenChild(scene, "Ramp " + std::to_string(n++), parent, "Env", kGroundLayer);
    // The transform supplies foot and yaw, so the ramp's vertices must be relative to an unrotated
    // foot.
    o.GetTransform().SetPositionAndRotation(r.foot, Euler(0.0f, r.yaw_deg, 0.0f));
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    RampGeometry(r, vertices, indices);
    // Navigation and collision use the same triangles. The collider takes the lists by move, so it
    // must come last.
    o.AddComponent<NavMeshSource>().SetMesh(vertices, indices);
    o.AddComponent<MeshCollider>(std::move(vertices), std::move(indices));
  }
}

// Reads only the plan, so it does not depend on the objects built before it.
CityLayout CityGenLayout(const CityPlan& plan) {
  CityLayout layout;
  layout.kerb_height = plan.kerb_height;
  layout.min = {plan.extent.x0, plan.extent.z0};
  layout.max = {plan.extent.x1, plan.extent.z1};
  for (int square : plan.squares)
    layout.open_squares.push_back(CityGenOnGround(plan.blocks[square].lot.Centre(), plan.kerb_height));
  // spawn_square is an index into the blocks, not a position in the list of squares.
  layout.player_spawn = CityGenOnGround(plan.blocks[plan.spawn_square].lot.Centre(), plan.kerb_height);
  // Gives every crossing, with all x values for one z before the next z.
  for (float z : plan.road_z)
    for (float x : plan.road_x) layout.road_points.push_back({x, 0.0f, z});
  // A point half the ramp's length along its direction, kept at the height of the foot: a length
  // of 20 and a yaw of 0 give the foot plus 10 in z.
  for (const CityRamp& r : plan.ramps)
    layout.ramps.push_back(r.foot + Rotate(Euler(0.0f, r.yaw_deg, 0.0f), Vec3(0.0f, 0.0f, 0.5f * r.length)));
  return layout;
}

// Compares the same five values that the warning prints. A new setting that can be clamped has to
// be added in both places.
bool CityGenSameSettings(const CitySettings& a, const CitySettings& b) {
  return a.blocks_x == b.blocks_x && a.blocks_z == b.blocks_z && a.block_size == b.block_size &&
         a.road_width == b.road_width && a.sidewalk_width == b.sidewalk_width;
}

}  // namespace

// Overrides four values and keeps the rest of the caller's settings. A tile of 64 with cells of
// 0.5 is 128 cells a side.
NavMeshSettings CityNavMeshSettings(NavMeshSettings base) {
  base.cell_size = 0.5f;
  base.cell_height = 0.2f;
  base.tile_size = 64.0f;
  base.partition = NavPartition::Watershed;
  return base;
}

// Layers and navigation settings are set before any object is created that uses them. The root
// comes before the helpers because they attach their objects to it.
CityLayout BuildCity(Scene& scene, const CitySettings& settings) {
  Engine& engine = scene.GetEngine();
  // From here on the plan's own settings count, as they may have been clamped; a difference is
  // only logged and the build goes on.
  const CityPlan plan = PlanCity(settings);
  if (!CityGenSameSettings(plan.settings, settings))
    engine.GetLog().Warning("City: settings out of range were clamped to " + std::to_string(plan.settings.blocks_x) +
                            "x" + std::to_string(plan.settings.blocks_z) + " blocks of " +
                            std::to_string(plan.settings.block_size) + " m, roads " +
                            std::to_string(plan.settings.road_width) + " m, sidewalks " +
                            std::to_string(plan.settings.sidewalk_width) + " m");
  engine.Layers().Define(kGroundLayer, "Ground");
  engine.Layers().Define(kBuildingsLayer, "Buildings");
  if (NavMeshSystem* nav = engine.GetSystem<NavMeshSystem>()) nav->Settings() = CityNavMeshSettings(nav->Settings());

  CityGenSetLook(scene);
  GameObject& root = scene.CreateObject("City");
  root.SetTag("Env");
  root.SetLayer(kGroundLayer);
  CityGenAddMeshes(scene, root, plan);
  CityGenAddGround(scene, root, plan);
  CityGenAddBuildings(scene, root, plan);
  CityGenAddRamps(scene, root, plan);
  AddServicePoints(scene, root, plan);
  return CityGenLayout(plan);
}

}  // namespace mc
