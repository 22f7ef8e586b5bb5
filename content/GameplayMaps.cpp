// The gameplay scene's maps and pickups: minimap and big map, marker, route lines, health pickup, hint box.
#include "content/GameplayMaps.h"

#include <memory>
#include <string>

#include "character/HideMouse.h"
#include "city/MapPointer.h"
#include "city/mapPathCreator.h"
#include "content/FrontScenes.h"
#include "content/city/CityServicePoints.h"
#include "core/GameManager.h"
#include "core/GameUI.h"
#include "core/HealthPickUp.h"
#include "core/HudShortcut.h"
#include "platform/packages/MapDrag.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace mc {

namespace {

// Builds the gameplay scene's map system, health pickup and hint box, and hands references to them
// to GameManager and GameUI. Two orthographic cameras look straight down and draw only the ground
// and the map icon layer into textures, which the minimap frame and the big map panel show as
// pictures. Icons, route line and simplified building tops live on that layer, and a component
// takes the layer away from the other cameras at start. AddGameplayMaps runs the whole sequence
// and expects the city, the player and the manager's interface to be in place already.
constexpr Vec4 kMapsPanel{0.05f, 0.07f, 0.12f, 0.85f};
constexpr Vec4 kMapsButton{0.95f, 0.55f, 0.15f, 1.0f};
constexpr Vec4 kMapsText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 kMapsGround{0.16f, 0.18f, 0.22f, 1.0f};
constexpr Vec4 kMapsRoute{1.0f, 0.85f, 0.1f, 1.0f};
constexpr float kMiniMapSize = -70.0f;   // orthographic half height, metres (negative: see GameUI)
constexpr float kBigMapSize = -400.0f;   // the whole city
// Added to the big map's size by the "+" button and taken away by the "-" button.
constexpr float kBigMapZoomStep = 50.0f;
constexpr float kMiniMapPixels = 190.0f;  // canvas units of the frame
constexpr int kHealthPickUpPoints = 250;
constexpr float kHealthPickUpLife = 15.0f;

// Shows the big map's camera only while its panel is up, so the closed map costs no drawing.
class MapsCameraWhileShown : public Component {
 public:
  // The camera is a root object outside the panel, so hiding the panel would not stop it by
  // itself.
  Ref<GameObject> view;
  void OnEnable() override {
    // The reference is tested because the camera may be destroyed before the panel when the scene
    // is torn down.
    if (GameObject* o = view.Get()) o->SetActive(true);
  }
  void OnDisable() override {
    if (GameObject* o = view.Get()) o->SetActive(false);
  }
};

// Keeps the map layer (icons, marker, the map's route) off every camera but the map cameras, including the
// cameras of forms built after the maps.
class MapsLayerOffOtherCameras : public Component {
 public:
  // Must hold every map camera before OnStart runs; a camera left out loses the map layer and its
  // map shows no icons or buildings.
  std::vector<Ref<Camera>> mapViews;
  void OnStart() override {
    // The search includes inactive objects, since the big map's camera and the cameras of forms
    // not in use are off at this point. It runs once, so a camera created later has to leave the
    // layer out of its own mask.
    for (Camera* camera : GetEngine().FindAll<Camera>(true)) {
      bool map_view = false;
      for (const Ref<Camera>& v : mapViews) map_view = map_view || v.Get() == camera;
      // Clears one bit and keeps the rest: were the layer number 2, a mask of binary 1111 would
      // become 1011.
      if (!map_view) camera->SetCullingMask(camera->CullingMask() & ~(1u << kMapIconLayer));
    }
  }
};

// The emission repeats the base colour, so icons stay readable on the map whatever the scene's
// light does. Each call makes a new material; to share one between boxes, keep the pointer, as the
// health cross does.
std::shared_ptr<Material> MapsPaint(const char* name, const Vec4& colour) {
  auto m = std::make_shared<Material>(name, colour);
  m->SetColor("_EmissionColor", colour);
  return m;
}

// Pass a null scene from template builders, which have only the engine and a root; the box then
// goes into the parent's scene. The layer is copied from the parent at the time of the call, so
// set the parent's layer first. The box gets a renderer and no collider, so it blocks nothing.
GameObject& MapsBox(Engine& engine, Scene* scene, GameObject& parent, const char* name, const Vec3& local,
                    const Vec3& size, const std::shared_ptr<Material>& paint) {
  GameObject& o = scene ? scene->CreateObject(name, &parent.GetTransform())
                        : engine.CreateObjectIn(parent.GetScene(), name, &parent.GetTransform());
  o.SetLayer(parent.Layer());
  o.GetTransform().SetLocalPosition(local);
  o.GetTransform().SetLocalScale(size);
  o.AddComponent<MeshRenderer>(RenderSystem::PrimitiveMesh(engine, PrimitiveType::Box), paint);
  return o;
}

// Differs from a centred placement in that the caller picks the pivot. With anchor and pivot both
// (1, 1) and position (-24, -24), the element's top right corner sits 24 units in from the
// parent's top right corner.
RectTransform& MapsRect(GameObject& o, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  auto& rect = o.AddComponent<RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(pivot);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return rect;
}

Text& MapsLabel(Scene& scene, GameObject& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 position,
                Vec2 size, const std::string& caption, float font_size) {
  GameObject& o = scene.CreateObject(name, &parent.GetTransform());
  MapsRect(o, anchor, pivot, position, size);
  Text& t = o.AddComponent<Text>();
  t.SetText(caption);
  t.SetFontSize(font_size);
  t.SetAlignment(TextAnchor::MiddleCenter);
  t.SetBold(true);
  t.SetColor(kMapsText);
  t.SetRaycastTarget(false);
  return t;
}

Button& MapsButton(Scene& scene, GameObject& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 position,
                   Vec2 size, const std::string& caption, const char* shortcut) {
  GameObject& o = scene.CreateObject(name, &parent.GetTransform());
  MapsRect(o, anchor, pivot, position, size);
  o.AddComponent<Image>().SetColor(kMapsButton);
  Button& button = o.AddComponent<Button>();
  GameObject& label = scene.CreateObject((std::string(name) + "Label").c_str(), &o.GetTransform());
  label.AddComponent<RectTransform>().Stretch();
  Text& t = label.AddComponent<Text>();
  t.SetText(caption);
  t.SetFontSize(20.0f);
  t.SetAlignment(TextAnchor::MiddleCenter);
  t.SetBold(true);
  t.SetColor(kMapsText);
  // A null shortcut leaves the button without a key. Otherwise the name given is a HUD shortcut
  // name such as "Map", not the caption.
  if (shortcut) o.AddComponent<HudShortcut>().buttonName = shortcut;
  return button;
}

// The player's marker: an arrow pointing along the player's heading, flat for the cameras above. Its first
// child is the wide outline that makes it findable on the big map.
std::shared_ptr<Template> PlayerMarkerTemplate() {
  auto t = std::make_shared<Template>();
  t->name = "PlayerMapMarker";
  // The builder captures nothing and takes the engine from the root, so it can run long after this
  // function has returned, and each run makes fresh objects.
  t->build = [](GameObject& root) {
    Engine& engine = root.GetEngine();
    // Has to come before the boxes, because MapsBox copies the parent's layer.
    root.SetLayer(kMapIconLayer);
    // Built in the marker's own frame: GameUI turns it 90 degrees about X, so local +Y becomes the heading
    // and local -Z faces the sky.
    GameObject& outline = MapsBox(engine, nullptr, root, "PlayerOutline", {0.0f, 0.0f, 0.5f}, {40.0f, 40.0f, 0.2f},
                                  MapsPaint("MarkerOutline", {1.0f, 1.0f, 1.0f, 1.0f}));
    // Starts hidden and must stay the first child. At local z 0.5 it lies below the arrow as seen
    // from the sky, so the red arrow is drawn over the white square.
    outline.SetActive(false);
    // The shaft is 7 long around y = -1.5, so it runs from -5 to 2 and ends inside the head.
    MapsBox(engine, nullptr, root, "MarkerShaft", {0.0f, -1.5f, 0.0f}, {3.2f, 7.0f, 0.3f},
            MapsPaint("MarkerBody", {1.0f, 0.15f, 0.15f, 1.0f}));
    GameObject& head = MapsBox(engine, nullptr, root, "MarkerHead", {0.0f, 3.0f, 0.0f}, {6.0f, 6.0f, 0.3f},
                               MapsPaint("MarkerBody", {1.0f, 0.15f, 0.15f, 1.0f}));
    // A square turned by 45 degrees serves as the arrowhead. Half the diagonal of a 6 by 6 square
    // is about 4.24, so the tip lies at about y = 7.24.
    head.GetTransform().SetLocalRotation(Euler(0.0f, 0.0f, 45.0f));
    root.AddComponent<MapPointer>();
  };
  return t;
}

// The route's target: a yellow square on the maps and a tall yellow beacon in the street.
std::shared_ptr<Template> RouteTargetTemplate() {
  auto t = std::make_shared<Template>();
  t->name = "RouteTarget";
  t->build = [](GameObject& root) {
    Engine& engine = root.GetEngine();
    auto beacon = std::make_shared<Material>("RouteBeacon", Vec4(kMapsRoute.r, kMapsRoute.g, kMapsRoute.b, 0.35f));
    // The 0.35 alpha has an effect only with transparent blending; without it the beacon would be
    // a solid pillar.
    beacon->SetBlend(BlendMode::Transparent);
    // Centred at half its 30 metre height, so it stands on the target's position. It keeps the
    // root's layer, unlike the icon below.
    MapsBox(engine, nullptr, root, "RouteBeacon", {0.0f, 15.0f, 0.0f}, {1.5f, 30.0f, 1.5f}, beacon);
    GameObject& icon = MapsBox(engine, nullptr, root, "RouteTargetIcon", {0.0f, 0.0f, 0.0f}, {10.0f, 0.2f, 10.0f},
                               MapsPaint("RouteTargetIcon", kMapsRoute));
    // Moves the icon off the root's layer after creation, so the player's camera does not show a
    // yellow plate in the sky.
    icon.SetLayer(kMapIconLayer);
    // Icons float just over the map plane, whatever the target's own height.
    icon.GetTransform().SetLocalPosition({0.0f, kMapPlaneHeight + 2.5f, 0.0f});
  };
  return t;
}

// The map cameras look straight down, where a wall is edge-on and only faces turned up show. They draw these
// copies of the city's building meshes with just those faces (a fraction of the triangles) instead of the
// buildings: the same picture for far less work every frame.
std::shared_ptr<Mesh> MapsUpFacing(const Mesh& mesh) {
  const std::vector<Vec3>& p = mesh.Positions();
  const std::vector<Vec3>& n = mesh.Normals();
  const std::vector<Vec4>& c = mesh.Colours();
  const std::vector<Vec2>& uv = mesh.Uvs();
  const std::vector<std::uint32_t>& in = mesh.Indices();
  MeshData out;
  // Maps an old vertex number to its new one, with -1 for a vertex not copied yet. Signed 64 bits
  // hold any 32-bit index as well as the -1.
  std::vector<std::int64_t> remap(p.size(), -1);
  // Written as t + 2 < size because the sizes are unsigned: size - 2 would wrap round on an empty
  // mesh. An incomplete triangle at the end is ignored.
  for (std::size_t t = 0; t + 2 < in.size(); t += 3) {
    // The winding decides which way a face looks, not the stored normals. Corners (0,0,0),
    // (0,0,1), (1,0,0) give (0,1,0), which faces up; the same corners in reverse order give
    // (0,-1,0) and are dropped.
    const Vec3 face = Cross(p[in[t + 1]] - p[in[t]], p[in[t + 2]] - p[in[t]]);
    const float length = Length(face);
    // Compares the upward share of the normal with 0.01 without dividing: a flat roof has 1, a
    // wall 0. Triangles without area are skipped first. The test is in the mesh's own space, so it
    // assumes buildings stand upright.
    if (length <= 0.0f || face.y <= 0.01f * length) continue;
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t v = in[t + k];
      // Copies a vertex the first time a kept triangle uses it, so shared corners stay shared:
      // indices 0, 1, 2, 0, 2, 3 give six indices but four vertices.
      if (remap[v] < 0) {
        remap[v] = static_cast<std::int64_t>(out.positions.size());
        out.positions.push_back(p[v]);
        // Normals, colours and texture coordinates are optional. Each is copied only if the source
        // has one per vertex, so an output array is either empty or as long as the positions.
        if (n.size() == p.size()) out.normals.push_back(n[v]);
        if (c.size() == p.size()) out.colours.push_back(c[v]);
        if (uv.size() == p.size()) out.uvs.push_back(uv[v]);
      }
      out.indices.push_back(static_cast<std::uint32_t>(remap[v]));
    }
  }
  // Null tells MapsBuildingCopies that nothing of this mesh faces up, and it then makes no copy.
  if (out.indices.empty()) return nullptr;
  return Mesh::FromArrays(std::move(out), nullptr, mesh.Name() + " Map");
}

void MapsBuildingCopies(Scene& scene) {
  // The buildings must exist before this runs. Inactive ones are included.
  for (MeshRenderer* r : scene.GetEngine().FindAll<MeshRenderer>(true)) {
    GameObject& building = r->Owner();
    // The copies go on another layer, so this test would also pass over them and never make a copy
    // of a copy.
    if (building.Layer() != kBuildingsLayer || !r->GetMesh()) continue;
    std::shared_ptr<Mesh> top = MapsUpFacing(*r->GetMesh());
    if (!top) continue;
    // Parented to the building with no transform of its own set, so the copy takes the building's
    // position, rotation and scale.
    GameObject& copy = scene.CreateObject(building.Name() + " Map", &building.GetTransform());
    copy.SetLayer(kMapIconLayer);
    // Uses the building's own material object, so a change of its shared paint shows on the map
    // too.
    copy.AddComponent<MeshRenderer>(std::move(top), r->SharedMaterial());
  }
}

GameObject& MapCamera(Scene& scene, const char* name, float size, int pixels_w, int pixels_h, GameObject& player) {
  GameObject& o = scene.CreateObject(name);
  Camera& camera = o.AddComponent<Camera>();
  camera.SetOrthographic(true);
  camera.SetOrthographicSize(size);
  camera.SetNearClipPlane(1.0f);
  // The cameras are placed 120 or 200 metres above the map plane, so the ground at height 0 is at
  // most the plane's height plus 200 away, which leaves 200 metres to spare.
  camera.SetFarClipPlane(kMapPlaneHeight + 400.0f);
  camera.SetClearFlags(CameraClear::SolidColor);
  camera.SetBackgroundColor(kMapsGround);
  camera.SetAllowFog(false);
  camera.SetDepth(-10.0f);
  // The buildings come as their copies on the map layer (MapsBuildingCopies).
  camera.SetCullingMask((1u << kGroundLayer) | (1u << kMapIconLayer));
  // Without a render system no texture is made, which is why MapPicture tests for one.
  if (RenderSystem* system = scene.GetEngine().GetSystem<RenderSystem>())
    camera.SetTargetTexture(system->CreateRenderTexture(pixels_w, pixels_h));
  const Vec3 at = player.GetTransform().Position();
  // Starts above the player; the big map's camera is moved to the middle of the city afterwards.
  o.GetTransform().SetPosition({at.x, kMapPlaneHeight + 120.0f, at.z});
  // The 90 degrees point the camera down and the 180 make its up direction world -Z. The negative
  // orthographic size turns the picture by another half turn, so +Z ends up at the top and +X on
  // the right. Change the yaw and the sign of the sizes only together.
  o.GetTransform().SetRotation(Euler(90.0f, 180.0f, 0.0f));
  return o;
}

// Takes the camera's texture once, at build time, so the camera needs its target before this call
// and a later replacement would not show up here.
RawImage& MapPicture(Scene& scene, GameObject& parent, const char* name, Camera& camera) {
  GameObject& o = scene.CreateObject(name, &parent.GetTransform());
  o.AddComponent<RectTransform>().Stretch();
  RawImage& picture = o.AddComponent<RawImage>();
  picture.SetRaycastTarget(false);
  if (const auto& texture = camera.TargetTexture()) picture.SetTexture(texture->Texture());
  return picture;
}

void BuildHealthPickUp(Scene& scene, GameManager& gm) {
  Engine& engine = scene.GetEngine();
  GameObject& pickup = scene.CreateObject("HealthPickUp");
  pickup.SetTag("HealthPickUp");
  // Radius 1.5 around height 1.2 covers heights from -0.3 to 2.7, so the volume reaches through
  // the ground and a walking character meets it.
  SphereCollider& volume = pickup.AddComponent<SphereCollider>(1.5f);
  volume.SetCenter({0.0f, 1.2f, 0.0f});
  // As a trigger it reports contact without standing in anyone's way.
  volume.SetTrigger(true);
  auto red = MapsPaint("HealthCross", {0.95f, 0.1f, 0.15f, 1.0f});
  auto white = MapsPaint("HealthBack", {1.0f, 1.0f, 1.0f, 1.0f});
  MapsBox(engine, &scene, pickup, "HealthBack", {0.0f, 1.2f, 0.0f}, {1.3f, 1.3f, 0.3f}, white);
  // Moved 0.05 towards -Z at the same depth as the white box, so the red stands out by 0.05 on
  // that side and stays buried in the white on the other.
  MapsBox(engine, &scene, pickup, "HealthCrossBar", {0.0f, 1.2f, -0.05f}, {1.0f, 0.32f, 0.3f}, red);
  MapsBox(engine, &scene, pickup, "HealthCrossPost", {0.0f, 1.2f, -0.05f}, {0.32f, 1.0f, 0.3f}, red);
  AddMapIcon(scene, pickup, "HealthPickUpIcon", {0.95f, 0.1f, 0.15f, 1.0f}, 7.0f);
  HealthPickUp& health = pickup.AddComponent<HealthPickUp>();
  health.HealthPoints = kHealthPickUpPoints;
  health.AutoDestructTime = kHealthPickUpLife;
  // Built complete but switched off; the manager keeps the reference it needs to bring the pickup
  // into play.
  pickup.SetActive(false);
  gm.HealthPickUpObject = pickup.GetRef();

  GameObject& glow = scene.CreateObject("HealthReviveParticles");
  // Turns the effect's forward axis, +Z, to point up, so the particles rise.
  glow.GetTransform().SetRotation(Euler(-90.0f, 0.0f, 0.0f));
  ParticleSettings& s = glow.AddComponent<ParticleSystem>().Settings();
  s.duration = 1.2f;
  s.looping = false;
  s.start_lifetime = 1.0f;
  s.start_speed = 4.0f;
  s.speed_variation = 0.5f;
  s.start_size = 0.6f;
  s.start_color = {0.3f, 1.0f, 0.4f, 1.0f};
  // The same green with alpha 0, so particles fade out over their one second of life.
  s.end_color = {0.3f, 1.0f, 0.4f, 0.0f};
  // No steady stream: all 40 particles come from the single burst at time 0.
  s.rate_over_time = 0.0f;
  s.bursts = {ParticleBurst{0.0f, 40}};
  s.shape_radius = 1.5f;
  s.shape_angle = 20.0f;
  // Particles already released stay where they are in the world if the effect's object moves.
  s.simulation_space = SimulationSpace::World;
  glow.SetActive(false);
  gm.HealthReviveParticles = glow.GetRef();
}

void BuildHintBox(Scene& scene, GameManager& gm) {
  GameObject* ui = gm.UserInterface.Get();
  // The box hangs under the manager's interface. Without one it is not built and the manager's
  // hint references stay as they were.
  if (!ui) return;
  GameObject& box = scene.CreateObject("InteractableTutorialWindow", &ui->GetTransform());
  MapsRect(box, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -160.0f}, {600.0f, 100.0f});
  box.AddComponent<Image>().SetColor(kMapsPanel);
  // Shifted left to leave room for the button: the text covers x from -291 to 179 of a box
  // reaching from -300 to 300, and the button starts at 192.
  Text& text = MapsLabel(scene, box, "InteractableTutorialText", {0.5f, 0.5f}, {0.5f, 0.5f}, {-56.0f, 0.0f},
                         {470.0f, 90.0f}, "", 22.0f);
  Button& ok = MapsButton(scene, box, "InteractableTutorialOk", {1.0f, 0.5f}, {1.0f, 0.5f}, {-12.0f, 0.0f},
                          {96.0f, 56.0f}, "OK [Y]", "HintOk");
  ok.AddListener(&gm, &GameManager::CloseInteractableTutorialBox);
  box.SetActive(false);
  gm.InteractableTutorialWindow = box.GetRef();
  gm.InteractableTutorialText = RefOf(text);
  gm.InteractableTutorialTexts = {
      "ATMs give you free coins. Come back later for more.",
      "Energy chargers fill your energy for special moves.",
      "Street gangs fight back. Beat them all.",
      "Food stalls restore your health.",
  };
}

}  // namespace

void AddGameplayMaps(Scene& scene, GameManager& gm, GameObject& player, GameObject& camera, const CityLayout& layout) {
  Engine& engine = scene.GetEngine();
  // The layer gets its name before any object is put on it.
  engine.Layers().Define(kMapIconLayer, "MapIcons");
  BuildHealthPickUp(scene, gm);
  BuildHintBox(scene, gm);

  // The map plane: the height the marker and icons float at, and the big map's drag-to-move.
  GameObject& plane = scene.CreateObject("MapPlane");
  plane.GetTransform().SetPosition({0.0f, kMapPlaneHeight, 0.0f});

  MapsBuildingCopies(scene);
  GameObject& mini_view = MapCamera(scene, "MiniMapCamera", kMiniMapSize, 256, 256, player);
  // The minimap scrolls slowly under its frame: every other frame is as smooth to the eye, at half the cost.
  if (const auto& texture = mini_view.GetComponent<Camera>()->TargetTexture()) texture->SetRedrawInterval(2);
  GameObject& big_view = MapCamera(scene, "BigMapCamera", kBigMapSize, 1280, 720, player);
  // The layout is flat, so the y of this point is world Z. Limits of (-300, -200) and (300, 400)
  // would give (0, 100), a camera at x 0 and z 100.
  const Vec2 middle = (layout.min + layout.max) * 0.5f;
  big_view.GetTransform().SetPosition({middle.x, kMapPlaneHeight + 200.0f, middle.y});
  MapDrag& drag = plane.AddComponent<MapDrag>();
  drag.target = Ref<Transform>(&big_view.GetTransform(), big_view.Life());
  drag.direction = -1.0f;
  // Off at first because the big map starts closed; otherwise a drag during play would move its
  // camera unseen.
  drag.SetEnabled(false);

  // The route: one line above the roofs for the map cameras, one on the roads for the player's eyes.
  GameObject& route = scene.CreateObject("mapPathCreator");
  mapPathCreator& path = route.AddComponent<mapPathCreator>();
  GameObject& map_line = scene.CreateObject("RouteLineMap", &route.GetTransform());
  // Puts this line in the map pictures only; the road line below keeps the default layer, so the
  // player's camera draws it.
  map_line.SetLayer(kMapIconLayer);
  LineRenderer& above = map_line.AddComponent<LineRenderer>();
  // Five metres wide against one metre for the road line, because the big map shows 800 metres
  // from top to bottom and a thin line would vanish.
  above.SetWidth(5.0f);
  above.SetColor(kMapsRoute);
  GameObject& road_line = scene.CreateObject("RouteLineRoad", &route.GetTransform());
  LineRenderer& road = road_line.AddComponent<LineRenderer>();
  road.SetWidth(1.0f);
  road.SetColor(kMapsRoute);
  path.lineRenderer = RefOf(above);
  path.onRoadLineRenderer = RefOf(road);
  path.lineOffset = {0.0f, kMapPlaneHeight + 1.0f, 0.0f};
  // Lifts the line slightly so that it does not flicker against the road surface.
  path.RoadlineOffset = {0.0f, 0.3f, 0.0f};
  // Only the ground counts for the ray casts, so roofs and vehicles cannot catch the line.
  path._LayerMask = 1u << kGroundLayer;
  // A ray cast down from the map plane reaches height 0 with 200 metres to spare.
  path.rayCastDistance = kMapPlaneHeight + 200.0f;
  // The first-run intro that stores "GamePlayFirstRun" is not in this scene yet.
  path.waitForFirstRun = false;
  path.routeTargetMarker = RouteTargetTemplate();

  // The map canvas: the minimap frame with its button, and the big map over everything else of the HUD.
  GameObject& canvas = BuildCanvas(scene, "MapCanvas");
  canvas.GetComponent<Canvas>()->SetSortOrder(10);
  gm.MapCanvas = canvas.GetRef();
  GameObject& mini = scene.CreateObject("MiniMapSmallCanvas", &canvas.GetTransform());
  // Bottom left, beside the stick: the right holds the powers and the vehicles' controls, the left column the
  // form buttons under the gun window.
  MapsRect(mini, {0.0f, 0.0f}, {0.0f, 0.0f}, {268.0f, 18.0f}, {kMiniMapPixels, kMiniMapPixels});
  Image& frame = mini.AddComponent<Image>();
  frame.SetColor({0.0f, 0.0f, 0.0f, 0.8f});
  frame.SetRaycastTarget(false);
  GameObject& mini_inner = scene.CreateObject("MiniMapView", &mini.GetTransform());
  // Eight units smaller than the frame, which leaves a dark border of 4 units on each side.
  MapsRect(mini_inner, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {kMiniMapPixels - 8.0f, kMiniMapPixels - 8.0f});
  MapPicture(scene, mini_inner, "MiniMapPicture", *mini_view.GetComponent<Camera>());
  gm.MiniMapSmallCanvas = mini.GetRef();
  // The same object as the small map above, so hiding either one hides the other.
  gm.NavigationInterface = mini.GetRef();
  GameObject& indicators = BuildCanvas(scene, "IndicatorCanvas");
  gm.IndicatorCanvas = indicators.GetRef();

  // Created after the minimap under the same canvas, so it is drawn on top of it.
  GameObject& big = scene.CreateObject("BigMap", &canvas.GetTransform());
  big.AddComponent<RectTransform>().Stretch();
  big.AddComponent<Image>().SetColor({0.0f, 0.0f, 0.0f, 1.0f});
  MapPicture(scene, big, "BigMapPicture", *big_view.GetComponent<Camera>());
  MapsLabel(scene, big, "BigMapKey", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 20.0f}, {900.0f, 40.0f},
            "M: close    = / -: zoom    W A S D or drag: move", 22.0f);
  Button& close = MapsButton(scene, big, "BigMapCloseButton", {1.0f, 1.0f}, {1.0f, 1.0f}, {-24.0f, -24.0f},
                             {150.0f, 56.0f}, "CLOSE", "Map");
  Button& zoom_in = MapsButton(scene, big, "BigMapZoomInButton", {1.0f, 0.5f}, {1.0f, 0.5f}, {-24.0f, 40.0f},
                               {64.0f, 64.0f}, "+", "MapZoomIn");
  Button& zoom_out = MapsButton(scene, big, "BigMapZoomOutButton", {1.0f, 0.5f}, {1.0f, 0.5f}, {-24.0f, -40.0f},
                                {64.0f, 64.0f}, "-", "MapZoomOut");
  // What the colours mean.
  GameObject& legend = scene.CreateObject("BigMapLegend", &big.GetTransform());
  MapsRect(legend, {0.0f, 0.5f}, {0.0f, 0.5f}, {24.0f, 0.0f}, {200.0f, 236.0f});
  legend.AddComponent<Image>().SetColor(kMapsPanel);
  struct LegendRow {
    const char* label;
    Vec4 colour;
  };
  // The colours for "You" and "Health" repeat the values given to the marker and the pickup icon,
  // so change them in both places.
  const LegendRow rows[] = {{"You", {1.0f, 0.15f, 0.15f, 1.0f}},     {"ATM", {0.2f, 0.9f, 0.35f, 1.0f}},
                            {"Energy", {0.25f, 0.75f, 1.0f, 1.0f}},  {"Food", {1.0f, 0.55f, 0.15f, 1.0f}},
                            {"Health", {0.95f, 0.1f, 0.15f, 1.0f}},  {"Target", kMapsRoute}};
  // Row centres lie 36 units apart, from -20 down to -200 for the six rows, inside a panel 236
  // high. A seventh row would be centred on the lower edge, so the panel has to grow with the
  // list.
  float row_y = -20.0f;
  for (const LegendRow& row : rows) {
    GameObject& swatch = scene.CreateObject((std::string("Legend") + row.label).c_str(), &legend.GetTransform());
    MapsRect(swatch, {0.0f, 1.0f}, {0.0f, 0.5f}, {20.0f, row_y}, {22.0f, 22.0f});
    swatch.AddComponent<Image>().SetColor(row.colour);
    Text& label = MapsLabel(scene, legend, (std::string("LegendLabel") + row.label).c_str(), {0.0f, 1.0f},
                            {0.0f, 0.5f}, {56.0f, row_y}, {150.0f, 30.0f}, row.label, 20.0f);
    label.SetAlignment(TextAnchor::MiddleLeft);
    row_y -= 36.0f;
  }
  // On the panel itself, so opening and closing the panel is all it takes to switch the camera.
  big.AddComponent<MapsCameraWhileShown>().view = big_view.GetRef();
  // The cursor is free on the big map, for its buttons and for dragging it.
  if (HideMouse* mouse = gm.Owner().GetComponent<HideMouse>()) mouse->pointerScreens.push_back(big.GetRef());
  big.SetActive(false);
  // Also set directly, so the camera starts off whether or not the panel's OnDisable has run by
  // now.
  big_view.SetActive(false);
  // Anchored to the frame's top left corner by its own bottom left corner, so the button stands 6
  // units above the minimap and does not cover it.
  Button& open = MapsButton(scene, mini, "MapButton", {0.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 6.0f}, {110.0f, 40.0f},
                            "MAP [M]", "Map");

  // A root object apart from both panels, so the map logic keeps running while either of them is
  // hidden.
  GameObject& ui_object = scene.CreateObject("GameUI");
  GameUI& maps = ui_object.AddComponent<GameUI>();
  maps.panels.miniMap = mini.GetRef();
  maps.panels.bigMap = big.GetRef();
  maps.mapUI.playerIcon = PlayerMarkerTemplate();
  maps.mapUI.miniMapView = RefOf(*mini_view.GetComponent<Camera>());
  maps.mapUI.bigMapView = RefOf(*big_view.GetComponent<Camera>());
  maps.mapUI.mapPlane = Ref<Transform>(&plane.GetTransform(), plane.Life());
  maps.player = Ref<Transform>(&player.GetTransform(), player.Life());
  maps.camera = Ref<Transform>(&camera.GetTransform(), camera.Life());
  // Equal to the 120 metres above the map plane at which MapCamera places the camera.
  maps.miniMapCamHeight = 120.0f;
  open.AddListener(&maps, &GameUI::ToggleBigMap);
  close.AddListener(&maps, &GameUI::ToggleBigMap);
  // Nearer is a smaller magnitude: the big map's sizes are negative.
  const Ref<GameUI> maps_ref = RefOf(maps);
  zoom_in.OnClick.Add([maps_ref] {
    // A positive step moves a negative size towards zero: -400 plus 50 is -350, which shows 700
    // metres from top to bottom instead of 800.
    if (GameUI* m = maps_ref.Get()) m->MapSize(kBigMapZoomStep);
  });
  zoom_out.OnClick.Add([maps_ref] {
    if (GameUI* m = maps_ref.Get()) m->MapSize(-kBigMapZoomStep);
  });

  MapsLayerOffOtherCameras& mask = ui_object.AddComponent<MapsLayerOffOtherCameras>();
  // Filled during the build, ahead of the component's OnStart, with the same two cameras GameUI
  // uses, so both keep the map layer.
  mask.mapViews = {maps.mapUI.miniMapView, maps.mapUI.bigMapView};
}

}  // namespace mc
