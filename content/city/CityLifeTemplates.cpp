// The city's people and cars, built from simple shapes: pedestrian looks with their walk, stand, fall and
// kick rag-dolls; cars of several colours and sizes with turning wheels, brake lights, a sensor, smoke, an
// explosion and a wreck; parked cars; and the traffic robot.
#include <map>
#include <string>
#include <vector>

#include "city/CarArtificialIntelligence.h"
#include "city/CharacterNavigationController.h"
#include "city/CivilianAI.h"
#include "city/CivilianHealth.h"
#include "combat/ShowAimTarget.h"
#include "city/CutMeshOnDeath.h"
#include "city/EnemyAIPre.h"
#include "city/HumanAI.h"
#include "city/NPC.h"
#include "city/LifeSpawner.h"
#include "city/Resetter.h"
#include "city/TrafficCarBehavior.h"
#include "city/TrafficCarHealth.h"
#include "city/WayPointNavigator.h"
#include "combat/CharacterHitDetector.h"
#include "combat/HitDetectorCivilian.h"
#include "content/city/CityLife.h"
#include "content/common/ShapeKit.h"
#include "content/enemies/DeathDollPush.h"
#include "content/enemies/Soldier.h"
#include "core/GameManager.h"
#include "core/RagDollResetter.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/BrawlerAI.h"
#include "platform/packages/NpcBehaviour.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/CullGroup.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Template.h"

namespace mc {

namespace {

using namespace citylife;

// Rag-dolls lie in the street for a while, then go; hiding them puts their parts back in their slots.
// A rag-doll kept beside its walker rather than under it (so the walker's every step does not move it too)
// takes the walker's place when it is shown.
class CivilianDollRetire : public Component {
 public:
  // Counted from each time the doll is shown, since OnEnable starts the timer afresh.
  static constexpr float kSeconds = 6.0f;
  // Filled in by the two doll builders with the walker's root transform. While it yields nothing,
  // the doll appears wherever it was left.
  Ref<Transform> follow;
  // Jumps to the walker first and starts the timer second. The doll hangs under the walker's area,
  // so without this copy of position and rotation it would appear where it last lay and not where
  // the walker was struck.
  void OnEnable() override {
    if (Transform* walker = follow.Get())
      GetTransform().SetPositionAndRotation(walker->Position(), walker->Rotation());
    Invoke(&CivilianDollRetire::Retire, kSeconds);
  }
  // Drops the pending call when the doll is hidden early. Hidden after 2 seconds and shown again
  // at 4, it would otherwise be retired by the old timer at 6, after lying there for 2 seconds
  // instead of 6.
  void OnDisable() override { CancelInvoke(&CivilianDollRetire::Retire); }
  // Deactivates and does not destroy, so the health component's reference stays good and the same
  // doll can be shown again.
  void Retire() { Owner().SetActive(false); }
};

// Puts a hostile pedestrian's gun away when it is first created (the chase component shows it then); the
// gun comes out when the pedestrian turns.
class PedestrianHolster : public Component {
 public:
  Ref<GameObject> Gun;
  void OnCreate() override {
    if (GameObject* gun = Gun.Get()) gun->SetActive(false);
  }
};

// Hands back the renderer, so a caller can keep it (BuildCar keeps the body and cabin for the
// wreck) or reach the object through Owner(). The result of GetComponent is dereferenced
// unchecked, so it relies on KitShape always giving its object a MeshRenderer.
MeshRenderer& LifePart(GameObject& parent, const char* name, PrimitiveType type, const Vec3& position,
                       const Vec3& size, const std::shared_ptr<Material>& material) {
  return *KitShape(parent, name, type, position, size, material).GetComponent<MeshRenderer>();
}

// Materials are plain data: one per name, shared by every member of every engine.
std::shared_ptr<Material> LifePaint(const std::string& name, const Vec4& colour) {
  // The name alone is the key. The colour counts on the first call for a name; a later call with
  // the same name and another colour gets the first material back unchanged. That is why callers
  // put the look's or car's name in front of the part's, and why a new material needs a name of
  // its own.
  static std::map<std::string, std::shared_ptr<Material>> made;
  std::shared_ptr<Material>& m = made[name];
  if (!m) m = std::make_shared<Material>(name, colour);
  return m;
}

// Turns a shared paint into a glowing, unlit one. The Lit() test makes the change happen once per
// name: after the first call the material is unlit and later calls just return it. A lamp must not
// share its name with a LifePaint colour, or the parts painted with that colour would start to
// glow too.
std::shared_ptr<Material> LifeLamp(const std::string& name, const Vec4& colour) {
  auto m = LifePaint(name, colour);
  if (m->Lit()) {
    m->SetColor("_EmissionColor", colour);
    m->SetLit(false);
  }
  return m;
}

// Returns a reference to the particle system's own settings, so what a caller changes afterwards
// takes effect on that system; the car's explosion adds its burst and particle limit this way.
ParticleSettings& LifeSmoke(GameObject& o, float rate, float size, float lifetime, const Vec4& colour) {
  return KitParticles(o, KitSmokeSettings(rate, size, lifetime, 1.2f, colour)).Settings();
}

// ---------------------------------------------------------------------------------------------------------
// Pedestrians.

AnimationCurve LifeKeys(std::initializer_list<Keyframe> keys) { return AnimationCurve(keys); }

// Builds the one state machine used by pedestrians, the stroller and the gang's brawler. Clips
// find their bones by name, so "Body", "Spine", "LeftArm", "RightArm", "LeftLeg" and "RightLeg"
// must stay the same here and in the figure builders; a renamed bone would no longer be moved.
std::shared_ptr<AnimatorController> BuildPedestrianController() {
  const AnimationCurve none;
  auto walk = AnimationClip::Create("PedestrianWalk", 1.0f, true);
  // Each leg shares its curve with the opposite arm, as in a natural walk: at time 0 the left leg
  // and right arm are at 25 degrees, the right leg and left arm at -25. The first and last keys
  // are equal, so the loop closes without a jump.
  const AnimationCurve swing = LifeKeys({{0.0f, 25.0f}, {0.5f, -25.0f}, {1.0f, 25.0f}});
  const AnimationCurve counter = LifeKeys({{0.0f, -25.0f}, {0.5f, 25.0f}, {1.0f, -25.0f}});
  walk->SetBoneRotation("LeftLeg", swing, none, none);
  walk->SetBoneRotation("RightLeg", counter, none, none);
  walk->SetBoneRotation("LeftArm", counter, none, none);
  walk->SetBoneRotation("RightArm", swing, none, none);

  auto idle = AnimationClip::Create("PedestrianIdle", 2.5f, true);
  idle->SetBoneRotation("Spine", LifeKeys({{0.0f, 0.0f}, {0.5f, 2.0f}, {1.0f, 0.0f}}), none, none);
  // The arms turn by opposite angles about the same axis, so they stand 5 degrees out from the
  // body as mirror images.
  idle->SetBoneRotation("LeftArm", none, none, AnimationCurve::Constant(-5.0f));
  idle->SetBoneRotation("RightArm", none, none, AnimationCurve::Constant(5.0f));

  // Knocked over about the feet, arms flung up; held down until the next trigger.
  auto fall = [&](const char* name, float sign) {
    // A sign of 1 tips the figure 84 degrees forward, -1 the same angle backward, and the arms
    // swing past the head to the same side. It turns "Body" and not the root, so the capsule, the
    // sense sphere and the facing markers stay upright while the figure lies down.
    auto clip = AnimationClip::Create(name, 0.6f, false);
    clip->SetBoneRotation("Body", AnimationCurve::EaseInOut(0.0f, 0.0f, 0.6f, 84.0f * sign), none, none);
    clip->SetBoneRotation("LeftArm", AnimationCurve::Constant(-150.0f * sign), none, none);
    clip->SetBoneRotation("RightArm", AnimationCurve::Constant(-150.0f * sign), none, none);
    return clip;
  };
  // Bends only the spine, 30 degrees back over 0.4 seconds. Arms and head are children of the
  // spine and go with it, while the legs stay planted.
  auto kicked = AnimationClip::Create("PedestrianKicked", 0.4f, false);
  kicked->SetBoneRotation("Spine", AnimationCurve::EaseInOut(0.0f, 0.0f, 0.4f, -30.0f), none, none);

  // Arms up along the gun; the spine kicks back at each shot, whose muzzle events pace the fire.
  auto aggressive = AnimationClip::Create("PedestrianAggressive", 1.0f, true);
  aggressive->SetBoneRotation("RightArm", AnimationCurve::Constant(-60.0f), none, none);
  auto shooting = AnimationClip::Create("PedestrianShooting", soldier::kShootingClipLength, true);
  shooting->SetBoneRotation("RightArm", AnimationCurve::Constant(-90.0f), none, none);
  shooting->SetBoneRotation("LeftArm", AnimationCurve::Constant(-82.0f), AnimationCurve::Constant(20.0f), none);
  // The events call methods of EnemyAIPre, which BuildPedestrian adds to the hostile pedestrian
  // alone. The controller is shared, so a figure without that component should not be brought into
  // the Shooting state.
  shooting->AddEvent(soldier::kMuzzleOnTime, &EnemyAIPre::ActivateGunMuzzle);
  shooting->AddEvent(soldier::kMuzzleOffTime, &EnemyAIPre::DeactivateGunMuzzle);

  auto controller = AnimatorController::Create("Pedestrian");
  // Each trigger has an any-state transition below. Apart from AggressiveMode, which leads to
  // "Aggressive", the trigger and its state have the same name.
  for (const char* trigger : {"Idle", "Walk", "Kicked", "AggressiveMode", "FallFront", "FallBack"})
    controller->AddTrigger(trigger);
  // Shooting is a bool and not a trigger because it must hold for as long as the firing lasts:
  // set, it takes Aggressive to Shooting; cleared, it leads back.
  controller->AddBool("Shooting").AddFloat("Speed");
  AnimatorControllerLayer& base = controller->AddLayer("Base");
  base.AddState("Walk", walk);
  base.AddState("Idle", idle);
  base.AddState("FallFront", fall("PedestrianFallFront", 1.0f));
  base.AddState("FallBack", fall("PedestrianFallBack", -1.0f));
  base.AddState("Kicked", kicked);
  // Aggressive and Shooting are the two states with a transition of their own. The others, the
  // finished falls and the kick included, last until a trigger is set, so whoever knocks a
  // pedestrian over must also send the Walk, Idle or other trigger that ends it.
  base.AddState("Aggressive", aggressive).AddTransition("Shooting").If("Shooting").WithFixedDuration(0.1f);
  base.AddState("Shooting", shooting).AddTransition("Aggressive").IfNot("Shooting").WithFixedDuration(0.15f);
  base.AddAnyStateTransition("Walk").If("Walk").WithFixedDuration(0.2f);
  base.AddAnyStateTransition("Idle").If("Idle").WithFixedDuration(0.2f);
  base.AddAnyStateTransition("FallFront").If("FallFront").WithFixedDuration(0.1f);
  base.AddAnyStateTransition("FallBack").If("FallBack").WithFixedDuration(0.1f);
  base.AddAnyStateTransition("Kicked").If("Kicked").WithFixedDuration(0.1f);
  base.AddAnyStateTransition("Aggressive").If("AggressiveMode").WithFixedDuration(0.15f);
  return controller;
}

// Built on the first call and kept for the whole run. Animators share this one controller, so a
// change made to it at run time would reach every figure that uses it.
const std::shared_ptr<AnimatorController>& PedestrianController() {
  static const auto controller = BuildPedestrianController();
  return controller;
}

// The name serves as the template's name and as the prefix of the look's material names, so two
// looks with the same name would both wear the colours of whichever was built first.
struct PedestrianLook {
  const char* name;
  Vec4 shirt, legs, skin, hair;
  bool female;
  float height;  // scale of the whole figure
};

// MakePedestrianTemplates keeps pointers to these elements for the whole run, so the vector must
// stay static and unchanged once it is made.
const std::vector<PedestrianLook>& PedestrianLooks() {
  static const std::vector<PedestrianLook> looks = {
      {"Pedestrian Office", {0.20f, 0.30f, 0.60f, 1}, {0.15f, 0.15f, 0.18f, 1}, {0.85f, 0.68f, 0.55f, 1}, {0.20f, 0.14f, 0.08f, 1}, false, 1.0f},
      {"Pedestrian Red", {0.80f, 0.18f, 0.18f, 1}, {0.25f, 0.30f, 0.45f, 1}, {0.55f, 0.38f, 0.26f, 1}, {0.08f, 0.06f, 0.05f, 1}, true, 0.95f},
      {"Pedestrian Green", {0.25f, 0.60f, 0.30f, 1}, {0.45f, 0.38f, 0.28f, 1}, {0.92f, 0.76f, 0.62f, 1}, {0.75f, 0.60f, 0.25f, 1}, false, 1.05f},
      {"Pedestrian Yellow", {0.95f, 0.80f, 0.20f, 1}, {0.20f, 0.20f, 0.25f, 1}, {0.40f, 0.27f, 0.18f, 1}, {0.05f, 0.05f, 0.05f, 1}, true, 0.92f},
      {"Pedestrian White", {0.92f, 0.92f, 0.90f, 1}, {0.35f, 0.22f, 0.15f, 1}, {0.78f, 0.60f, 0.47f, 1}, {0.45f, 0.45f, 0.45f, 1}, false, 0.98f},
      {"Pedestrian Purple", {0.55f, 0.25f, 0.65f, 1}, {0.12f, 0.12f, 0.14f, 1}, {0.88f, 0.70f, 0.58f, 1}, {0.55f, 0.20f, 0.10f, 1}, true, 0.97f},
  };
  return looks;
}

// The figure, pivoted at the feet ("Body"), with the bones the clips move.
void BuildPedestrianFigure(GameObject& body, const PedestrianLook& look) {
  // Going through LifePaint by look name means that pedestrians of the same look share four
  // materials, however many of them are spawned.
  const auto shirt = LifePaint(std::string(look.name) + " Shirt", look.shirt);
  const auto legs = LifePaint(std::string(look.name) + " Legs", look.legs);
  const auto skin = LifePaint(std::string(look.name) + " Skin", look.skin);
  const auto hair = LifePaint(std::string(look.name) + " Hair", look.hair);
  for (float side : {-1.0f, 1.0f}) {
    // The pivot sits at the hip, 0.9 up, and the leg's box hangs below it: 0.86 long and centred
    // at -0.43, it reaches from the hip to 0.04 above the ground. Turning the pivot therefore
    // swings the leg from the hip and not about its middle.
    GameObject& leg = KitChild(body, side < 0 ? "LeftLeg" : "RightLeg", {0.11f * side, 0.9f, 0.0f});
    LifePart(leg, "Leg", PrimitiveType::Box, {0.0f, -0.43f, 0.0f}, {0.15f, 0.86f, 0.17f}, legs);
  }
  // The spine starts at hip height and carries torso, head, hair and arms, so one rotation leans
  // the whole upper body. In the figure's own space the torso runs from 0.9 to 1.5 and the head is
  // centred at 1.68.
  GameObject& spine = KitChild(body, "Spine", {0.0f, 0.9f, 0.0f});
  LifePart(spine, "Torso", PrimitiveType::Box, {0.0f, 0.3f, 0.0f}, {0.42f, 0.6f, 0.24f}, shirt);
  if (look.female) LifePart(spine, "Skirt", PrimitiveType::Cylinder, {0.0f, -0.05f, 0.0f}, {0.5f, 0.14f, 0.34f}, shirt);
  LifePart(spine, "Head", PrimitiveType::Sphere, {0.0f, 0.78f, 0.0f}, Vec3(0.26f), skin);
  // A man gets a flat cap on the crown, a woman a sphere of 0.30 round the whole head. Set 0.03
  // back, that sphere reaches about 0.12 forward, so the face, at 0.13, still shows in front of
  // it.
  LifePart(spine, "Hair", PrimitiveType::Sphere, {0.0f, look.female ? 0.8f : 0.86f, -0.03f},
           look.female ? Vec3(0.3f, 0.3f, 0.3f) : Vec3(0.27f, 0.14f, 0.27f), hair);
  for (float side : {-1.0f, 1.0f}) {
    GameObject& arm = KitChild(spine, side < 0 ? "LeftArm" : "RightArm", {0.28f * side, 0.56f, 0.0f});
    LifePart(arm, "Sleeve", PrimitiveType::Box, {0.0f, -0.27f, 0.0f}, {0.11f, 0.54f, 0.13f}, shirt);
  }
}

// The walker's parent (its area) when it has one: rag-dolls live beside the walker.
GameObject& PedestrianDollHolder(GameObject& root) {
  // The parent is read while the walker is being built, so the walker must already hang under its
  // area by then. Without a parent the dolls become children of the walker itself, and then hiding
  // the walker hides them too.
  Transform* parent = root.GetTransform().Parent();
  return parent ? parent->Owner() : root;
}

// Builds the doll of loose pieces: torso and two legs are separate bodies with no joints between
// them, so they can scatter. It stays inactive until wanted; the caller passes it to
// CivilianHealth as DeathDoll.
GameObject& BuildPedestrianDoll(GameObject& root, const PedestrianLook& look) {
  GameObject& doll = KitChild(PedestrianDollHolder(root), "DeathDoll", Vec3(0.0f));
  doll.SetLayer(soldier::kEnemyLayer);
  doll.AddComponent<DeathDollPush>();
  doll.AddComponent<CivilianDollRetire>().follow = Ref<Transform>(&root.GetTransform(), root.Life());
  // The doll has material names of its own, so a change to a doll's material does not show on
  // living pedestrians of the same look. It does show on the other dolls of that look.
  const auto shirt = LifePaint(std::string(look.name) + " DollShirt", look.shirt);
  const auto legs = LifePaint(std::string(look.name) + " DollLegs", look.legs);
  const auto skin = LifePaint(std::string(look.name) + " DollSkin", look.skin);
  // The material is held as a pointer to one of the local variables above. That works because the
  // table is used up within this function, and the renderer is given the shared pointer itself.
  struct DollPiece {
    const char* name;
    PrimitiveType type;
    Vec3 at, size;
    float mass;
    const std::shared_ptr<Material>* material;
  };
  // The pieces start clear of one another: the legs end at 0.88 and the torso begins at 0.9, and
  // the legs stand 0.07 apart. Bodies that overlapped at the start would be pushed apart by the
  // physics as soon as the doll appeared.
  const DollPiece pieces[] = {
      {"DollTorso", PrimitiveType::Box, {0.0f, 1.2f, 0.0f}, {0.42f, 0.6f, 0.24f}, 30.0f, &shirt},
      {"DollLeftLeg", PrimitiveType::Box, {-0.11f, 0.45f, 0.0f}, {0.15f, 0.86f, 0.17f}, 9.0f, &legs},
      {"DollRightLeg", PrimitiveType::Box, {0.11f, 0.45f, 0.0f}, {0.15f, 0.86f, 0.17f}, 9.0f, &legs},
  };
  for (const DollPiece& piece : pieces) {
    // Each piece lies at zero inside a slot that holds its resting place. The piece moves while
    // the slot stays, so putting a piece back means returning it to zero in its slot.
    GameObject& slot = KitChild(doll, "DollSlot", piece.at);
    GameObject& part = KitChild(slot, piece.name, Vec3(0.0f));
    // The piece's size is its scale, so the colliders below are given in unit size: the torso's
    // box of 1 by 1 by 1 becomes 0.42 by 0.6 by 0.24.
    part.GetTransform().SetLocalScale(piece.size);
    part.AddComponent<MeshRenderer>(RenderSystem::PrimitiveMesh(root.GetEngine(), piece.type), *piece.material);
    part.AddComponent<RigidBody>().SetMass(piece.mass);
    if (piece.type == PrimitiveType::Sphere)
      part.AddComponent<SphereCollider>(0.5f);
    else
      part.AddComponent<BoxCollider>(Vec3(1.0f));
    part.AddComponent<RagDollResetter>();
    if (piece.type == PrimitiveType::Box && std::string(piece.name) == "DollTorso") {
      // The head rides on the torso (in the torso's scaled space).
      GameObject& head = KitChild(part, "DollHead", {0.0f, 0.8f / piece.size.y, 0.0f});
      // Divides out the torso's uneven scale, so the head comes out round: about 0.62, 0.43 and
      // 1.08 in the torso's space, times 0.42, 0.6 and 0.24, gives 0.26 each way. The head has no
      // body or collider of its own.
      head.GetTransform().SetLocalScale(Vec3(0.26f) / piece.size);
      head.AddComponent<MeshRenderer>(RenderSystem::PrimitiveMesh(root.GetEngine(), PrimitiveType::Sphere), skin);
    }
  }
  doll.SetActive(false);
  return doll;
}

// The kick's rag-doll: one body, so the kick throws the whole figure along its direction.
GameObject& BuildPedestrianBodyDouble(GameObject& root, const PedestrianLook& look) {
  GameObject& double_root = KitChild(PedestrianDollHolder(root), "BodyDouble", Vec3(0.0f));
  double_root.SetLayer(soldier::kEnemyLayer);
  double_root.AddComponent<CivilianDollRetire>().follow = Ref<Transform>(&root.GetTransform(), root.Life());
  // The body moves under a root that stays where CivilianDollRetire put it, and the resetter sits
  // on this child. The child's origin is at hip height, so the parts below can use the offsets of
  // the living figure.
  GameObject& body = KitChild(double_root, "DoubleBody", {0.0f, 0.9f, 0.0f});
  RigidBody& rigid = body.AddComponent<RigidBody>();
  rigid.SetMass(70.0f);
  rigid.SetAngularDrag(0.5f);
  // One box stands for the whole figure, from about 0.03 to 1.78 above the ground. The parts
  // attached below are there for the eye and have no bodies, so they cannot come loose.
  body.AddComponent<BoxCollider>(Vec3(0.45f, 1.75f, 0.3f));
  body.AddComponent<RagDollResetter>();
  const auto shirt = LifePaint(std::string(look.name) + " DoubleShirt", look.shirt);
  const auto legs = LifePaint(std::string(look.name) + " DoubleLegs", look.legs);
  const auto skin = LifePaint(std::string(look.name) + " DoubleSkin", look.skin);
  LifePart(body, "DoubleTorso", PrimitiveType::Box, {0.0f, 0.3f, 0.0f}, {0.42f, 0.6f, 0.24f}, shirt);
  LifePart(body, "DoubleHead", PrimitiveType::Sphere, {0.0f, 0.78f, 0.0f}, Vec3(0.26f), skin);
  LifePart(body, "DoubleLegs", PrimitiveType::Box, {0.0f, -0.43f, 0.0f}, {0.34f, 0.86f, 0.17f}, legs);
  double_root.SetActive(false);
  return double_root;
}

// Builds the figure first, then the dolls and the walking parts, then the AI and last the health,
// because the later components are handed references to the earlier objects. Each build also draws
// twice from the engine's shared random numbers, speed before direction, so another draw or a new
// order changes every later result from the same seed.
void BuildPedestrian(GameObject& root, const PedestrianLook& look, bool hostile) {
  Engine& engine = root.GetEngine();
  Random& random = engine.GetRandom();
  root.SetTag("NPC");
  root.SetLayer(kNpcLayer);
  RigidBody& rigid = root.AddComponent<RigidBody>();
  rigid.SetMass(70.0f);
  // Kinematic, because the mover and not the physics sets its position, while the body still takes
  // part in collisions and triggers.
  rigid.SetKinematic(true);
  rigid.SetUseGravity(false);
  CapsuleCollider& capsule = root.AddComponent<CapsuleCollider>(0.32f, 1.75f * look.height);
  // Half the capsule's height, which puts its lower end at the feet. At a height of 0.92 the
  // capsule is 1.61 tall and centred at 0.805.
  capsule.SetCenter({0.0f, 0.875f * look.height, 0.0f});

  GameObject& body = KitChild(root, "Body", Vec3(0.0f));
  // Only the figure is scaled. The root stays at 1, so the sense sphere and the markers are the
  // same size for every look, and the capsule has to be multiplied by the height itself.
  body.GetTransform().SetLocalScale(Vec3(look.height));
  BuildPedestrianFigure(body, look);

  // The mind and its two markers hang from the root beside "Body", so the fall clips, which turn
  // "Body", leave front and back where they were.
  GameObject& mind = KitChild(root, "Intelligence", Vec3(0.0f));
  GameObject& front = KitChild(mind, "FrontFace", {0.0f, 1.0f, 0.5f});
  GameObject& back = KitChild(mind, "BackFace", {0.0f, 1.0f, -0.5f});

  root.AddComponent<AimTarget>();  // the robot's guns lock on to a pedestrian it faces when no soldier is there
  GameObject& sense = KitChild(root, "BumpSense", {0.0f, 0.9f, 0.0f});
  sense.SetLayer(kNpcSenseLayer);
  // Reaches 0.63 beyond the capsule's radius of 0.32, so the player is noticed shortly before the
  // bodies would touch.
  sense.AddComponent<SphereCollider>(0.95f).SetTrigger(true);

  GameObject& doll = BuildPedestrianDoll(root, look);
  GameObject& body_double = BuildPedestrianBodyDouble(root, look);

  Animator& animator = root.AddComponent<Animator>(PedestrianController());
  animator.SetCullingMode(AnimatorCullingMode::SkipPoseOffScreen);  // nothing reads the limbs' pose
  root.AddComponent<CullGroup>();  // cameras skip a walker off screen as a whole
  CharacterNavigationController& mover = root.AddComponent<CharacterNavigationController>();
  // Gives 1.12 to 1.68 metres a second, so people on the same route do not march in step.
  mover.MovementSpeed = kPedestrianSpeed * random.Range(0.8f, 1.2f);
  mover.StartingSpeed = 0.5f;
  mover.RotationSpeed = 270.0f;
  mover.StopDistance = 0.7f;
  mover.StopToMaxSpeedAccelaerationDelay = 20;
  WayPointNavigator& navigator = root.AddComponent<WayPointNavigator>();
  navigator.Direction = random.Range(0, 2);

  HumanAI& ai = mind.AddComponent<HumanAI>();
  ai.StoppingDistance = kPedestrianStoppingDistance;
  ai.Controller = RefOf(mover);
  ai.AnimationController = RefOf(animator);
  ai.Navigator = RefOf(navigator);
  ai.FrontFace = Ref<Transform>(&front.GetTransform(), front.Life());
  ai.BackFace = Ref<Transform>(&back.GetTransform(), back.Life());
  ai.Male = !look.female;
  ai.HostileBehaviour = hostile;

  // The hostile pedestrian walks like the others at first. Its second set of parts is built here
  // and left off, so that turning hostile takes switching on and no building.
  if (hostile) {
    // The soldier it becomes: an agent, the chase and fire, a range sphere and a gun, all off for now.
    NavMeshAgent& agent = root.AddComponent<NavMeshAgent>();
    agent.speed = soldier::kRunSpeed;
    agent.angular_speed = 360.0f;
    agent.stopping_distance = 1.5f;
    agent.radius = 0.35f;
    agent.height = 1.75f;
    // Must stay off while the waypoint mover walks the pedestrian, since an agent moves the same
    // transform and the two would pull against each other.
    agent.SetEnabled(false);
    // Hangs the gun on the right arm so that the clips carry it along. The path has to match the
    // names given in BuildPedestrianFigure; if it is not found, the gun goes on the body instead.
    GameObject* right_arm = root.GetTransform().Find("Body/Spine/RightArm") ? &root.GetTransform().Find("Body/Spine/RightArm")->Owner() : &body;
    GameObject& gun = KitChild(*right_arm, "Gun", {0.0f, -0.6f, 0.06f});
    // Points the gun's length down along the hanging arm. When the shooting clip raises the arm by
    // 90 degrees, the gun then points straight ahead.
    gun.GetTransform().SetLocalRotation(Euler(90.0f, 0.0f, 0.0f));
    LifePart(gun, "GunBody", PrimitiveType::Box, Vec3(0.0f), {0.07f, 0.12f, 0.45f}, LifePaint("PedestrianGun", {0.12f, 0.12f, 0.14f, 1.0f}));
    // Fixed to the root and not to the gun, so shots start at a steady point, 1.45 up and 0.8
    // ahead, clear of the pedestrian's own capsule whatever the arm is doing.
    GameObject& spawner = KitChild(root, "GunBulletSpawner", {0.2f, 1.45f, 0.8f});
    GameObject& muzzle = KitChild(spawner, "GunMuzzle", Vec3(0.0f));
    muzzle.GetTransform().SetLocalScale(Vec3(0.15f));
    muzzle.AddComponent<MeshRenderer>(RenderSystem::PrimitiveMesh(engine, PrimitiveType::Sphere), LifeLamp("PedestrianMuzzle", {1.0f, 0.8f, 0.3f, 1.0f}));
    muzzle.SetActive(false);
    GameObject& range = KitChild(root, "EnemyRangeSphere", {0.0f, 1.0f, 0.0f});
    range.SetLayer(soldier::kSenseLayer);
    SphereCollider& sphere = range.AddComponent<SphereCollider>(soldier::kRangeRadius);
    sphere.SetTrigger(true);
    // The collider is switched off and not the object, so whoever wakes the soldier has to enable
    // this collider as well as the agent and the soldier's AI.
    sphere.SetEnabled(false);
    EnemyAIPre& soldier_ai = root.AddComponent<EnemyAIPre>();
    soldier_ai.GunBulletSpawner = spawner.GetRef();
    soldier_ai.GunMuzzle = muzzle.GetRef();
    soldier_ai.GunHit = GunHitEffectTemplate();
    soldier_ai.ShootDamage = soldier::kShootDamage;
    soldier_ai.Gun = gun.GetRef();
    soldier_ai.layerMask = soldier::kShotMask;
    soldier_ai.SetEnabled(false);
    root.AddComponent<PedestrianHolster>().Gun = gun.GetRef();
    GameObject& cross = KitChild(root, "CrossHair", {0.0f, 2.3f, 0.0f});
    cross.GetTransform().SetLocalScale(Vec3(0.25f));
    cross.AddComponent<MeshRenderer>(RenderSystem::PrimitiveMesh(engine, PrimitiveType::Sphere), LifeLamp("PedestrianCrossHair", {1.0f, 0.1f, 0.1f, 1.0f}));
    cross.SetActive(false);
    // Set for the hostile build only; on other pedestrians this reference stays empty.
    ai.CrossHair = cross.GetRef();
  }

  CivilianHealth& health = root.AddComponent<CivilianHealth>();
  health.Health = kPedestrianHealth;
  health.LifeValue = 1;
  // This is the "Body" child and not the root, so the figure can be hidden while the components on
  // the root keep running.
  health.CharacterRenderer = body.GetRef();
  health.DeathDoll = doll.GetRef();
  health.BodyDouble = body_double.GetRef();
  health.IsFemale = look.female;
  health.Intelligence = RefOf(ai);
  CharacterHitDetector& bump = root.AddComponent<CharacterHitDetector>();
  bump.AI = RefOf(ai);
  // The sex is passed on three times, here, to the AI as Male and to the health as IsFemale. All
  // three come from look.female and must agree.
  bump.isMale = !look.female;
  root.AddComponent<Resetter>();
}

// The walker on a navigation agent: knocked into a rag-doll whose three parts match the figure's three
// direct children (legs and spine), it gets up where the rag-doll came to rest.
// Passes an attack on the stroller's torso on to the stroller's health.
class StrollerTorsoHit : public Component, public IHitable {
 public:
  // The torso has a body and collider of its own, so a hit on it finds the torso's object and not
  // the root where the health sits. The search up through the parents closes that gap, and without
  // a health above it the hit is ignored.
  void ApplyDamage(float amount, bool fire) override {
    if (CivilianHealth* health = Owner().GetComponentInParent<CivilianHealth>()) health->ApplyDamage(amount, fire);
  }
};

// Unlike the other two dolls this one gets no CivilianDollRetire, so no six-second timer hides it.
// CivilianAI receives it together with a wake-up time and has charge of it.
GameObject& BuildStrollerRagDoll(GameObject& root, const PedestrianLook& look) {
  GameObject& doll = KitChild(PedestrianDollHolder(root), "RagDoll", Vec3(0.0f));
  doll.SetLayer(soldier::kEnemyLayer);
  // Matches the scale of the stroller's "Body", so the parts and the figure's bones have the same
  // size and places.
  doll.GetTransform().SetLocalScale(Vec3(look.height));
  const auto shirt = LifePaint(std::string(look.name) + " RagShirt", look.shirt);
  const auto legs = LifePaint(std::string(look.name) + " RagLegs", look.legs);
  const auto skin = LifePaint(std::string(look.name) + " RagSkin", look.skin);
  // Same names and pivots as the figure's bones, each a body of its own.
  struct StrollerBone {
    const char* name;
    Vec3 pivot, centre, size;
    float mass;
    const std::shared_ptr<Material>* material;
  };
  const StrollerBone bones[] = {
      {"LeftLeg", {-0.11f, 0.9f, 0.0f}, {0.0f, -0.43f, 0.0f}, {0.15f, 0.86f, 0.17f}, 9.0f, &legs},
      {"RightLeg", {0.11f, 0.9f, 0.0f}, {0.0f, -0.43f, 0.0f}, {0.15f, 0.86f, 0.17f}, 9.0f, &legs},
      {"Spine", {0.0f, 0.9f, 0.0f}, {0.0f, 0.3f, 0.0f}, {0.42f, 0.6f, 0.24f}, 30.0f, &shirt},
  };
  for (const StrollerBone& bone : bones) {
    // The object sits at the bone's joint, not at the middle of its box; collider and mesh are
    // shifted by the centre instead. The part's position and rotation thus mean the same as those
    // of the bone with that name.
    GameObject& part = KitChild(doll, bone.name, bone.pivot);
    RigidBody& body = part.AddComponent<RigidBody>();
    body.SetMass(bone.mass);
    body.SetAngularDrag(0.6f);
    part.AddComponent<BoxCollider>(bone.size).SetCenter(bone.centre);
    LifePart(part, "RagPart", PrimitiveType::Box, bone.centre, bone.size, *bone.material);
    // Wrapped in a string to compare the text; two plain character pointers would be compared by
    // address.
    if (std::string(bone.name) == "Spine")
      LifePart(part, "RagHead", PrimitiveType::Sphere, {0.0f, 0.78f, 0.0f}, Vec3(0.26f), skin);
  }
  doll.SetActive(false);
  return doll;
}

// Differs from BuildPedestrian in that a navigation agent moves it and CivilianAI on the root
// steers it, so it has no mover and no "Intelligence" child. It has three dolls: one to get up
// from, and the two that CivilianHealth uses.
void BuildStroller(GameObject& root, const PedestrianLook& look) {
  Engine& engine = root.GetEngine();
  Random& random = engine.GetRandom();
  root.SetTag("NPC");
  root.SetLayer(kNpcLayer);
  RigidBody& rigid = root.AddComponent<RigidBody>();
  rigid.SetMass(70.0f);
  rigid.SetKinematic(true);
  rigid.SetUseGravity(false);
  // Drag and frozen tilt do nothing while the body is kinematic. They count once it is made
  // dynamic: then it slows quickly and cannot topple.
  rigid.SetDrag(4.0f);
  rigid.SetConstraints(BodyConstraints::FreezeRotationX | BodyConstraints::FreezeRotationZ);
  CapsuleCollider& capsule = root.AddComponent<CapsuleCollider>(0.32f, 1.75f * look.height);
  capsule.SetCenter({0.0f, 0.875f * look.height, 0.0f});

  GameObject& body = KitChild(root, "Body", Vec3(0.0f));
  body.GetTransform().SetLocalScale(Vec3(look.height));
  BuildPedestrianFigure(body, look);
  // The torso feels the robot's first knock (a body of its own, so the contact reaches it); a shot that
  // strikes it hurts the stroller.
  if (Transform* torso = body.GetTransform().Find("Spine/Torso")) {
    // Kinematic, so the torso follows the animated spine. The unit box in the next line takes the
    // torso's own scale, 0.42 by 0.6 by 0.24 before the look's height.
    torso->Owner().AddComponent<RigidBody>().SetKinematic(true);
    torso->Owner().AddComponent<BoxCollider>(Vec3(1.0f));
    torso->Owner().AddComponent<StrollerTorsoHit>();
  }
  root.AddComponent<AimTarget>();
  GameObject& sense = KitChild(root, "Awareness", {0.0f, 0.9f, 0.0f});
  sense.SetLayer(kNpcSenseLayer);
  sense.AddComponent<SphereCollider>(2.2f).SetTrigger(true);

  GameObject& rag = BuildStrollerRagDoll(root, look);
  GameObject& doll = BuildPedestrianDoll(root, look);
  GameObject& body_double = BuildPedestrianBodyDouble(root, look);

  // The culling mode is left alone here, unlike in BuildPedestrian. The torso's collider follows
  // the spine's pose, so a pose skipped off screen would leave that collider behind the figure's
  // real stance.
  Animator& animator = root.AddComponent<Animator>(PedestrianController());
  root.AddComponent<CullGroup>();  // cameras skip a walker off screen as a whole
  NavMeshAgent& agent = root.AddComponent<NavMeshAgent>();
  agent.speed = kPedestrianSpeed * random.Range(0.85f, 1.15f);
  agent.angular_speed = 300.0f;
  agent.acceleration = 6.0f;
  // Smaller than the AI's StopDistance of 0.8, so the agent does not come to rest before it is
  // within that distance of its goal.
  agent.stopping_distance = 0.2f;
  agent.radius = 0.3f;
  agent.height = 1.75f;
  CivilianAI& ai = root.AddComponent<CivilianAI>();
  ai.AnimationController = RefOf(animator);
  ai.StopDistance = 0.8f;
  ai.CharacterModel = body.GetRef();
  ai.RagDoll = rag.GetRef();
  ai.WakeUpTime = 3.0f;
  WayPointNavigator& navigator = root.AddComponent<WayPointNavigator>();
  navigator.HumanNavigator = true;
  navigator.Direction = random.Range(0, 2);

  CivilianHealth& health = root.AddComponent<CivilianHealth>();
  health.Health = kPedestrianHealth;
  health.LifeValue = 1;
  health.CharacterRenderer = body.GetRef();
  health.DeathDoll = doll.GetRef();
  health.BodyDouble = body_double.GetRef();
  health.IsFemale = look.female;
  HitDetectorCivilian& stagger = root.AddComponent<HitDetectorCivilian>();
  // The detector sits on the torso, whose own body receives the contact, and points to the
  // HitDetectorCivilian on the root.
  if (Transform* torso = body.GetTransform().Find("Spine/Torso"))
    torso->Owner().AddComponent<CivilianHitDetection>().hitDetector = RefOf(stagger);
  root.AddComponent<Resetter>();
}

// ---------------------------------------------------------------------------------------------------------
// The gang's brawler: a character of the NPC behaviour package that loiters in its zone and, once hurt,
// goes for the robot with its fists.

// Walks or stands by how fast its agent carries it (the package moves it; the figure only keeps pace).
class GangBrawlerPace : public Component {
 public:
  Ref<Animator> animator;
  // Compares the agent's speed over the ground with the last known state and sets a trigger only
  // when it changes. The limit 0.04 is 0.2 metres a second squared: a walk of 1.2 gives 1.44 and
  // counts as moving. Height is left out, so being lifted or lowered alone is not walking.
  void OnUpdate() override {
    // With the player dead it stands down where it is.
    if (GameManager* gm = GameManager::Instance.Get(); gm && gm->Dead)
      if (NpcBehaviour* ai = GetComponent<NpcBehaviour>(); ai && ai->Enabled()) ai->SetEnabled(false);
    Animator* a = animator.Get();
    NavMeshAgent* agent = GetComponent<NavMeshAgent>();
    if (!a || !agent) return;
    const Vec3 v = agent->Velocity();
    const bool moving = v.x * v.x + v.z * v.z > 0.04f;
    if (moving == walking_) return;
    walking_ = moving;
    // Clears the opposite trigger first. If it were still waiting to be used, it could switch the
    // figure back straight after the new one.
    a->ResetTrigger(moving ? "Idle" : "Walk");
    a->SetTrigger(moving ? "Walk" : "Idle");
  }

 private:
  // Starts true, so a brawler standing still at its first update is sent to Idle at once, while
  // one already moving gets no trigger until it first stops.
  bool walking_ = true;
};

// The wreckage left by a brawler: three loose boxes of 10 kilograms for torso, legs and head.
// Small gaps between them (the legs end at 0.88, the torso begins at 0.9) keep the bodies from
// starting inside one another.
void BuildGangBrawlerPieces(GameObject& root) {
  const auto shirt = LifePaint("GangBrawler PieceShirt", {0.1f, 0.1f, 0.12f, 1.0f});
  const auto skin = LifePaint("GangBrawler PieceSkin", {0.6f, 0.42f, 0.3f, 1.0f});
  struct BrawlerPiece {
    Vec3 at, size;
    const std::shared_ptr<Material>* material;
  };
  const BrawlerPiece pieces[] = {{{0.0f, 1.2f, 0.0f}, {0.48f, 0.6f, 0.28f}, &shirt},
                                 {{0.0f, 0.45f, 0.0f}, {0.38f, 0.86f, 0.2f}, &shirt},
                                 {{0.0f, 1.7f, 0.0f}, Vec3(0.28f), &skin}};
  for (const BrawlerPiece& piece : pieces) {
    MeshRenderer& part = LifePart(root, "BrawlerPiece", PrimitiveType::Box, piece.at, piece.size, *piece.material);
    part.Owner().AddComponent<RigidBody>().SetMass(10.0f);
    part.Owner().AddComponent<BoxCollider>(Vec3(1.0f));
  }
}

void BuildGangBrawler(GameObject& root) {
  static const PedestrianLook look{"Gang Brawler", {0.10f, 0.10f, 0.12f, 1}, {0.15f, 0.15f, 0.18f, 1},
                                   {0.60f, 0.42f, 0.30f, 1}, {0.70f, 0.08f, 0.08f, 1}, false, 1.12f};
  root.SetTag("Enemy");
  root.SetLayer(soldier::kEnemyLayer);
  RigidBody& rigid = root.AddComponent<RigidBody>();
  rigid.SetMass(90.0f);
  rigid.SetKinematic(true);
  rigid.SetUseGravity(false);
  root.AddComponent<BoxCollider>(Vec3(0.7f, 1.95f, 0.5f)).SetCenter({0.0f, 0.98f, 0.0f});
  GameObject& body = KitChild(root, "Body", Vec3(0.0f));
  body.GetTransform().SetLocalScale(Vec3(look.height));
  BuildPedestrianFigure(body, look);
  Animator& animator = root.AddComponent<Animator>(PedestrianController());
  root.AddComponent<CullGroup>();  // cameras skip a walker off screen as a whole
  root.AddComponent<GangBrawlerPace>().animator = RefOf(animator);
  NavMeshAgent& agent = root.AddComponent<NavMeshAgent>();
  agent.radius = 0.4f;
  agent.height = 1.95f;
  agent.angular_speed = 360.0f;
  NpcBehaviour& ai = root.AddComponent<NpcBehaviour>();
  // Copied into npc.data.health below, so the behaviour package and the NPC component begin with
  // the same figure.
  ai.starting_health = 120;
  ai.attack_damage = 25;
  ai.attack_distance = 1.8f;
  ai.walk_speed = 1.2f;
  ai.run_speed = 4.5f;
  ai.roam_radius = 4.0f;
  // Loitering: it keeps its distance from the robot until it is hurt.
  ai.SetBehaviour(NpcBehaviourType::Cautious);
  ai.SetConfidence(NpcConfidence::Brave);
  // Damage goes to the player through the GameManager whatever target is passed in. Without a
  // GameManager the blow does nothing.
  ai.attack_target = [](GameObject& /*target*/, int damage) {
    if (GameManager* gm = GameManager::Instance.Get()) gm->PlayerDamage(damage);
  };
  NPC& npc = root.AddComponent<NPC>();
  npc.attackType = ATTACKTYPE::MELEE;
  npc.waitBeforeNextAttack = 1.4f;
  npc.data.dataID = "GangBrawler";
  npc.data.health = ai.starting_health;
  npc.data.npcType = NPC_Type::GANGSTER;
  CutMeshOnDeath& cut = root.AddComponent<CutMeshOnDeath>();
  cut.isSimpleEnemies = false;
  // One template serves all brawlers, while each gets a hidden instance of its own. CutMeshOnDeath
  // receives both.
  static const auto pieces = std::make_shared<const Template>(Template{"GangBrawlerPieces", BuildGangBrawlerPieces});
  cut.objectToCutTemplate = pieces;
  GameObject& hidden = root.GetEngine().Instantiate(*pieces, &root.GetTransform());
  // Hidden in the same call that makes it, since the pieces are dynamic bodies and would otherwise
  // fall and collide inside the living brawler.
  hidden.SetActive(false);
  cut.objectToCut = hidden.GetRef();
}

// ---------------------------------------------------------------------------------------------------------
// Cars. Built at 4/3 of their size: a re-created car is scaled to 0.75, so every car is, from the start.

struct CarKind {
  // Also the prefix of the paint's material name, so two kinds with the same name would share one
  // colour.
  const char* name;
  Vec4 paint;
  // The root's scale shrinks these: a length of 5.6 becomes 4.2 metres in the street.
  float length, width, height;  // of the body, unscaled
  bool hostile;
};

// The order matters: ParkedCarTemplate takes the entry at index 2, the white car. The traffic
// templates keep pointers to the elements, so the vector must not change after it is made.
const std::vector<CarKind>& CarKinds() {
  static const std::vector<CarKind> kinds = {
      {"Car Blue", {0.15f, 0.35f, 0.80f, 1}, 5.6f, 2.6f, 1.0f, false},
      {"Car Red", {0.80f, 0.12f, 0.10f, 1}, 5.4f, 2.5f, 0.9f, true},
      {"Car White", {0.90f, 0.90f, 0.88f, 1}, 6.0f, 2.7f, 1.1f, false},
      {"Car Yellow", {0.95f, 0.75f, 0.10f, 1}, 5.6f, 2.6f, 1.0f, false},
      {"Van Green", {0.20f, 0.50f, 0.30f, 1}, 6.8f, 2.8f, 1.9f, false},
      {"Car Black", {0.10f, 0.10f, 0.12f, 1}, 5.8f, 2.6f, 1.0f, true},
  };
  return kinds;
}

const std::shared_ptr<Material>& CarWreckMaterial() {
  static const auto m = LifePaint("CarWreck", {0.08f, 0.07f, 0.06f, 1.0f});
  return m;
}

// Traffic and parked cars are built alike up to the wheel rotator. There a parked car returns,
// without mover, navigator, sensor, hostile behaviour or resetter.
void BuildCar(GameObject& root, const CarKind& kind, bool parked) {
  Engine& engine = root.GetEngine();
  root.SetTag(parked ? "DummyCar" : "TrafficCar");
  root.SetLayer(kTrafficLayer);
  root.GetTransform().SetLocalScale(Vec3(TrafficCarHealth::kResetScale));
  const float L = kind.length, W = kind.width, H = kind.height, wheel = 0.65f;
  const auto paint = LifePaint(std::string(kind.name) + " Paint", kind.paint);
  const auto glass = LifePaint("CarGlass", {0.15f, 0.2f, 0.25f, 1.0f});
  const auto tyre = LifePaint("CarTyre", {0.06f, 0.06f, 0.06f, 1.0f});

  RigidBody& rigid = root.AddComponent<RigidBody>();
  rigid.SetMass(1200.0f);
  rigid.SetKinematic(true);
  rigid.SetConstraints(BodyConstraints::FreezeRotationX | BodyConstraints::FreezeRotationZ);
  BoxCollider& box = root.AddComponent<BoxCollider>(Vec3(W, H + 0.9f, L));
  // Lifts the box off the road. With a body height of 1.0 it is 1.9 tall and centred at 1.3, so it
  // runs from 0.35 to 2.25 before the root's scale and does not scrape the ground.
  box.SetCenter({0.0f, wheel + (H + 0.9f) * 0.5f - 0.3f, 0.0f});
  root.AddComponent<CullGroup>();  // cameras skip a car off screen as a whole

  // Children in a fixed order: the sensor must be the sixth.
  MeshRenderer& body = LifePart(root, "Body", PrimitiveType::Box, {0.0f, wheel + H * 0.5f, 0.0f}, {W, H, L}, paint);  // 0
  // A body higher than 1.5 gets its cabin at the front and in the car's own paint; lower ones get
  // a glass cabin a little behind the middle.
  const bool van = H > 1.5f;
  MeshRenderer& cabin = LifePart(root, "Cabin", PrimitiveType::Box,
                                 {0.0f, wheel + H + 0.4f, van ? L * 0.3f : -L * 0.05f},
                                 {W * 0.9f, 0.8f, van ? L * 0.35f : L * 0.5f}, van ? paint : glass);  // 1
  GameObject& wheels = KitChild(root, "Wheels", Vec3(0.0f));  // 2
  std::vector<Ref<GameObject>> wheel_refs;
  for (int i = 0; i < 4; ++i) {
    // Gives the order front left, front right, rear left, rear right. The health and the wheel
    // rotator receive the wheels in this same order.
    const float sx = (i % 2 == 0) ? -1.0f : 1.0f, sz = (i < 2) ? 1.0f : -1.0f;
    GameObject& pivot = KitChild(wheels, "Wheel", {sx * (W * 0.5f - 0.1f), wheel, sz * (L * 0.5f - 1.0f)});
    GameObject& tyre_object = KitChild(pivot, "Tyre", Vec3(0.0f));
    // A cylinder stands upright, so it is laid on its side to put its axle across the car. The
    // turn is on the tyre and not on the pivot, which leaves the pivot unrotated for the rotator
    // to spin.
    tyre_object.GetTransform().SetLocalRotation(Euler(0.0f, 0.0f, 90.0f));
    tyre_object.GetTransform().SetLocalScale({wheel * 2.0f, 0.18f, wheel * 2.0f});
    tyre_object.AddComponent<MeshRenderer>(RenderSystem::PrimitiveMesh(engine, PrimitiveType::Cylinder), tyre);
    wheel_refs.push_back(pivot.GetRef());
  }
  // Light and heavy smoke share one place towards the front and differ in rate, size and colour.
  // Both are built hidden and passed to the health component.
  GameObject& light_smoke = KitChild(root, "LightSmoke", {0.0f, wheel + H, L * 0.4f});  // 3
  LifeSmoke(light_smoke, 8.0f, 0.6f, 1.8f, {0.75f, 0.75f, 0.75f, 0.5f});
  light_smoke.SetActive(false);
  GameObject& heavy_smoke = KitChild(root, "HeavySmoke", {0.0f, wheel + H, L * 0.4f});  // 4
  LifeSmoke(heavy_smoke, 22.0f, 1.2f, 2.5f, {0.15f, 0.15f, 0.15f, 0.8f});
  heavy_smoke.SetActive(false);

  // A parked car gets an empty object here, so that the children after it keep the same positions
  // in both kinds of car.
  GameObject& sensor_object = KitChild(root, parked ? "NoSensor" : "Sensor", {0.0f, wheel + H * 0.5f, L * 0.5f});  // 5
  GameObject& explosion = KitChild(root, "DeathExplosion", {0.0f, wheel + H, 0.0f});  // 6
  {
    ParticleSettings& fire = LifeSmoke(explosion, 40.0f, 1.5f, 1.2f, {1.0f, 0.55f, 0.1f, 1.0f});
    // Throws out 60 particles at once on top of the steady stream. About 40 a second living 1.2
    // seconds makes 48, so some 108 are alive together, under the limit of 140.
    fire.bursts = {ParticleBurst{0.0f, 60}};
    fire.start_speed = 3.0f;
    fire.max_particles = 140;
    // A child of the explosion, so it appears and disappears with it.
    GameObject& soot = KitChild(explosion, "Soot", Vec3(0.0f, 1.0f, 0.0f));
    LifeSmoke(soot, 15.0f, 1.5f, 3.0f, {0.1f, 0.1f, 0.1f, 0.8f});
  }
  explosion.SetActive(false);
  // Set 0.02 behind the rear face, so the lamps, 0.06 thick, stand out by 0.05 and are not buried
  // in the body. Cars share one lamp material, so a single car's lights must be switched by
  // activating this object, not by changing the colour.
  GameObject& brake = KitChild(root, "BrakeLights", {0.0f, wheel + H * 0.6f, -L * 0.5f - 0.02f});  // 7
  for (float side : {-1.0f, 1.0f})
    LifePart(brake, "BrakeLight", PrimitiveType::Box, {side * W * 0.35f, 0.0f, 0.0f}, {0.5f, 0.25f, 0.06f},
             LifeLamp("CarBrakeLight", {1.0f, 0.05f, 0.05f, 1.0f}));
  brake.SetActive(false);

  TrafficCarHealth& health = root.AddComponent<TrafficCarHealth>();
  health.Health = kCarHealth;
  health.LifeValue = 1;
  health.LightSmoke = light_smoke.GetRef();
  health.HeavySmoke = heavy_smoke.GetRef();
  health.Wheels = wheel_refs;
  health.BodyMesh = RefOf(body);
  health.BodyExtraPartsMesh = {RefOf(cabin)};
  health.DeathMaterial = CarWreckMaterial();
  health.DeathExplosion = explosion.GetRef();
  health.DummyCar = parked;
  TrafficCarWheelRotator& rotator = root.AddComponent<TrafficCarWheelRotator>();
  for (int i = 0; i < 4; ++i) rotator.Wheels[i] = wheel_refs[static_cast<size_t>(i)];
  // Turns road speed into degrees a second: the wheel's radius is 0.65 times 0.75, about 0.49
  // metres, so 8 metres a second is about 16.4 radians, or 940 degrees, a second. Changing the
  // wheel size or scale keeps the wheels in step with the road.
  rotator.CarWheelSpeed = kCarSpeed / (wheel * TrafficCarHealth::kResetScale) * 57.3f;
  if (parked) {
    rotator.WheelStop = true;
    return;
  }
  CharacterNavigationController& mover = root.AddComponent<CharacterNavigationController>();
  mover.MovementSpeed = kCarSpeed;
  mover.StartingSpeed = 2.0f;
  mover.RotationSpeed = 110.0f;
  mover.StopDistance = 2.5f;
  mover.StopToMaxSpeedAccelaerationDelay = 30;
  // At crossings a car may go on round its block, straight across or left onto the crossing road.
  root.AddComponent<WayPointNavigator>().ShouldBranch = true;

  // The sensor stands at the front bumper (the player is measured from it); its volume lies behind the
  // car, where a following car is held.
  sensor_object.SetTag("CarAI");
  sensor_object.SetLayer(kCarSensorLayer);
  BoxCollider& zone = sensor_object.AddComponent<BoxCollider>(Vec3(W * 0.7f, 1.5f, 6.0f));
  zone.SetTrigger(true);
  // Measured from the front bumper, so the car's full length comes off first. The volume runs from
  // 0.4 to 6.4 behind the rear bumper, which is 0.3 to 4.8 metres after the root's scale.
  zone.SetCenter({0.0f, 0.0f, -L - 3.4f});
  CarArtificialIntelligence& sensor = sensor_object.AddComponent<CarArtificialIntelligence>();
  sensor.StoppingDistance = kCarStoppingDistance;
  sensor.BrakeLights = brake.GetRef();
  // Set for traffic only; on a parked car the health's sensor reference stays empty.
  health.CarSensor = RefOf(sensor);
  TrafficCarBehavior& behaviour = root.AddComponent<TrafficCarBehavior>();
  behaviour.Hostile = kind.hostile;
  // The same colour as the bodywork, so the robot's colour can match the car it came from.
  behaviour.RobotMaterialColor = kind.paint;
  root.AddComponent<Resetter>();
}

// ---------------------------------------------------------------------------------------------------------
// The traffic robot.

void BuildTrafficRobot(GameObject& root) {
  Engine& engine = root.GetEngine();
  RegisterSoldierTemplate(engine);
  root.SetTag("Enemy");
  root.SetLayer(soldier::kEnemyLayer);
  const auto steel = LifePaint("TrafficRobotSteel", {0.55f, 0.57f, 0.6f, 1.0f});
  const auto dark = LifePaint("TrafficRobotDark", {0.15f, 0.15f, 0.18f, 1.0f});
  LifePart(root, "RobotBody", PrimitiveType::Box, {0.0f, 2.6f, 0.0f}, {1.6f, 1.6f, 1.0f}, steel);   // 0
  LifePart(root, "RobotChest", PrimitiveType::Box, {0.0f, 3.2f, 0.35f}, {1.4f, 0.8f, 0.5f}, steel);  // 1
  LifePart(root, "RobotHead", PrimitiveType::Box, {0.0f, 3.9f, 0.0f}, {0.6f, 0.5f, 0.6f}, dark);
  LifePart(root, "RobotEye", PrimitiveType::Box, {0.0f, 3.95f, 0.31f}, {0.45f, 0.1f, 0.05f},
           LifeLamp("TrafficRobotEye", {0.2f, 0.9f, 1.0f, 1.0f}));
  for (float side : {-1.0f, 1.0f}) {
    LifePart(root, "RobotArm", PrimitiveType::Box, {side * 1.05f, 2.5f, 0.0f}, {0.45f, 1.8f, 0.5f}, dark);
    LifePart(root, "RobotLeg", PrimitiveType::Box, {side * 0.45f, 0.9f, 0.0f}, {0.55f, 1.8f, 0.6f}, dark);
    LifePart(root, "RobotWheel", PrimitiveType::Cylinder, {side * 1.3f, 2.9f, -0.3f}, {0.9f, 0.15f, 0.9f}, dark)
        .Owner()
        .GetTransform()
        .SetLocalRotation(Euler(0.0f, 0.0f, 90.0f));
  }
  RigidBody& rigid = root.AddComponent<RigidBody>();
  rigid.SetMass(400.0f);
  rigid.SetKinematic(true);
  rigid.SetUseGravity(false);
  CapsuleCollider& capsule = root.AddComponent<CapsuleCollider>(0.9f, 4.2f);
  capsule.SetCenter({0.0f, 2.1f, 0.0f});
  // The capsule, the agent, the range collider and the brawler AI are each switched off, and at
  // the end the root as well. Activating the root alone shows the robot but wakes none of the
  // four.
  capsule.SetEnabled(false);
  NavMeshAgent& agent = root.AddComponent<NavMeshAgent>();
  agent.speed = 4.0f;
  agent.angular_speed = 240.0f;
  // Less than the attack distance of 3.2, so the robot comes to a halt with its target already
  // within reach.
  agent.stopping_distance = 2.0f;
  agent.radius = 0.9f;
  agent.height = 4.2f;
  agent.SetEnabled(false);
  GameObject& range = KitChild(root, "EnemyRange", {0.0f, 2.0f, 0.0f});
  range.SetLayer(soldier::kSenseLayer);
  SphereCollider& sphere = range.AddComponent<SphereCollider>(3.5f);
  sphere.SetTrigger(true);
  sphere.SetEnabled(false);

  BrawlerAI& brawler = root.AddComponent<BrawlerAI>();
  brawler.starting_health = 600;
  brawler.attack_damage = 40;
  brawler.attack_distance = 3.2f;
  brawler.run_speed = 4.0f;
  brawler.SetBehaviour(NpcBehaviourType::Aggressive);
  brawler.SetConfidence(NpcConfidence::Brave);
  brawler.SetWanderType(NpcWanderType::Destination);
  brawler.SetWaitBeforeNextAttack(1.2f);
  brawler.attack_target = [](GameObject& /*target*/, int damage) {
    if (GameManager* gm = GameManager::Instance.Get()) gm->PlayerDamage(damage);
  };
  brawler.SetEnabled(false);
  CutMeshOnDeath& cut = root.AddComponent<CutMeshOnDeath>();
  cut.isSimpleEnemies = false;
  TrafficRobot& robot = root.AddComponent<TrafficRobot>();
  robot.EnemyRange = range.GetRef();
  root.SetActive(false);
}

std::vector<std::shared_ptr<const Template>> MakePedestrianTemplates() {
  std::vector<std::shared_ptr<const Template>> out;
  for (const PedestrianLook& look : PedestrianLooks()) {
    // The builder runs much later, when the template is instantiated, so it captures a pointer to
    // the element in the static list and not anything local to this function.
    const PedestrianLook* chosen = &look;
    out.push_back(std::make_shared<const Template>(
        Template{look.name, [chosen](GameObject& root) { BuildPedestrian(root, *chosen, false); }}));
  }
  // One kind in seven carries a gun and turns on the player when bumped.
  out.push_back(HostilePedestrianTemplate());
  return out;
}

std::vector<std::shared_ptr<const Template>> MakeCarTemplates() {
  std::vector<std::shared_ptr<const Template>> out;
  for (const CarKind& kind : CarKinds()) {
    const CarKind* chosen = &kind;
    out.push_back(std::make_shared<const Template>(
        Template{kind.name, [chosen](GameObject& root) { BuildCar(root, *chosen, false); }}));
  }
  return out;
}

}  // namespace

// Builds the list on the first call; later calls return the same templates, so they can be
// compared by pointer and the reference stays valid for the whole run.
const std::vector<std::shared_ptr<const Template>>& PedestrianTemplates() {
  static const auto templates = MakePedestrianTemplates();
  return templates;
}

// The look is static inside the builder, so it is made once, at the first spawn, and the builder
// needs to capture nothing.
std::shared_ptr<const Template> HostilePedestrianTemplate() {
  static const auto t = std::make_shared<const Template>(Template{"Pedestrian Hostile", [](GameObject& root) {
    static const PedestrianLook look{"Pedestrian Hostile", {0.12f, 0.12f, 0.12f, 1}, {0.2f, 0.22f, 0.35f, 1},
                                     {0.75f, 0.58f, 0.45f, 1}, {0.1f, 0.08f, 0.06f, 1}, false, 1.02f};
    BuildPedestrian(root, look, true);
  }});
  return t;
}

std::shared_ptr<const Template> GangBrawlerTemplate() {
  static const auto t = std::make_shared<const Template>(Template{"Gang Brawler", BuildGangBrawler});
  return t;
}

std::shared_ptr<const Template> StrollerTemplate() {
  static const auto t = std::make_shared<const Template>(Template{"Pedestrian Stroller", [](GameObject& root) {
    static const PedestrianLook look{"Pedestrian Stroller", {0.95f, 0.45f, 0.15f, 1}, {0.18f, 0.25f, 0.40f, 1},
                                     {0.70f, 0.52f, 0.40f, 1}, {0.25f, 0.15f, 0.08f, 1}, false, 1.0f};
    BuildStroller(root, look);
  }});
  return t;
}

const std::vector<std::shared_ptr<const Template>>& TrafficCarTemplates() {
  static const auto templates = MakeCarTemplates();
  return templates;
}

// Uses index 2 of CarKinds, so a kind inserted before the white car would change what stands
// parked in the streets.
std::shared_ptr<const Template> ParkedCarTemplate() {
  static const auto t = std::make_shared<const Template>(
      Template{"Parked Car", [](GameObject& root) { BuildCar(root, CarKinds()[2], true); }});
  return t;
}

// An instance comes out inactive, since the builder's last step deactivates the root; whoever
// spawns it has to activate it.
std::shared_ptr<const Template> TrafficRobotTemplate() {
  static const auto t = std::make_shared<const Template>(Template{"TrafficRobot", BuildTrafficRobot});
  return t;
}

}  // namespace mc
