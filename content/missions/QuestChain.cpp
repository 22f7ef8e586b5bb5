// Builds the quest chain of the gameplay scene: the records, where each quest happens, the figures, the
// marker, the dropped items, the delivery agent and its conversation, the enemy pool and the cutscenes.
#include "content/missions/QuestChain.h"
#include "content/common/HudKit.h"
#include "content/common/ShapeKit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "character/HideMouse.h"
#include "city/EnemyAIPre.h"
#include "city/EnemyHealth.h"
#include "content/FrontScenes.h"
#include "content/city/CityServicePoints.h"
#include "content/enemies/Soldier.h"
#include "content/missions/QuestStory.h"
#include "core/GameManager.h"
#include "core/HudShortcut.h"
#include "missions/CollectibleQuestItem.h"
#include "missions/QuestData.h"
#include "missions/QuestEnding.h"
#include "missions/QuestPlayer.h"
#include "missions/QuestStarter.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorControllerLayer.h"
#include "platform/anim/AnimatorState.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace mc {

namespace {

constexpr float kChainSpread = 0.3f;         // quest places lie this share of the city's size from its middle
constexpr float kChainGroundRing = 70.0f;    // metres from the spawn on a ground without roads
constexpr float kChainEnemyRing = 10.0f;     // metres from the marker to the enemies' spawn points
constexpr float kChainAgentOffset = 12.0f;   // the agent stands this far from the marker
// Sizes both the trigger sphere and the painted ring of the marker, so the two change together.
constexpr float kChainMarkerRadius = 2.5f;
constexpr float kChainItemRadius = 1.8f;
// The item template adds this to its collider, box and spark heights to make up for that drop; a
// new part of the item needs it too, or it ends up in the ground.
constexpr float kChainItemLift = 1.0f;       // the item drops 1 m below the fallen soldier's feet
constexpr float kChainAgentCutSceneTime = 4.0f;
constexpr float kChainEnemiesCutSceneTime = 3.0f;
constexpr float kChainContinueDelay = 3.0f;
constexpr Vec4 kChainGold{1.0f, 0.8f, 0.2f, 1.0f};
constexpr Vec4 kChainItemGlow{0.3f, 0.95f, 1.0f, 1.0f};
constexpr Vec4 kChainDeliveryGreen{0.35f, 1.0f, 0.45f, 1.0f};

std::shared_ptr<Material> ChainPaint(const std::string& name, const Vec4& colour, bool glow = false) {
  return KitPaint(name, colour, glow ? KitGlow::Emission : KitGlow::None);
}

Vec4 ChainColour(const float (&c)[3]) { return {c[0], c[1], c[2], 1.0f}; }

// Quest props stay on the default layer, not on their holder's.
GameObject& ChainPart(GameObject& parent, const char* name, PrimitiveType type, const Vec3& local, const Vec3& size,
                      const std::shared_ptr<Material>& material) {
  return KitShape(parent, name, type, local, size, material, false);
}

// A translucent beam with rising sparks, seen down the street.
GameObject& ChainBeam(Scene& scene, GameObject& parent, const char* name, const Vec4& colour, float base) {
  // The beam and sparks hang on one object below `parent`, which is returned so a caller can
  // switch them apart from the rest; the delivery agent hands it to its QuestEnding. `base` lifts
  // both parts by the same amount.
  GameObject& marker = scene.CreateObject(name, &parent.GetTransform());
  // A material made here for this one beam, so switching it to transparent blending touches
  // nothing else. The 0.3 replaces the alpha of the colour passed in.
  auto paint = std::make_shared<Material>(std::string(name) + "Beam", Vec4(colour.r, colour.g, colour.b, 0.3f));
  paint->SetBlend(BlendMode::Transparent);
  ChainPart(marker, "Beam", PrimitiveType::Cylinder, {0.0f, base + 10.0f, 0.0f}, {1.6f, 10.0f, 1.6f}, paint);
  GameObject& sparks = scene.CreateObject("Sparks", &marker.GetTransform());
  sparks.GetTransform().SetLocalPosition({0.0f, base + 0.3f, 0.0f});
  // Tips the emitter a quarter turn, so its sparks go up and not along the street.
  sparks.GetTransform().SetLocalRotation(Euler(-90.0f, 0.0f, 0.0f));
  ParticleSettings& s = sparks.AddComponent<ParticleSystem>().Settings();
  s.duration = 2.0f;
  // Together with the speed and rate below this sets the look: at 2.5 m/s for 1.8 s a spark climbs
  // about 4.5 m, and at 10 a second about 18 are in the air at once.
  s.start_lifetime = 1.8f;
  s.start_speed = 2.5f;
  s.speed_variation = 0.4f;
  s.start_size = 0.4f;
  s.end_size = 0.1f;
  s.start_color = colour;
  s.end_color = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
  s.rate_over_time = 10.0f;
  s.shape_radius = 1.0f;
  s.shape_angle = 12.0f;
  return marker;
}

// A slow turn about the vertical axis, for the items and the cutscene cameras.
class QuestChainSpin : public Component {
 public:
  float degreesPerSecond = 60.0f;
  void OnUpdate() override {
    Transform& t = GetTransform();
    // The step is multiplied in front of the old rotation, so the turn is about the parent's
    // vertical axis even if the object itself is tilted. Scaling by the frame time keeps the speed
    // the same at any frame rate: 60 degrees a second is one turn in 6 s.
    t.SetLocalRotation(Euler(0.0f, degreesPerSecond * GetTime().DeltaTime(), 0.0f) * t.LocalRotation());
  }
};

// The delivery conversation's panel shows and hides with its camera.
class QuestChainDialogLink : public Component {
 public:
  // Sits on the camera object. The panel is on a canvas of its own, not below the camera, so it
  // would not follow the camera's state without this. An empty reference is skipped in both
  // directions.
  Ref<GameObject> dialog;
  void OnEnable() override {
    if (GameObject* o = dialog.Get()) o->SetActive(true);
  }
  void OnDisable() override {
    if (GameObject* o = dialog.Get()) o->SetActive(false);
  }
};

// Gives the last quest its boss once the scene is live and every object exists.
class QuestChainBossLink : public Component {
 public:
  // Set by AddQuestChain to the record at kQuestBossQuest. What OnCreate writes replaces the kill
  // count and enemy places the record got from its story; without a boss in the scene those story
  // values stay in force.
  Ref<QuestData> quest;
  void OnCreate() override {
    QuestData* final_quest = quest.Get();
    if (!final_quest) return;
    if (GameObject* boss = GetEngine().FindObject("BossEnemy", true)) {
      final_quest->SpecialBossQuest = boss->GetRef();
      final_quest->NumberOfEnemies = 1;  // the boss's defeat is its one kill
      // The boss comes out at one of its own places by its square.
      if (GameObject* places = GetEngine().FindObject("BossEnemyLocations", true)) {
        std::vector<Ref<Transform>> spots;
        for (Transform* spot : places->GetTransform().Children()) spots.push_back(Ref<Transform>(spot, spot->Owner().Life()));
        // Swapped in only when there is at least one place, so a boss without places of its own
        // still has the points around the quest's marker.
        if (!spots.empty()) final_quest->EnemyLocations = spots;
      }
      return;
    }
    GetLog().Info("Quest 7: the scene has no BossEnemy; the last quest is fought against soldiers");
  }
};

}  // namespace

std::shared_ptr<AnimatorController> QuestAgentController() {
  // Built on the first call and shared by every figure from then on; each figure has its own
  // Animator, but a change to this controller shows on all of them.
  static const std::shared_ptr<AnimatorController> controller = [] {
    const AnimationCurve none;
    auto idle = AnimationClip::Create("AgentIdle", 2.4f, true);
    // Bones are found by name, so "RightArm", "LeftArm" and "Head" must match the objects
    // AddQuestAgentFigures creates. The curves here end on the value they start with, so a looping
    // clip has no jump where it restarts.
    idle->SetBoneRotation("RightArm", AnimationCurve({{0.0f, 0.0f}, {0.5f, 5.0f}, {1.0f, 0.0f}}), none, none);
    idle->SetBoneRotation("LeftArm", AnimationCurve({{0.0f, 0.0f}, {0.5f, -5.0f}, {1.0f, 0.0f}}), none, none);
    auto talk_a = AnimationClip::Create("AgentTalkA", 1.6f, true);
    talk_a->SetBoneRotation("RightArm", AnimationCurve({{0.0f, -20.0f}, {0.5f, -70.0f}, {1.0f, -20.0f}}), none,
                            AnimationCurve({{0.0f, 10.0f}, {0.5f, 25.0f}, {1.0f, 10.0f}}));
    talk_a->SetBoneRotation("Head", none, AnimationCurve({{0.0f, -8.0f}, {0.5f, 8.0f}, {1.0f, -8.0f}}), none);
    // The counterpart of TalkA: the left arm makes the same lift with the third curve's sign
    // turned round, and the head moves on its first axis instead of its second.
    auto talk_b = AnimationClip::Create("AgentTalkB", 1.6f, true);
    talk_b->SetBoneRotation("LeftArm", AnimationCurve({{0.0f, -20.0f}, {0.5f, -70.0f}, {1.0f, -20.0f}}), none,
                            AnimationCurve({{0.0f, -10.0f}, {0.5f, -25.0f}, {1.0f, -10.0f}}));
    talk_b->SetBoneRotation("Head", AnimationCurve({{0.0f, 0.0f}, {0.5f, 10.0f}, {1.0f, 0.0f}}), none, none);
    auto c = AnimatorController::Create("QuestAgent");
    // Triggers and states share their names, because the loop below uses one string both as the
    // target state and as the trigger that leads to it. A new gesture has to be added to both
    // lists and as a state.
    for (const char* trigger : {"TalkA", "TalkB", "Idle"}) c->AddTrigger(trigger);
    AnimatorControllerLayer& base = c->AddLayer("Base");
    base.AddState("Idle", idle);
    base.AddState("TalkA", talk_a);
    base.AddState("TalkB", talk_b);
    for (const char* state : {"TalkA", "TalkB", "Idle"})
      base.AddAnyStateTransition(state).If(state).WithFixedDuration(0.15f);
    return c;
  }();
  return controller;
}

// Builds one figure for each look, in the order of QuestAgentLooks, so a quest's agent number
// picks the same character from the starting agent's list and the delivery agent's. The figures
// stand on the same spot below `parent` and start hidden; whoever uses the list shows the one it
// wants.
std::vector<Ref<GameObject>> AddQuestAgentFigures(Scene& scene, GameObject& parent, const std::string& prefix) {
  std::vector<Ref<GameObject>> figures;
  const auto& looks = QuestAgentLooks();
  for (std::size_t i = 0; i < looks.size(); ++i) {
    const QuestAgentLook& look = looks[i];
    GameObject& figure = scene.CreateObject(prefix + std::to_string(i), &parent.GetTransform());
    const auto body = ChainPaint("AgentBody" + look.name, ChainColour(look.body));
    const auto skin = ChainPaint("AgentSkin" + look.name, ChainColour(look.head));
    const auto accent = ChainPaint("AgentAccent" + look.name, ChainColour(look.accent), true);
    for (float x : {-0.18f, 0.18f})
      ChainPart(figure, "AgentLeg", PrimitiveType::Box, {x, 0.45f, 0.0f}, {0.22f, 0.9f, 0.26f},
                ChainPaint("AgentLegs", {0.15f, 0.15f, 0.2f, 1.0f}));
    ChainPart(figure, "AgentTorso", PrimitiveType::Capsule, {0.0f, 1.25f, 0.0f}, {0.62f, 0.45f, 0.4f}, body);
    ChainPart(figure, "AgentBadge", PrimitiveType::Box, {0.16f, 1.45f, 0.2f}, {0.12f, 0.12f, 0.04f}, accent);
    // An unscaled pivot that the clips turn. The scaled shapes hang below it, so the head and
    // whatever it wears move together and keep their proportions.
    GameObject& head = scene.CreateObject("Head", &figure.GetTransform());
    head.GetTransform().SetLocalPosition({0.0f, 1.78f, 0.0f});
    ChainPart(head, "AgentHead", PrimitiveType::Sphere, {0.0f, 0.1f, 0.0f}, {0.34f, 0.38f, 0.34f}, skin);
    // Each agent wears something of its own: a cap, a visor or a crest in its accent colour.
    switch (i % 3) {
      // The choice repeats after three: figures 0 and 3 both get a cap and differ by their accent
      // colour.
      case 0:
        ChainPart(head, "AgentCap", PrimitiveType::Cylinder, {0.0f, 0.3f, 0.0f}, {0.36f, 0.06f, 0.36f},
                  accent);
        break;
      case 1:
        ChainPart(head, "AgentVisor", PrimitiveType::Box, {0.0f, 0.14f, 0.15f}, {0.3f, 0.08f, 0.08f}, accent);
        break;
      default:
        ChainPart(head, "AgentCrest", PrimitiveType::Box, {0.0f, 0.32f, 0.0f}, {0.06f, 0.12f, 0.3f}, accent);
        break;
    }
    for (const char* side : {"LeftArm", "RightArm"}) {
      const float x = side[0] == 'L' ? -0.4f : 0.4f;
      GameObject& arm = scene.CreateObject(side, &figure.GetTransform());
      // The pivot is at the shoulder. The arm's box is 0.64 long and centred 0.32 below it, so its
      // top end meets the pivot and a rotation swings the arm from the shoulder instead of about
      // its middle.
      arm.GetTransform().SetLocalPosition({x, 1.55f, 0.0f});
      ChainPart(arm, "AgentArm", PrimitiveType::Box, {0.0f, -0.32f, 0.0f}, {0.14f, 0.64f, 0.14f}, body);
      ChainPart(arm, "AgentHand", PrimitiveType::Sphere, {0.0f, -0.66f, 0.0f}, {0.13f, 0.13f, 0.13f}, skin);
    }
    // Added once the head and both arms exist, the parts its clips move.
    figure.AddComponent<Animator>(QuestAgentController());
    figure.SetActive(false);
    figures.push_back(figure.GetRef());
  }
  return figures;
}

namespace {

struct ChainPlaces {
  Vec3 marker, agent, delivery;
  std::vector<Vec3> enemies;  // around the marker
};

// The crossing nearest each target, each used once.
Vec3 ChainNearestCrossing(const std::vector<Vec3>& crossings, std::vector<bool>& used, Vec3 target) {
  // Stays -1 until a free crossing turns up, which lets the first one win whatever its distance.
  // Of two equally near crossings the earlier in the list is kept.
  int best = -1;
  float best_d = 0.0f;
  for (std::size_t i = 0; i < crossings.size(); ++i) {
    if (used[i]) continue;
    const Vec3 d = crossings[i] - target;
    // Squared distance is enough for comparing, and height is left out, so a crossing on a slope
    // is not passed over for its altitude.
    const float dd = d.x * d.x + d.z * d.z;
    if (best < 0 || dd < best_d) {
      best = static_cast<int>(i);
      best_d = dd;
    }
  }
  // With no free crossing left the target itself is used, so the caller gets a usable place in any
  // case, though perhaps not on a road.
  if (best < 0) return target;
  used[static_cast<std::size_t>(best)] = true;
  return crossings[static_cast<std::size_t>(best)];
}

// Works out the places of the whole chain before any object is made. It uses no random numbers, so
// the same layout gives the same places.
std::vector<ChainPlaces> ChainPlan(const CityLayout& layout) {
  std::vector<ChainPlaces> places(kQuestChainLength);
  const Vec2 middle2 = (layout.min + layout.max) * 0.5f;
  const Vec2 size = layout.max - layout.min;
  // Every quest claims two crossings, one for its marker and one for its delivery, so a chain of
  // seven needs fourteen. With fewer, the city is treated as roadless and the plain circle points
  // around the spawn are used.
  const bool city = layout.road_points.size() >= static_cast<std::size_t>(2 * kQuestChainLength);
  const Vec3 centre = city ? Vec3(middle2.x, 0.0f, middle2.y) : layout.player_spawn;
  // The shorter side counts, so the ring fits in a long, narrow city. For 1000 by 800 m it is 0.3
  // * 800 = 240 m, and the delivery targets lie at 0.6 of that, 144 m. Without roads the two are
  // 70 m and 42 m.
  const float ring = city ? kChainSpread * std::min(size.x, size.y) : kChainGroundRing;
  // Shared by all the lookups below, so no two markers or deliveries land on the same crossing.
  std::vector<bool> used(layout.road_points.size(), false);
  for (int i = 0; i < kQuestChainLength; ++i) {
    // Round the middle, one seventh of a turn apart; each delivery a third of a turn on from its quest.
    const float a = (90.0f + 360.0f * static_cast<float>(i) / kQuestChainLength) * kDeg2Rad;
    const float b = a + (120.0f) * kDeg2Rad;
    // The first quest is at 90 degrees, straight along +Z from the centre; in a chain of seven the
    // second follows at about 141 degrees.
    const Vec3 at = centre + Vec3(std::cos(a), 0.0f, std::sin(a)) * ring;
    const Vec3 drop = centre + Vec3(std::cos(b), 0.0f, std::sin(b)) * ring * 0.6f;
    ChainPlaces& p = places[static_cast<std::size_t>(i)];
    // The marker claims its crossing before the delivery, and earlier quests before later ones.
    // Changing this order moves places throughout the chain, since a taken crossing pushes the
    // next claim to another.
    p.marker = city ? ChainNearestCrossing(layout.road_points, used, at) : at;
    p.delivery = city ? ChainNearestCrossing(layout.road_points, used, drop) : drop;
    // Along the roads out of the crossing.
    for (const Vec3& step : {Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f), Vec3(-1.0f, 0.0f, 0.0f),
                             Vec3(0.0f, 0.0f, -1.0f)})
      p.enemies.push_back(p.marker + step * kChainEnemyRing);
    // On the same side as the last enemy point but 2 m further out, 12 m against 10 m, so the
    // agent and a spawning enemy do not share a spot.
    p.agent = p.marker + Vec3(0.0f, 0.0f, -kChainAgentOffset);
  }
  return places;
}

Transform& ChainSpot(Scene& scene, GameObject& parent, const std::string& name, const Vec3& at, float yaw = 0.0f) {
  GameObject& o = scene.CreateObject(name, &parent.GetTransform());
  o.GetTransform().SetLocalPosition(at);  // the parent stays at the origin, so local and world agree
  o.GetTransform().SetLocalRotation(Euler(0.0f, yaw, 0.0f));
  return o.GetTransform();
}

Ref<Transform> ChainRef(Transform& t) { return Ref<Transform>(&t, t.Owner().Life()); }

// One marker serves the whole chain. It is made at the origin and switched off; the places it is
// needed at are kept in the records as QuestLocation, and the manager reaches it through
// QuestObject.
GameObject& ChainMarker(Scene& scene, GameManager& gm) {
  GameObject& marker = scene.CreateObject("QuestMarker");
  SphereCollider& volume = marker.AddComponent<SphereCollider>(kChainMarkerRadius);
  // The centre is 1.5 m up with a radius of 2.5 m, so the sphere spans heights from -1 to 4 m. At
  // ground level it is 2 m wide to each side, a little inside the painted ring, and it reaches the
  // full 2.5 m at chest height.
  volume.SetCenter({0.0f, kChainMarkerRadius * 0.6f, 0.0f});
  volume.SetTrigger(true);
  marker.AddComponent<QuestPlayer>();
  ChainPart(marker, "QuestMarkerRing", PrimitiveType::Cylinder, {0.0f, 0.05f, 0.0f},
            {kChainMarkerRadius * 2.0f, 0.05f, kChainMarkerRadius * 2.0f}, ChainPaint("QuestMarkerRing", kChainGold, true));
  ChainBeam(scene, marker, "QuestMarkerBeam", kChainGold, 0.0f);
  AddMapIcon(scene, marker, "QuestMarkerIcon", kChainGold, 16.0f);
  marker.SetActive(false);
  gm.QuestObject = marker.GetRef();
  return marker;
}

// Returns a recipe, not an object: the function inside runs whenever an item is made, long after
// this call has ended. It therefore holds copies of the name and colour, and takes the engine from
// the object it is given.
std::shared_ptr<const Template> ChainItemTemplate(const std::string& name, const Vec4& colour) {
  return std::make_shared<const Template>(Template{name, [name, colour](GameObject& root) {
    Engine& engine = root.GetEngine();
    root.SetName(name);
    SphereCollider& volume = root.AddComponent<SphereCollider>(kChainItemRadius);
    // The centre is 1.8 m above the root and the radius is 1.8 m, so the volume starts at the
    // root. With the root 1 m under the soldier's feet it reaches 2.6 m above them.
    volume.SetCenter({0.0f, kChainItemLift + 0.8f, 0.0f});
    volume.SetTrigger(true);
    root.AddComponent<CollectibleQuestItem>().DeliverItem = true;
    GameObject& body = engine.CreateObject(name + "Body", &root.GetTransform());
    body.GetTransform().SetLocalPosition({0.0f, kChainItemLift + 0.7f, 0.0f});
    // The spin is on the box alone, so the trigger and the glow below the root stay still.
    body.AddComponent<QuestChainSpin>();
    body.AddComponent<MeshRenderer>(RenderSystem::PrimitiveMesh(engine, PrimitiveType::Box),
                                    ChainPaint(name + "Paint", colour, true));
    // The scale is on the body, not the root, where it would also shrink the collider and the
    // glow.
    body.GetTransform().SetLocalScale({0.9f, 0.6f, 0.5f});
    GameObject& glow = engine.CreateObject(name + "Glow", &root.GetTransform());
    glow.GetTransform().SetLocalPosition({0.0f, kChainItemLift + 0.1f, 0.0f});
    glow.GetTransform().SetLocalRotation(Euler(-90.0f, 0.0f, 0.0f));
    ParticleSettings& s = glow.AddComponent<ParticleSystem>().Settings();
    s.duration = 1.0f;
    s.start_lifetime = 1.2f;
    s.start_speed = 2.0f;
    s.start_size = 0.3f;
    s.end_size = 0.05f;
    s.start_color = colour;
    s.end_color = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
    s.rate_over_time = 14.0f;
    s.shape_radius = 0.6f;
  }});
}

Text& ChainText(Scene& scene, GameObject& parent, const char* name, const std::string& text, float size,
                Vec2 anchor, Vec2 position, Vec2 box) {
  return HudText(HudBox(scene, parent, name, anchor, position, box), text, size, {.takes_touches = true});
}

// Builds the agent that a collect quest ends at, with its own camera and dialog. Like the marker
// it is a single object at the origin, hidden until needed; each collect quest's record holds the
// delivery place.
GameObject& ChainDeliveryAgent(Scene& scene, GameManager& gm) {
  GameObject& root = scene.CreateObject("QuestDeliveryAgent");
  BoxCollider& volume = root.AddComponent<BoxCollider>();
  volume.SetSize({3.0f, 3.0f, 3.0f});
  // Half the box's height, so the trigger stands on the ground and not half below it.
  volume.SetCenter({0.0f, 1.5f, 0.0f});
  volume.SetTrigger(true);
  QuestEnding& ending = root.AddComponent<QuestEnding>();
  ending.Characters = AddQuestAgentFigures(scene, root, "DeliveryCharacter");
  ending.Particles = ChainBeam(scene, root, "QuestDeliveryBeam", kChainDeliveryGreen, 0.0f).GetRef();
  AddMapIcon(scene, root, "QuestDeliveryIcon", kChainDeliveryGreen, 16.0f);

  // The conversation: a camera in front of the agent and a panel with the final line and the button.
  GameObject& cam = scene.CreateObject("QuestEndingCam", &root.GetTransform());
  // Beside the agent and level with its face, so a robot standing in front does not fill the picture.
  const Vec3 eye{2.6f, 1.9f, 2.4f};
  cam.GetTransform().SetLocalPosition(eye);
  // Aims at a point 1.5 m above the agent's feet. From 1.9 m up and about 3.5 m away that is a
  // gentle look down of some 6 degrees.
  cam.GetTransform().SetLocalRotation(LookRotation(Vec3(0.0f, 1.5f, 0.0f) - eye));
  Camera& camera = cam.AddComponent<Camera>();
  // Below the cutscene cameras, which use 20, so a cutscene is drawn over this conversation if
  // both are on.
  camera.SetDepth(10.0f);
  camera.SetClearFlags(CameraClear::SolidColor);
  camera.SetBackgroundColor({0.53f, 0.72f, 0.92f, 1.0f});
  camera.SetFarClipPlane(600.0f);
  GameObject& dialog = BuildCanvas(scene, "QuestEndingDialog");
  dialog.GetComponent<Canvas>()->SetSortOrder(40);
  GameObject& panel = HudBox(scene, dialog, "QuestEndingPanel", {0.5f, 0.0f}, {0.0f, 30.0f}, {900.0f, 200.0f});
  HudPaint(panel, {0.05f, 0.07f, 0.12f, 0.96f});
  ending.FinalDialogueText =
      RefOf(ChainText(scene, panel, "FinalDialogueText", "", 28.0f, {0.5f, 1.0f}, {0.0f, -16.0f}, {860.0f, 100.0f}));
  GameObject& button_object = HudBox(scene, panel, "EndQuestButton", {0.5f, 0.0f}, {0.0f, 18.0f}, {240.0f, 60.0f});
  HudPaint(button_object, {0.95f, 0.55f, 0.15f, 1.0f});
  // Bound to this very QuestEnding component, so the button and the agent have to exist together.
  button_object.AddComponent<Button>().AddListener(&ending, &QuestEnding::EndQuest);
  button_object.AddComponent<HudShortcut>().buttonName = "EndQuest";
  ChainText(scene, button_object, "EndQuestButtonLabel", "HAND OVER", 26.0f, {0.5f, 0.5f}, {0.0f, 0.0f},
            {240.0f, 60.0f});
  dialog.SetActive(false);
  // The dialog is assigned after the component has been added, which is one reason the link has to
  // cope with an empty reference.
  cam.AddComponent<QuestChainDialogLink>().dialog = dialog.GetRef();
  cam.SetActive(false);
  ending.Cam = cam.GetRef();
  // The dialog joins the screens HideMouse treats as needing the pointer. A manager without that
  // component simply goes without.
  if (HideMouse* mouse = gm.Owner().GetComponent<HideMouse>()) mouse->pointerScreens.push_back(dialog.GetRef());

  root.SetActive(false);
  gm.QuestDeliveryObject = root.GetRef();
  return root;
}

// The first object of that name below `root`, depth first.
GameObject* ChainFindChild(GameObject& root, const std::string& name) {
  // The name of `root` itself is not tested. A child is checked before its own children, and the
  // search stops at the first match, so names that occur twice give the earlier one.
  for (Transform* child : root.GetTransform().Children()) {
    if (child->Owner().Name() == name) return &child->Owner();
    if (GameObject* found = ChainFindChild(child->Owner(), name)) return found;
  }
  return nullptr;
}

// A camera that circles a point for a quest's cutscene.
GameObject& ChainCutScene(Scene& scene, GameObject& parent, const std::string& name, const Vec3& look_at,
                          float height, float distance) {
  // The pivot stands on the point to be watched and turns; the camera is its child at a fixed
  // offset and is carried round in a circle. At 20 degrees a second the 4 s agent cutscene sweeps
  // 80 degrees and the 3 s enemies cutscene 60.
  GameObject& pivot = scene.CreateObject(name, &parent.GetTransform());
  pivot.GetTransform().SetLocalPosition(look_at);
  pivot.AddComponent<QuestChainSpin>().degreesPerSecond = 20.0f;
  GameObject& cam = scene.CreateObject(name + "Camera", &pivot.GetTransform());
  cam.GetTransform().SetLocalPosition({0.0f, height, -distance});
  // The exact opposite of the camera's offset, so it looks back at the pivot whatever height and
  // distance are given. For 40 up and 60 back it looks down about 34 degrees.
  cam.GetTransform().SetLocalRotation(LookRotation(Vec3(0.0f, -height, distance)));
  Camera& camera = cam.AddComponent<Camera>();
  camera.SetDepth(20.0f);
  camera.SetClearFlags(CameraClear::SolidColor);
  camera.SetBackgroundColor({0.53f, 0.72f, 0.92f, 1.0f});
  camera.SetFarClipPlane(800.0f);
  // Switching the pivot on starts the camera and its turn together, which is why the pivot is
  // returned and not the camera.
  pivot.SetActive(false);
  return pivot;
}

}  // namespace

// Builds the whole chain and hands it to the manager. The call screen's builder should run first:
// its quest list, agent and continue button are picked up here if present. Without them a list and
// a plain agent are made instead, and the records get an empty button reference. The raw pointers
// in the returned parts are good only while the scene keeps those objects.
QuestChainParts AddQuestChain(Scene& scene, GameManager& gm, const CityLayout& layout) {
  QuestChainParts parts;
  RegisterSoldierTemplate(scene.GetEngine());
  const std::vector<ChainPlaces> places = ChainPlan(layout);
  const auto& stories = QuestStories();
  const auto& looks = QuestAgentLooks();

  // The records go into the scene's quest list when it has one already (the call side's), else into one
  // of their own.
  GameObject& holder = scene.CreateObject("QuestContainer");
  // The holder is made in either case, because the records, the voice source and the boss link
  // hang on it even when the list itself belongs to another object.
  parts.container = gm.QuestDataHolder ? gm.QuestDataHolder.Get() : &holder.AddComponent<QuestContainer>();
  GameObject& voice_object = scene.CreateObject("QuestDialogsAudioSource", &holder.GetTransform());
  AudioSource& voice = voice_object.AddComponent<AudioSource>();
  // Silent until told to play. This one source is shared by all the quests, each of which brings
  // its own clips.
  voice.SetPlayOnEnable(false);
  // Has to stay at the origin, unrotated and unscaled: the places below it are set as local
  // positions but meant as world ones.
  GameObject& spots = scene.CreateObject("QuestSpots");

  parts.marker = &ChainMarker(scene, gm);
  parts.deliveryAgent = &ChainDeliveryAgent(scene, gm);
  if (!gm.QuestStarterObject) {
    GameObject& agent = scene.CreateObject("QuestAgent");
    parts.agentCharacters = AddQuestAgentFigures(scene, agent, "AgentCharacter");
    ChainBeam(scene, agent, "Particles", {0.3f, 0.6f, 1.0f, 1.0f}, 0.0f);
    AddMapIcon(scene, agent, "QuestAgentIcon", {0.3f, 0.6f, 1.0f, 1.0f}, 16.0f);
    agent.SetActive(false);
    gm.QuestStarterObject = agent.GetRef();
  }
  if (GameObject* agent = gm.QuestStarterObject.Get()) {
    parts.agent = agent;
    // The call side's agent shows the quests' own characters, and the end of its conversation starts the
    // quest.
    if (QuestStarter* starter = agent->GetComponent<QuestStarter>()) {
      // The old figures are destroyed at once, and the list is replaced afterwards, so the starter
      // keeps no reference to a figure that is gone. Entries that are already empty are skipped.
      for (const Ref<GameObject>& old_figure : starter->Characters)
        if (GameObject* o = old_figure.Get()) scene.GetEngine().DestroyImmediate(*o);
      parts.agentCharacters = AddQuestAgentFigures(scene, *agent, "AgentCharacter");
      starter->Characters = parts.agentCharacters;
      starter->QuestBegins.Add(&gm, &GameManager::PlayCutSceneAgentLocation);
    }
  }
  // The call screen's continue button leads into the quest.
  Ref<GameObject> continue_button;
  // If the screen or the button is missing, `continue_button` stays empty and is stored like that
  // in the records.
  if (GameObject* call = gm.CallScreen.Get())
    if (GameObject* next = ChainFindChild(*call, "ContinueButton")) {
      continue_button = next->GetRef();
      if (Button* button = next->GetComponent<Button>()) button->AddListener(&gm, &GameManager::ActivateQuest);
    }

  // Collected while the records are built, because the size of the enemy pool further down depends
  // on it.
  int largest_wave = 0;
  for (int i = 0; i < kQuestChainLength; ++i) {
    const QuestStory& story = stories[static_cast<std::size_t>(i)];
    const ChainPlaces& at = places[static_cast<std::size_t>(i)];
    // Object names count from 1 while currentQuest and the lists count from 0, so "Quest1" is the
    // record with currentQuest 0.
    const std::string n = std::to_string(i + 1);
    GameObject& record = scene.CreateObject("Quest" + n, &holder.GetTransform());
    QuestData& q = record.AddComponent<QuestData>();
    q.currentQuest = i;
    q.UseAgentLocation = true;
    q.QuestDescriptionText = story.description;
    q.QuestStartInstruction = story.startInstruction;
    q.QuestStarterPosition = ChainRef(ChainSpot(scene, spots, "Quest" + n + "Agent", at.agent));
    q.QuestLocation = ChainRef(ChainSpot(scene, spots, "Quest" + n + "Location", at.marker));
    q.Dialogs = story.dialogs;
    q.NumberOfDialogs = static_cast<int>(story.dialogs.size());
    q.QuestStartText = story.startText;
    q.CharacterNumber = story.agent;
    q.QuestType = story.type;
    // The boss link later changes this to 1 on the last quest if the scene has a boss.
    q.NumberOfEnemies = story.kills;
    q.EnemyWaveNumber = story.wave;
    for (std::size_t k = 0; k < at.enemies.size(); ++k) {
      const Vec3 toward = at.marker - at.enemies[k];
      // Turns each spawn point to face the marker; yaw is measured from +Z towards +X. The first
      // point lies 10 m along +X, so `toward` is (-10, 0, 0) and the yaw is -90 degrees, looking
      // back along -X.
      const float yaw = std::atan2(toward.x, toward.z) * kRad2Deg;
      q.EnemyLocations.push_back(
          ChainRef(ChainSpot(scene, spots, "Quest" + n + "Enemy" + std::to_string(k), at.enemies[k], yaw)));
    }
    q.QuestReachMessage = story.reachMessage;
    q.ReachGansterLocationText = story.reachMessage;
    // Only collect quests get an item, a delivery place and the messages for them; on other types
    // these fields keep their defaults. ChainPlan sets aside a delivery place for those too, and
    // it goes unused.
    if (story.type == QuestData::kCollectQuest) {
      q.Collectible = ChainItemTemplate("QuestItem" + n, kChainItemGlow);
      q.CollectibleMessage = story.collectibleMessage;
      q.DeliveryQuestLocation = ChainRef(ChainSpot(scene, spots, "Quest" + n + "Delivery", at.delivery));
      q.ReturnToAgentMessage = story.returnMessage;
      q.CollectibleItemName = story.itemName;
      q.QuestEndMessage = story.endMessage;
    }
    q.QuestVideoText = story.videoText;
    q.CutSceneIndex = 0;
    // Both kinds of cutscene circle the marker, even the one named after the agent. This one is a
    // wide view from 40 m up and 60 m back; the enemies' one is close, 6 m up and 18 m back.
    if (story.agentCutScene) {
      q.isShowAgentCutScene = true;
      q.cutSceneTime = kChainAgentCutSceneTime;
      q.CutSceneContainer.push_back(
          ChainCutScene(scene, spots, "Quest" + n + "AgentCutScene", at.marker, 40.0f, 60.0f).GetRef());
    }
    if (story.enemiesCutScene) {
      q.isShowGansterCutScene = true;
      q.GanstersCutSceneTime = kChainEnemiesCutSceneTime;
      q.GanstersCutSceneContainer.push_back(
          ChainCutScene(scene, spots, "Quest" + n + "EnemiesCutScene", at.marker, 6.0f, 18.0f).GetRef());
    }
    q.QuestDialogsAudioSource = RefOf(voice);
    q.ContinueButton = continue_button;
    q.Delay_ContinueButton = kChainContinueDelay;
    // The voice follows the agent's look, so a character sounds the same in every quest it appears
    // in. The remainder wraps an agent number past the end of the list: with five looks, agent 6
    // would speak with the voice of look 1.
    const float pitch = looks[static_cast<std::size_t>(story.agent) % looks.size()].voice;
    // One clip for each line, in the same order as Dialogs, so one index fits both the text and
    // its sound.
    for (const std::string& line : story.dialogs) q.DialogsClips.push_back(QuestVoiceLine(line, pitch));
    if (story.type == QuestData::kCollectQuest) {
      q.CollectibleClip = QuestVoiceLine(story.collectibleMessage, pitch);
      q.deliveryQuestClipNow = QuestVoiceLine(story.returnMessage, pitch);
      q.deliveryQuestClip = QuestVoiceLine(story.endMessage, pitch);
    }
    // Added behind whatever an existing list already holds.
    parts.container->QuestDataContainer.push_back(RefOf(q));
    parts.quests.push_back(&q);
    largest_wave = std::max(largest_wave, story.wave);
  }
  // Placed after the loop because it needs the finished record; kQuestBossQuest has to be a valid
  // index into the chain.
  holder.AddComponent<QuestChainBossLink>().quest = RefOf(*parts.quests[kQuestBossQuest]);

  // The quest enemies wait in the pool as a reset soldier does: inactive, chase and health switched off.
  GameObject& pool = scene.CreateObject("QuestEnemies");
  // The biggest wave of any quest decides the size, and the quests share the one pool. With 2 per
  // wave and a largest wave of 5, for example, 10 soldiers would be built.
  for (int i = 0; i < kQuestPoolPerWave * largest_wave; ++i) {
    GameObject& soldier = scene.CreateObject("QuestEnemy" + std::to_string(i + 1), &pool.GetTransform());
    SoldierTemplate()->build(soldier);
    if (EnemyHealth* health = soldier.GetComponent<EnemyHealth>()) {
      health->QuestEnemy = true;
      health->PoolableEnemy = true;
      // Health and chase are switched off separately from the object, so activating a pooled
      // soldier is not enough: whoever takes one out has to enable these two components as well.
      health->SetEnabled(false);
    }
    if (EnemyAIPre* ai = soldier.GetComponent<EnemyAIPre>()) ai->SetEnabled(false);
    soldier.SetActive(false);
    // The manager's pool and the returned parts list the same soldiers in the same order.
    gm.EnemyPool.push_back(soldier.GetRef());
    parts.enemyPool.push_back(&soldier);
  }

  gm.QuestDataHolder = RefOf(*parts.container);
  // Counts the whole list, including records that were there before this chain, so it has to come
  // after the loop that fills it.
  gm.TotalNumberOfQuests = static_cast<int>(parts.container->QuestDataContainer.size());
  gm.UseQuest = true;
  return parts;
}

}  // namespace mc
