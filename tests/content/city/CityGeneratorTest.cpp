// The built city scene, headless: seeded layout, ground and building volumes, navigation, and its look.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "content/city/CityGenerator.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Scene.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

constexpr int kCityScene = 5;

// A headless engine with physics and navigation (as every run has), with a city loaded as its scene.
struct CityWorld {
  explicit CityWorld(const CitySettings& settings = {}, bool with_renderer = false)
      : physics(world.engine.AddSystem<PhysicsWorld>(world.engine)),
        nav(world.engine.AddSystem<NavMeshSystem>(world.engine)) {
    if (with_renderer) world.engine.AddSystem<RenderSystem>(world.engine, std::make_shared<NullRenderDevice>());
    world.engine.RegisterScene(kCityScene, "City",
                               [this, settings](Scene& scene) { layout = BuildCity(scene, settings); });
    world.engine.LoadScene(kCityScene);
  }

  std::uint32_t Mask(const char* layer) { return world.engine.Layers().GetMask({layer}); }
  // The first volume straight below a point.
  bool Down(const Vec3& from, RaycastHit& hit) { return physics.Raycast(from, -axis::Up, hit, 200.0f); }

  test::HeadlessWorld world;
  PhysicsWorld& physics;
  NavMeshSystem& nav;
  CityLayout layout;
};

// Building volumes: their object and the height of their top above the roads.
struct BuildingVolume {
  GameObject* object;
  Vec3 centre;  // of the footprint, on the pad
  Vec3 size;
  float top;
};

std::vector<BuildingVolume> Buildings(Engine& engine) {
  std::vector<BuildingVolume> out;
  for (GameObject* o : engine.FindAllWithTag("Buildings")) {
    std::vector<BoxCollider*> boxes = o->GetComponents<BoxCollider>();
    if (boxes.empty()) continue;
    float top = 0.0f;
    for (BoxCollider* b : boxes) top = std::max(top, b->Center().y + 0.5f * b->Size().y);
    out.push_back({o, o->GetTransform().Position(), boxes.front()->Size(), o->GetTransform().Position().y + top});
  }
  return out;
}

class CityGeneratorTest : public ::testing::Test {
 protected:
  // One default city shared by the read-only checks: building and baking it is the expensive part.
  static void SetUpTestSuite() { city_ = std::make_unique<CityWorld>(); }
  static void TearDownTestSuite() { city_.reset(); }
  static std::unique_ptr<CityWorld> city_;
};
std::unique_ptr<CityWorld> CityGeneratorTest::city_;

using Fingerprint = std::vector<std::tuple<std::string, float, float, float, float, float, float>>;

Fingerprint Snapshot(std::uint32_t seed, CityLayout& layout) {
  test::HeadlessWorld world;  // objects only: no physics or navigation needed to compare layouts
  CitySettings settings;
  settings.seed = seed;
  world.engine.RegisterScene(kCityScene, "City", [&](Scene& scene) { layout = BuildCity(scene, settings); });
  world.engine.LoadScene(kCityScene);
  Fingerprint out;
  for (BoxCollider* box : world.engine.FindAll<BoxCollider>()) {
    const Vec3 p = box->GetTransform().Position(), s = box->Size();
    out.emplace_back(box->Owner().Name(), p.x, p.y, p.z, s.x, s.y, s.z);
  }
  return out;
}

bool SameLayout(const CityLayout& a, const CityLayout& b) {
  return a.player_spawn == b.player_spawn && a.open_squares == b.open_squares && a.road_points == b.road_points &&
         a.ramps == b.ramps && a.min == b.min && a.max == b.max;
}

TEST_F(CityGeneratorTest, SameSeedBuildsTheSameCityAnotherSeedADifferentOne) {
  CityLayout a, b, c;
  const Fingerprint first = Snapshot(7, a);
  EXPECT_GT(first.size(), 100u);
  EXPECT_EQ(first, Snapshot(7, b));
  EXPECT_TRUE(SameLayout(a, b));
  const Fingerprint other = Snapshot(99, c);
  EXPECT_NE(first, other);
  EXPECT_FALSE(a.open_squares == c.open_squares && a.ramps == c.ramps);
}

TEST_F(CityGeneratorTest, CoversAtLeast600MetresWithGroundEverywhere) {
  const CityLayout& l = city_->layout;
  EXPECT_GE(l.max.x - l.min.x, 600.0f);
  EXPECT_GE(l.max.y - l.min.y, 600.0f);
  for (const Vec3& p : l.road_points) {
    EXPECT_TRUE(p.x > l.min.x && p.x < l.max.x && p.z > l.min.y && p.z < l.max.y);
  }
  // Probes across the whole extent (corners included) and beyond its edge find solid "Env" ground.
  for (float u : {-0.1f, 0.001f, 0.25f, 0.5f, 0.75f, 0.999f, 1.1f})
    for (float v : {-0.1f, 0.001f, 0.3f, 0.6f, 0.999f, 1.1f}) {
      const float x = l.min.x + u * (l.max.x - l.min.x), z = l.min.y + v * (l.max.y - l.min.y);
      // Roofs may come first; the first thing below them that is not a building is the ground.
      const std::vector<RaycastHit> hits = city_->physics.RaycastAll({x, 150.0f, z}, -axis::Up, 200.0f);
      auto ground = std::find_if(hits.begin(), hits.end(),
                                 [](const RaycastHit& h) { return !h.game_object->CompareTag("Buildings"); });
      ASSERT_NE(ground, hits.end()) << x << "," << z;
      EXPECT_EQ(ground->game_object->Tag(), "Env") << x << "," << z;
      EXPECT_NEAR(ground->point.y, 0.0f, 2.0f) << x << "," << z;
    }
}

TEST_F(CityGeneratorTest, SpawnStandsOnEnvGroundInAnOpenSquare) {
  const CityLayout& l = city_->layout;
  ASSERT_GE(l.open_squares.size(), 2u);
  EXPECT_NE(std::find(l.open_squares.begin(), l.open_squares.end(), l.player_spawn), l.open_squares.end());
  RaycastHit hit;
  ASSERT_TRUE(city_->Down(l.player_spawn + Vec3(0.0f, 50.0f, 0.0f), hit));
  EXPECT_EQ(hit.game_object->Tag(), "Env");
  EXPECT_EQ(hit.game_object->Layer(), city_->world.engine.Layers().NameToLayer("Ground"));
  EXPECT_NEAR(hit.point.y, l.player_spawn.y, 0.01f);
  EXPECT_NEAR(l.player_spawn.y, l.kerb_height, 1e-4f);
  // Room to stand and look around: no building within 15 m.
  EXPECT_TRUE(city_->physics.OverlapSphere(l.player_spawn + Vec3(0, 2, 0), 15.0f, city_->Mask("Buildings")).empty());
}

TEST_F(CityGeneratorTest, BuildingsAreTaggedVolumesOfVariedHeights) {
  const std::vector<BuildingVolume> buildings = Buildings(city_->world.engine);
  ASSERT_GT(buildings.size(), 150u);
  float low = INFINITY, high = 0.0f;
  const int layer = city_->world.engine.Layers().NameToLayer("Buildings");
  for (const BuildingVolume& b : buildings) {
    low = std::min(low, b.top);
    high = std::max(high, b.top);
    EXPECT_EQ(b.object->Layer(), layer) << b.object->Name();
  }
  EXPECT_LT(low, 12.0f);
  EXPECT_GT(high, 40.0f);
  // A spread, not two outliers: both low and tall buildings are common.
  const auto count = [&](auto pred) { return std::count_if(buildings.begin(), buildings.end(), pred); };
  EXPECT_GT(count([](const BuildingVolume& b) { return b.top < 15.0f; }), 20);
  EXPECT_GT(count([](const BuildingVolume& b) { return b.top > 35.0f; }), 10);
}

TEST_F(CityGeneratorTest, HorizontalRayFromTheRoadHitsABuilding) {
  const std::vector<BuildingVolume> buildings = Buildings(city_->world.engine);
  std::vector<float> road_z;
  for (const Vec3& p : city_->layout.road_points) road_z.push_back(p.z);
  int checked = 0;
  for (std::size_t i = 0; i < buildings.size(); i += 9) {
    const Vec3 c = buildings[i].centre;
    const float z = *std::min_element(road_z.begin(), road_z.end(),
                                      [&](float a, float b) { return std::abs(a - c.z) < std::abs(b - c.z); });
    const Vec3 from(c.x, 5.0f, z);
    const Vec3 dir(0.0f, 0.0f, c.z > z ? 1.0f : -1.0f);
    for (std::uint32_t mask : {kAllLayers, city_->Mask("Buildings")}) {
      RaycastHit hit;
      ASSERT_TRUE(city_->physics.Raycast(from, dir, hit, 200.0f, mask)) << buildings[i].object->Name();
      EXPECT_EQ(hit.game_object->Tag(), "Buildings") << buildings[i].object->Name();
      EXPECT_LE(hit.distance, std::abs(c.z - z));
    }
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

TEST_F(CityGeneratorTest, NavMeshReachesTheSpawnAndLinksFarSquares) {
  const CityLayout& l = city_->layout;
  std::optional<NavMeshHit> at_spawn = city_->nav.SamplePosition(l.player_spawn, 1.0f);
  ASSERT_TRUE(at_spawn.has_value());
  EXPECT_LT(at_spawn->distance, 0.3f);

  Vec3 a = l.open_squares[0], b = l.open_squares[1];
  for (const Vec3& p : l.open_squares)
    for (const Vec3& q : l.open_squares)
      if (Distance(p, q) > Distance(a, b)) {
        a = p;
        b = q;
      }
  ASSERT_GT(Distance(a, b), 200.0f);
  const NavMeshPath path = city_->nav.CalculatePath(a, b);
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  EXPECT_LT(Distance(path.corners.front(), a), 0.5f);
  EXPECT_LT(Distance(path.corners.back(), b), 0.5f);
  EXPECT_GE(path.Length(), Distance(a, b) - 0.5f);
  // The route goes around the buildings, never through them.
  for (std::size_t i = 0; i + 1 < path.corners.size(); ++i) {
    const Vec3 from = path.corners[i] + Vec3(0, 1, 0), to = path.corners[i + 1] + Vec3(0, 1, 0);
    const float length = Distance(from, to);
    if (length < 1e-3f) continue;
    EXPECT_FALSE(city_->physics.Raycast(from, (to - from) / length, length, city_->Mask("Buildings"))) << "leg " << i;
  }
}

TEST_F(CityGeneratorTest, BuildingsAreCarvedOutOfTheNavMesh) {
  const std::vector<BuildingVolume> buildings = Buildings(city_->world.engine);
  // Neither the ground under a building nor its roof is walkable.
  for (std::size_t i = 0; i < buildings.size(); i += 5) {
    const BuildingVolume& b = buildings[i];
    EXPECT_FALSE(city_->nav.SamplePosition(b.centre, 1.0f).has_value()) << b.object->Name();
    EXPECT_FALSE(city_->nav.SamplePosition({b.centre.x, b.top, b.centre.z}, 1.0f).has_value()) << b.object->Name();
  }
}

TEST_F(CityGeneratorTest, NoBuildingStandsOnARoadOrASidewalk) {
  const CitySettings s;
  const CityLayout& l = city_->layout;
  const float h = s.road_width * 0.5f;
  std::set<float> xs, zs;
  for (const Vec3& p : l.road_points) {
    xs.insert(p.x);
    zs.insert(p.z);
  }
  // Across each road: both lanes' edges, the centre, and the middle of both sidewalks.
  const float across[] = {-h - 0.5f * s.sidewalk_width, -h + 0.4f, 0.0f, h - 0.4f, h + 0.5f * s.sidewalk_width};
  const std::uint32_t mask = city_->Mask("Buildings");
  int probes = 0;
  for (float t = l.min.x + 0.5f; t < l.max.x; t += 5.0f)
    for (float off : across) {
      for (float x : xs) {
        EXPECT_TRUE(city_->physics.OverlapSphere({x + off, 1.0f, t}, 0.3f, mask).empty()) << x + off << "," << t;
        ++probes;
      }
      for (float z : zs) {
        EXPECT_TRUE(city_->physics.OverlapSphere({t, 1.0f, z + off}, 0.3f, mask).empty()) << t << "," << z + off;
        ++probes;
      }
    }
  EXPECT_GT(probes, 5000);
  // The same probe does find buildings where they stand.
  for (const BuildingVolume& b : Buildings(city_->world.engine))
    EXPECT_FALSE(city_->physics.OverlapSphere(b.centre + Vec3(0, 1, 0), 0.3f, mask).empty()) << b.object->Name();
}

TEST_F(CityGeneratorTest, RampsAreSolidGroundOnTheRoad) {
  const CityLayout& l = city_->layout;
  ASSERT_GE(l.ramps.size(), 3u);
  for (const Vec3& r : l.ramps) {
    RaycastHit hit;
    ASSERT_TRUE(city_->Down(r + Vec3(0, 10, 0), hit));
    EXPECT_EQ(hit.game_object->Tag(), "Env");
    EXPECT_GT(hit.point.y, 0.3f);  // on the slope, above the asphalt
    EXPECT_LT(hit.point.y, 2.0f);
  }
}

TEST(CityLookTest, MergedMeshesInChunksASunAndFogButNoCamera) {
  CityWorld city({}, true);
  Engine& engine = city.world.engine;
  EXPECT_EQ(engine.FindFirst<Camera>(), nullptr);
  const std::vector<Light*> lights = engine.FindAll<Light>();
  ASSERT_EQ(lights.size(), 1u);
  EXPECT_EQ(lights[0]->Type(), LightType::Directional);
  EXPECT_LT(lights[0]->GetTransform().Forward().y, -0.5f);  // the sun shines down
  const RenderSettings& look = engine.GetSystem<RenderSystem>()->Settings();
  EXPECT_TRUE(look.fog);
  EXPECT_GT(look.fog_end, 640.0f);  // the far side of the city still shows through

  // The 640 m city in chunks of two blocks: at most a ground and a buildings mesh in each of 5 x 5, and
  // the outskirts; every chunk but the outskirts small enough to be culled on its own. The service points'
  // small figures come on top.
  std::vector<MeshRenderer*> renderers;
  std::size_t service_parts = 0;
  for (MeshRenderer* r : engine.FindAll<MeshRenderer>()) {
    if (r->Owner().CompareTag("Env") || r->Owner().CompareTag("Buildings"))
      renderers.push_back(r);
    else
      ++service_parts;
  }
  EXPECT_LE(renderers.size(), 51u);
  EXPECT_GE(renderers.size(), 26u);
  EXPECT_LE(service_parts, 160u);
  std::set<std::tuple<float, float, float>> building_colours;
  std::set<const Material*> materials;
  std::size_t triangles = 0;
  int large = 0;
  for (MeshRenderer* r : renderers) {
    ASSERT_TRUE(r->GetMesh() && r->SharedMaterial());
    const Mesh& mesh = *r->GetMesh();
    EXPECT_GT(mesh.TriangleCount(), 0u) << r->Owner().Name();
    triangles += mesh.TriangleCount();
    materials.insert(r->SharedMaterial().get());
    const Vec3 size = mesh.GetBounds().Size();
    if (std::max(size.x, size.z) > 2.0f * 128.0f) ++large;
    if (r->Owner().CompareTag("Buildings")) {
      EXPECT_EQ(r->Owner().Layer(), kBuildingsLayer);
      for (const Vec4& c : mesh.Colours()) building_colours.insert({c.r, c.g, c.b});
    } else {
      EXPECT_EQ(r->Owner().Layer(), kGroundLayer);
    }
  }
  EXPECT_EQ(large, 1) << "only the outskirts span more than a chunk";
  EXPECT_EQ(materials.size(), 2u);  // colours live in the vertices
  EXPECT_GE(building_colours.size(), 4u);
  EXPECT_GT(triangles, 20000u);
}

TEST(CityLookTest, BuildsWithoutARendererOrNavigation) {
  test::HeadlessWorld world;
  world.engine.RegisterScene(kCityScene, "City", [](Scene& scene) { BuildCity(scene); });
  world.engine.LoadScene(kCityScene);
  world.Step(3);
  EXPECT_GT(world.engine.FindAllWithTag("Buildings").size(), 150u);
  EXPECT_FALSE(world.log.Contains("Exception"));
}

TEST(CitySettingsTest, OutOfRangeSettingsAreClampedAndSaidSo) {
  CitySettings s;
  s.blocks_x = 0;
  s.road_width = 1000.0f;
  CityWorld city(s);
  EXPECT_TRUE(city.world.log.Contains("City: settings out of range were clamped"));
  ASSERT_FALSE(city.layout.open_squares.empty());
  EXPECT_TRUE(city.nav.SamplePosition(city.layout.player_spawn, 1.0f).has_value());
}

}  // namespace
}  // namespace mc
