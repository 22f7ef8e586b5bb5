// The render system on the null device: which cameras draw in which order, what each culls, how draws
// are ordered, what the device is told about targets, sky, lights and fog, and component bookkeeping.
#include "platform/render/RenderSystem.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"
#include "tests/platform/render/RenderWorld.h"

namespace mc::test {
namespace {

// Keeps what it was asked to do, in order.
class RecordingDevice : public NullRenderDevice {
 public:
  void BeginView(const ViewSetup& view) override {
    NullRenderDevice::BeginView(view);
    views.push_back(view);
  }
  void DrawMesh(const Mesh& mesh, const Mat4& model, const Material& material) override {
    NullRenderDevice::DrawMesh(mesh, model, material);
    draws.push_back(material.Name());
  }
  void DrawDynamic(const DynamicMesh& geometry, const Material& material) override {
    NullRenderDevice::DrawDynamic(geometry, material);
    draws.push_back("dynamic:" + material.Name());
  }
  std::vector<ViewSetup> views;
  std::vector<std::string> draws;
};

class RenderSystemTest : public ::testing::Test {
 protected:
  Camera& MakeCamera(const std::string& name, const Vec3& position = {0, 0, -10}) {
    GameObject& o = world.Create(name);
    o.GetTransform().SetPosition(position);
    return o.AddComponent<Camera>();
  }
  MeshRenderer& MakeBox(const std::string& name, const Vec3& position, int layer = 0,
                        std::shared_ptr<Material> material = nullptr) {
    GameObject& o = world.Create(name);
    o.GetTransform().SetPosition(position);
    o.SetLayer(layer);
    if (!material) material = std::make_shared<Material>(name);
    return o.AddComponent<MeshRenderer>(world.render.SharedMesh(PrimitiveType::Box), std::move(material));
  }
  void Frame() {
    device->views.clear();
    device->draws.clear();
    world.Step();
  }
  std::shared_ptr<RecordingDevice> device = std::make_shared<RecordingDevice>();
  struct World : HeadlessWorld {
    explicit World(std::shared_ptr<RenderDevice> d) : render(engine.AddSystem<RenderSystem>(engine, std::move(d))) {}
    RenderSystem& render;
  } world{device};
};

TEST_F(RenderSystemTest, CullsByViewAndLayerMask) {
  Camera& camera = MakeCamera("Camera");
  MakeBox("ahead", {0, 0, 0});
  MakeBox("behind", {0, 0, -20});
  MakeBox("far left", {-200, 0, 0});
  MakeBox("beyond far plane", {0, 0, 2000});
  MakeBox("straddling the edge", {-10.6f, 0, 0});  // centre just outside the view, an edge inside
  MakeBox("hidden layer", {1, 0, 0}, 3);
  camera.SetCullingMask(kAllLayers & ~(1u << 3));
  Frame();
  ASSERT_EQ(world.render.LastFrame().cameras.size(), 1u);
  const CameraStats& s = world.render.LastFrame().cameras[0];
  EXPECT_EQ(s.renderers_drawn, 2);
  EXPECT_EQ(s.renderers_culled, 4);
  EXPECT_EQ(device->LastFrame().meshes, 2);
  std::sort(device->draws.begin(), device->draws.end());
  EXPECT_EQ(device->draws, (std::vector<std::string>{"ahead", "straddling the edge"}));
  camera.SetCullingMask(1u << 3);
  Frame();
  EXPECT_EQ(device->draws, (std::vector<std::string>{"hidden layer"}));
}

// The system keeps its own copy of each renderer's layer for culling: moving objects between layers while
// they are drawn, and renderers leaving (and the last one taking the leaver's place), must keep it true.
TEST_F(RenderSystemTest, LayerChangesOfDrawnObjectsReachTheCulling) {
  Camera& camera = MakeCamera("Camera");
  camera.SetCullingMask(1u << 3);
  MeshRenderer& a = MakeBox("a", {0, 0, 0});
  MeshRenderer& b = MakeBox("b", {1, 0, 0}, 3);
  MeshRenderer& c = MakeBox("c", {-1, 0, 0});
  Frame();
  EXPECT_EQ(device->draws, (std::vector<std::string>{"b"}));
  a.Owner().SetLayer(3);
  b.Owner().SetLayer(0);
  Frame();
  EXPECT_EQ(device->draws, (std::vector<std::string>{"a"}));
  a.Owner().SetActive(false);  // c takes a's place in the system's list
  c.Owner().SetLayer(3);
  Frame();
  EXPECT_EQ(device->draws, (std::vector<std::string>{"c"}));
  a.Owner().SetActive(true);
  b.SetEnabled(false);
  b.Owner().SetLayer(3);  // changed while not drawn: seen when it comes back
  Frame();
  std::sort(device->draws.begin(), device->draws.end());
  EXPECT_EQ(device->draws, (std::vector<std::string>{"a", "c"}));
  b.SetEnabled(true);
  Frame();
  std::sort(device->draws.begin(), device->draws.end());
  EXPECT_EQ(device->draws, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(RenderSystemTest, TextureCamerasFirstThenByDepthTiesByAge) {
  Camera& a = MakeCamera("depth 2");
  a.SetDepth(2);
  Camera& b = MakeCamera("depth -1");
  b.SetDepth(-1);
  Camera& c = MakeCamera("depth 0 first");
  Camera& d = MakeCamera("depth 0 second");
  Camera& map = MakeCamera("minimap");
  map.SetDepth(10);
  map.SetTargetTexture(world.render.CreateRenderTexture(128, 128));
  Frame();
  std::vector<std::string> order;
  for (const CameraStats& s : world.render.LastFrame().cameras) order.push_back(s.camera);
  EXPECT_EQ(order, (std::vector<std::string>{"minimap", "depth -1", "depth 0 first", "depth 0 second", "depth 2"}));
  c.SetEnabled(false);
  d.Owner().SetActive(false);
  Frame();
  EXPECT_EQ(world.render.LastFrame().cameras.size(), 3u);
  (void)a;
  (void)b;
}

TEST_F(RenderSystemTest, OpaqueFrontToBackThenTransparentBackToFront) {
  MakeCamera("Camera");
  auto glass = [](const char* name) {
    auto m = std::make_shared<Material>(name);
    m->SetBlend(BlendMode::Transparent);
    return m;
  };
  MakeBox("glass near", {0, 0, 0}, 0, glass("glass near"));
  MakeBox("stone far", {0, 0, 30});
  MakeBox("glass far", {0, 0, 20}, 0, glass("glass far"));
  MakeBox("stone near", {0, 0, 5});
  LineRenderer& line = world.Create("Route").AddComponent<LineRenderer>();
  line.SetPositions({{-1, 0, 10}, {1, 0, 10}});
  Frame();
  EXPECT_EQ(device->draws,
            (std::vector<std::string>{"stone near", "stone far", "glass far", "dynamic:Default-Line", "glass near"}));
  EXPECT_EQ(world.render.LastFrame().cameras[0].lines_drawn, 1);
}

// The system keeps each renderer's world box while nothing it comes from changes: a move of an ancestor
// (even when another reader has worked out the new world matrix before the frame), a mesh given new
// geometry in place or swapped, and a material swapped or copied are each seen on the next frame.
TEST_F(RenderSystemTest, KeptBoxesFollowMovesMeshesAndMaterials) {
  MakeCamera("Camera");
  GameObject& rig = world.Create("Rig");
  GameObject& held = world.engine.CreateObject("Held", &rig.GetTransform());
  held.AddComponent<MeshRenderer>(world.render.SharedMesh(PrimitiveType::Box), std::make_shared<Material>("held"));
  Frame();
  Frame();  // drawn from the kept box
  EXPECT_EQ(device->draws, (std::vector<std::string>{"held"}));
  rig.GetTransform().SetPosition({-40, 0, 0});
  (void)held.GetTransform().LocalToWorld();  // up to date again before the render pass reads it
  Frame();
  EXPECT_TRUE(device->draws.empty());
  EXPECT_EQ(world.render.LastFrame().cameras[0].renderers_culled, 1);
  rig.GetTransform().SetPosition({0, 0, 0});
  Frame();
  EXPECT_EQ(device->draws, (std::vector<std::string>{"held"}));

  // Its own mesh, off to the left, then grown in place to reach into the view, then swapped for a box.
  std::shared_ptr<Mesh> sheet = mc::MakeBox();
  MeshRenderer& far_left = MakeBox("far left", {-40, 0, 0});
  far_left.SetMesh(sheet);
  Frame();
  EXPECT_EQ(device->draws, (std::vector<std::string>{"held"}));
  MeshData reach;
  reach.positions = {{0, 0, 0}, {45, 0, 0}, {45, 1, 0}};
  reach.indices = {0, 1, 2};
  ASSERT_TRUE(sheet->Set(reach));
  Frame();
  EXPECT_EQ(device->draws, (std::vector<std::string>{"held", "far left"}));
  far_left.SetMesh(mc::MakeBox());
  Frame();
  EXPECT_EQ(device->draws, (std::vector<std::string>{"held"}));

  // Materials: opaque ones front to back, then transparent ones after them.
  held.SetActive(false);
  MeshRenderer& near = MakeBox("near", {0, 0, 0});
  MakeBox("far", {0, 0, 20});
  Frame();
  EXPECT_EQ(device->draws, (std::vector<std::string>{"near", "far"}));
  near.GetMaterial().SetBlend(BlendMode::Transparent);  // its own copy, no longer the shared opaque one
  Frame();
  EXPECT_EQ(device->draws, (std::vector<std::string>{"far", "near"}));
  near.SetSharedMaterial(std::make_shared<Material>("stone"));
  Frame();
  EXPECT_EQ(device->draws, (std::vector<std::string>{"stone", "far"}));
}

TEST_F(RenderSystemTest, ParticlesTrailsAndLinesAreDrawnWhenVisible) {
  MakeCamera("Camera");
  ParticleSystem& sparks = world.Create("Sparks").AddComponent<ParticleSystem>();
  sparks.Settings().rate_over_time = 60.0f;
  TrailRenderer& trail = world.Create("Trail").AddComponent<TrailRenderer>();
  for (int i = 0; i < 5; ++i) {
    trail.GetTransform().Translate({0.5f, 0, 0}, Space::World);
    Frame();
  }
  const CameraStats& s = world.render.LastFrame().cameras[0];
  EXPECT_EQ(s.particle_systems_drawn, 1);
  EXPECT_EQ(s.particles_drawn, sparks.ParticleCount());
  EXPECT_GT(s.particles_drawn, 0);
  EXPECT_EQ(s.trails_drawn, 1);
  // Moved out of view: nothing of it is drawn.
  sparks.GetTransform().SetPosition({0, 0, -50});
  trail.GetTransform().SetPosition({0, 0, -50});
  trail.Clear();
  Frame();
  EXPECT_EQ(world.render.LastFrame().cameras[0].particle_systems_drawn, 0);
  EXPECT_EQ(world.render.LastFrame().cameras[0].trails_drawn, 0);
}

TEST_F(RenderSystemTest, DisabledHiddenAndDestroyedRenderersAreNotDrawn) {
  MakeCamera("Camera");
  MeshRenderer& a = MakeBox("a", {0, 0, 0});
  MeshRenderer& b = MakeBox("b", {1, 0, 0});
  MeshRenderer& c = MakeBox("c", {2, 0, 0});
  a.SetEnabled(false);
  b.Owner().SetActive(false);
  world.engine.Destroy(c.Owner());
  Frame();
  EXPECT_TRUE(device->draws.empty());
  a.SetEnabled(true);
  b.Owner().SetActive(true);
  Frame();
  std::sort(device->draws.begin(), device->draws.end());
  EXPECT_EQ(device->draws, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RenderSystemTest, ComponentsEnabledBeforeTheSystemExistedAreFound) {
  HeadlessWorld bare;
  GameObject& cam = bare.Create("Camera");
  cam.GetTransform().SetPosition({0, 0, -10});
  cam.AddComponent<Camera>();
  GameObject& box = bare.Create("Box");
  box.AddComponent<MeshRenderer>(mc::MakeBox(), std::make_shared<Material>("Box"));
  auto null_device = std::make_shared<NullRenderDevice>();
  RenderSystem& render = bare.engine.AddSystem<RenderSystem>(bare.engine, null_device);
  bare.Step();
  ASSERT_EQ(render.LastFrame().cameras.size(), 1u);
  EXPECT_EQ(render.LastFrame().cameras[0].renderers_drawn, 1);
}

TEST_F(RenderSystemTest, ViewTellsTheDeviceItsTargetClearSkyLightsAndFog) {
  Camera& camera = MakeCamera("Camera");
  GameObject& sun_object = world.Create("Sun");
  sun_object.GetTransform().SetRotation(Euler(50, -30, 0));
  Light& sun = sun_object.AddComponent<Light>();
  sun.SetIntensity(1.5f);
  Light& moon = world.Create("Moon").AddComponent<Light>();
  moon.SetIntensity(0.2f);
  for (int i = 0; i < 6; ++i) {
    GameObject& lamp = world.Create("Lamp");
    lamp.GetTransform().SetPosition({static_cast<float>(i * 10), 0, 0});
    lamp.AddComponent<Light>().SetType(LightType::Point);
  }
  RenderSettings& settings = world.render.Settings();
  settings.ambient_light = {0.1f, 0.2f, 0.3f};
  settings.fog = true;
  settings.fog_start = 5.0f;
  settings.skybox = std::make_shared<Material>("Sky", Vec4(0, 0, 1, 1));
  settings.skybox->SetColor("_HorizonColor", {1, 1, 1, 1});
  Frame();
  ASSERT_EQ(device->views.size(), 1u);
  const ViewSetup& v = device->views[0];
  EXPECT_EQ(v.target, 0u);
  EXPECT_TRUE(v.draw_sky);
  EXPECT_EQ(v.sky.zenith, Vec3(0, 0, 1));
  EXPECT_EQ(v.clear_colour_value, Vec4(1, 1, 1, 1));
  EXPECT_EQ(v.lighting.light_colour, Vec3(1.5f));
  Vec3 forward = sun_object.GetTransform().Forward();
  EXPECT_NEAR(Distance(v.lighting.light_direction, forward), 0.0f, 1e-6f);
  EXPECT_EQ(v.lighting.ambient, Vec3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(v.lighting.point_count, 4);
  EXPECT_EQ(v.lighting.points[3].position, Vec3(30, 0, 0));  // the four nearest to the camera
  EXPECT_EQ(v.lighting.fog_mode, FogMode::Linear);
  EXPECT_EQ(v.lighting.fog_start, 5.0f);
  EXPECT_FALSE(v.front_face_ccw);

  camera.SetAllowFog(false);
  camera.SetClearFlags(CameraClear::SolidColor);
  camera.SetBackgroundColor({0.2f, 0.3f, 0.4f, 1.0f});
  camera.SetViewportRect({0.0f, 0.0f, 0.5f, 0.5f});
  camera.SetTargetTexture(world.render.CreateRenderTexture(200, 100));
  Frame();
  const ViewSetup& t = device->views[0];
  EXPECT_EQ(t.lighting.fog_mode, FogMode::Off);
  EXPECT_FALSE(t.draw_sky);
  EXPECT_EQ(t.clear_colour_value, Vec4(0.2f, 0.3f, 0.4f, 1.0f));
  EXPECT_EQ(t.target, camera.TargetTexture()->Texture());
  EXPECT_EQ(device->TextureSize(t.target), Vec2(200, 100));
  // Drawn upside down into the texture, so the texture reads top row first.
  EXPECT_EQ(t.viewport, (Rect{0, 50, 100, 50}));
  EXPECT_TRUE(t.front_face_ccw);
  EXPECT_LT(t.projection[1][1], 0.0f);

  camera.SetClearFlags(CameraClear::DepthOnly);
  Frame();
  EXPECT_FALSE(device->views[0].clear_colour);
  EXPECT_TRUE(device->views[0].clear_depth);
}

TEST_F(RenderSystemTest, RenderTexturesLiveOnTheDeviceWhileHeld) {
  std::size_t before = device->LiveTextures();
  {
    auto rt = world.render.CreateRenderTexture(64, 32);
    EXPECT_TRUE(rt->IsCreated());
    EXPECT_NE(rt->Texture(), 0u);
    EXPECT_EQ(device->LiveTextures(), before + 1);
    rt->SetSize(32, 32);  // made again on next use
    EXPECT_EQ(device->LiveTextures(), before);
    EXPECT_EQ(rt->Texture(), 0u);
    EXPECT_TRUE(rt->Create(world.render.SharedDevice()));
    EXPECT_EQ(device->TextureSize(rt->Texture()), Vec2(32, 32));
  }
  EXPECT_EQ(device->LiveTextures(), before);
}

TEST_F(RenderSystemTest, SlowTextureIsDrawnEveryNthFrameAndAgainWhenRemade) {
  MakeCamera("Camera");
  Camera& map = MakeCamera("minimap");
  map.SetDepth(-5);
  auto picture = world.render.CreateRenderTexture(64, 64);
  picture->SetRedrawInterval(2);
  map.SetTargetTexture(picture);
  auto views_into_texture = [&] {
    Frame();
    int n = 0;
    for (const ViewSetup& v : device->views) n += v.target != 0 ? 1 : 0;
    return n;
  };
  std::vector<int> drawn;
  for (int i = 0; i < 5; ++i) drawn.push_back(views_into_texture());
  EXPECT_EQ(drawn, (std::vector<int>{1, 0, 1, 0, 1}));
  EXPECT_EQ(device->views.size(), 2u);  // the screen camera draws every frame
  // A second camera into the same picture draws on the same frames.
  Camera& overlay = MakeCamera("minimap icons");
  overlay.SetDepth(-4);
  overlay.SetTargetTexture(picture);
  drawn.clear();
  for (int i = 0; i < 2; ++i) drawn.push_back(views_into_texture());
  EXPECT_EQ(drawn, (std::vector<int>{0, 2}));
  // A remade texture holds no picture yet, so it is drawn on the next frame whatever the interval.
  picture->SetSize(32, 32);
  EXPECT_EQ(views_into_texture(), 2);
  picture->SetRedrawInterval(1);
  EXPECT_EQ(views_into_texture(), 2);
}

TEST_F(RenderSystemTest, HeadlessScreenshotIsRefusedWithALogLine) {
  MakeCamera("Camera");
  Frame();
  EXPECT_FALSE(world.engine.Screenshot("/nonexistent/shot.png"));
  EXPECT_TRUE(world.log.Contains("No screenshot"));
  EXPECT_EQ(world.render.FramesPresented(), 1);
}

// The render scale from the settings reaches the device; a bad value is named in the log and the default
// kept, one out of range is brought into it.
TEST(RenderSystemScaleTest, SettingReachesTheDeviceWithinRange) {
  struct ScaleDevice : NullRenderDevice {
    void SetRenderScale(float s) override { scale = s; }
    float scale = -1.0f;
  };
  const struct {
    const char* value;  // null: not set
    float expected;
    bool warns;
  } cases[] = {
      {nullptr, RenderSystem::kDefaultRenderScale, false},
      {"0.7", 0.7f, false},
      {"1", 1.0f, false},
      {"2.5", 1.0f, true},
      {"0.1", RenderSystem::kMinRenderScale, true},
      {"0", RenderSystem::kDefaultRenderScale, true},
      {"sharp", RenderSystem::kDefaultRenderScale, true},
      {"0.7x", RenderSystem::kDefaultRenderScale, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "unset");
    HeadlessWorld world;
    if (c.value) world.engine.GetSettings().Set(RenderSystem::kRenderScaleSetting, c.value);
    auto device = std::make_shared<ScaleDevice>();
    world.engine.AddSystem<RenderSystem>(world.engine, device);
    EXPECT_FLOAT_EQ(device->scale, c.expected);
    EXPECT_EQ(world.log.Contains("render.scale"), c.warns);
  }
}

}  // namespace
}  // namespace mc::test
