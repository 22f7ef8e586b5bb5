// Builds the rendering test scene.
#include "content/RenderTestScene.h"

#include <cmath>
#include <memory>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"

namespace mc {

namespace {

// Serves as both fog colour and clear colour, so distant ground fades into the background without
// a visible edge.
constexpr Vec4 kRenderTestSky{0.53f, 0.72f, 0.92f, 1.0f};

// Without a render system the mesh is built on the spot, so the scene can still be put together.
std::shared_ptr<Mesh> RenderTestShape(RenderSystem* system, PrimitiveType type) {
  return system ? system->SharedMesh(type) : MakePrimitive(type);
}

// Every shape gets a material of its own, named after it, so recolouring the box leaves the others
// alone even where they share a mesh.
GameObject& RenderTestAddShape(Scene& scene, const char* name, std::shared_ptr<Mesh> mesh, const Vec4& colour,
                     const Vec3& position, const Vec3& scale = Vec3(1.0f)) {
  GameObject& o = scene.CreateObject(name);
  o.GetTransform().SetPosition(position);
  o.GetTransform().SetLocalScale(scale);
  o.AddComponent<MeshRenderer>(std::move(mesh), std::make_shared<Material>(std::string(name) + "Material", colour));
  return o;
}

}  // namespace

// Only the fog, ambient light and skybox settings depend on the render system; the objects are
// created either way.
void BuildRenderTestScene(Scene& scene) {
  RenderSystem* system = scene.GetEngine().GetSystem<RenderSystem>();
  if (system) {
    RenderSettings& settings = system->Settings();
    settings.ambient_light = {0.32f, 0.34f, 0.38f};
    settings.fog = true;
    settings.fog_mode = FogMode::Linear;
    settings.fog_color = kRenderTestSky;
    // Linear fog starts at 40 and is complete at 220, so something 130 away is half faded.
    settings.fog_start = 40.0f;
    settings.fog_end = 220.0f;
    // These settings belong to the render system, not the scene, so a skybox set earlier is
    // dropped to leave the plain sky colour.
    settings.skybox.reset();
  }

  GameObject& camera_object = scene.CreateObject("Main Camera");
  camera_object.SetTag("MainCamera");
  camera_object.GetTransform().SetPosition({0.0f, 4.0f, -10.0f});
  // Must follow SetPosition, because the direction is worked out from where the camera stands.
  camera_object.GetTransform().LookAt({0.0f, 1.0f, 0.0f});
  Camera& camera = camera_object.AddComponent<Camera>();
  camera.SetClearFlags(CameraClear::SolidColor);
  camera.SetBackgroundColor(kRenderTestSky);
  // Lies well beyond the end of the fog at 220, so geometry is cut off only where it already has
  // the sky colour.
  camera.SetFarClipPlane(500.0f);

  GameObject& sun = scene.CreateObject("Sun");
  sun.GetTransform().SetRotation(Euler(50.0f, -30.0f, 0.0f));
  Light& light = sun.AddComponent<Light>();
  light.SetColor({1.0f, 0.96f, 0.9f, 1.0f});
  light.SetIntensity(1.0f);

  // Wide enough for the fog to meet the sky before the ground ends.
  auto ground_mesh = MakePlane(1200.0f, 1200.0f, 24);
  RenderTestAddShape(scene, "Ground", ground_mesh, {0.36f, 0.52f, 0.30f, 1.0f}, {0.0f, 0.0f, 0.0f});
  // Scaled to 2 and centred at height 1, the box rests its underside on the ground.
  RenderTestAddShape(scene, "Box", RenderTestShape(system, PrimitiveType::Box), {0.85f, 0.32f, 0.18f, 1.0f}, {0.0f, 1.0f, 0.0f},
           Vec3(2.0f));
  RenderTestAddShape(scene, "Sphere", RenderTestShape(system, PrimitiveType::Sphere), {0.25f, 0.45f, 0.85f, 1.0f}, {-4.0f, 1.0f, 2.0f},
           Vec3(2.0f));
  RenderTestAddShape(scene, "Capsule", RenderTestShape(system, PrimitiveType::Capsule), {0.90f, 0.80f, 0.25f, 1.0f}, {4.0f, 1.0f, 2.0f});
  RenderTestAddShape(scene, "Cylinder", RenderTestShape(system, PrimitiveType::Cylinder), {0.60f, 0.35f, 0.75f, 1.0f}, {-7.0f, 1.5f, 9.0f},
           {2.0f, 1.5f, 2.0f});
  // Far shapes, to show the fog.
  for (int i = 0; i < 6; ++i)
    RenderTestAddShape(scene, "FarBox", RenderTestShape(system, PrimitiveType::Box), {0.75f, 0.75f, 0.78f, 1.0f},
             {-50.0f + 20.0f * static_cast<float>(i), 6.0f, 90.0f + 15.0f * static_cast<float>(i % 3)},
             {8.0f, 12.0f, 8.0f});

  GameObject& route = scene.CreateObject("Route");
  LineRenderer& line = route.AddComponent<LineRenderer>();
  const int points = 32;
  // The count comes first so that the indices written in the loop exist.
  line.SetPositionCount(points);
  for (int i = 0; i < points; ++i) {
    // Dividing by the number of points, not one less, keeps the last point off the first: point 31
    // sits at 348.75 degrees, and the loop setting below draws the closing piece.
    float a = 2.0f * kPi * static_cast<float>(i) / points;
    // A radius of 3 clears the box, whose corners are about 1.41 from the centre, and the height
    // of 0.05 keeps the line from flickering against the ground.
    line.SetPosition(i, {3.0f * std::cos(a), 0.05f, 3.0f * std::sin(a)});
  }
  line.SetLoop(true);
  line.SetWidth(0.15f);
  line.SetColor({1.0f, 0.9f, 0.2f, 1.0f});

  GameObject& sparks = scene.CreateObject("Sparks");
  sparks.GetTransform().SetPosition({4.0f, 2.3f, 2.0f});
  // Turns the emitter's forward direction upwards, so the sparks rise from above the capsule.
  sparks.GetTransform().SetRotation(Euler(-90.0f, 0.0f, 0.0f));
  ParticleSystem& effect = sparks.AddComponent<ParticleSystem>();
  ParticleSettings& s = effect.Settings();
  s.start_lifetime = 1.2f;
  s.start_speed = 2.5f;
  s.start_size = 0.25f;
  s.start_color = {1.0f, 0.6f, 0.2f, 1.0f};
  // Alpha falls to 0 over the lifetime, so sparks fade out and do not vanish abruptly.
  s.end_color = {1.0f, 1.0f, 1.0f, 0.0f};
  // With a lifetime of 1.2 s this settles at about 48 live particles.
  s.rate_over_time = 40.0f;
  s.shape_radius = 0.1f;
  s.gravity_modifier = 0.3f;
  s.simulation_space = SimulationSpace::World;
}

}  // namespace mc
