// The enemy soldier's template, animation controller and effects, built from simple shapes.
#include "content/enemies/Soldier.h"

#include "content/common/ShapeKit.h"
#include <string>
#include <vector>

#include "city/EnemyAIPre.h"
#include "city/EnemyHealth.h"
#include "combat/ShowAimTarget.h"
#include "content/enemies/DeathDollPush.h"
#include "content/enemies/SoldierHitReaction.h"
#include "content/enemies/SoldierMotion.h"
#include "core/RagDollResetter.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/CullGroup.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Template.h"

namespace mc {

namespace {

using namespace soldier;

// Sizes in metres used for both the physics capsule and the navigation agent, so the space the
// crowd keeps around a soldier matches the body that bumps into walls. Change them here rather
// than in one of the two.
constexpr float kSoldierBodyRadius = 0.4f;
constexpr float kSoldierBodyHeight = 1.8f;
constexpr float kSoldierHitEffectSeconds = 0.3f;

// Materials are plain data, shared by every soldier of every engine.
const std::shared_ptr<Material>& SoldierUniformMaterial() {
  // The static is built on the first call and keeps its address for the rest of the program. The
  // death doll's table relies on that, because it stores pointers to what these functions return.
  static const auto m = KitPaint("SoldierUniform", {0.28f, 0.33f, 0.20f, 1.0f});
  return m;
}
const std::shared_ptr<Material>& SoldierSkinMaterial() {
  static const auto m = KitPaint("SoldierSkin", {0.80f, 0.62f, 0.48f, 1.0f});
  return m;
}
const std::shared_ptr<Material>& SoldierBootMaterial() {
  static const auto m = KitPaint("SoldierBoots", {0.12f, 0.11f, 0.10f, 1.0f});
  return m;
}
const std::shared_ptr<Material>& SoldierGunMaterial() {
  static const auto m = KitPaint("SoldierGun", {0.15f, 0.15f, 0.17f, 1.0f});
  return m;
}
const std::shared_ptr<Material>& SoldierFlashMaterial() {
  // The lambda finishes the glow and the blending before the static is set, so a caller can't get
  // the flash half configured.
  static const auto m = [] {
    auto flash = KitPaint("MuzzleFlash", {1.0f, 0.85f, 0.3f, 1.0f});
    flash->SetColor("_EmissionColor", {1.0f, 0.7f, 0.2f, 1.0f});
    flash->SetBlend(BlendMode::Additive);
    return flash;
  }();
  return m;
}

GameObject& SoldierChild(GameObject& parent, const char* name, const Vec3& position) {
  return KitChild(parent, name, position);
}

// A shape drawn at a size; returns its renderer.
MeshRenderer& SoldierPart(GameObject& parent, const char* name, PrimitiveType type, const Vec3& position,
                          const Vec3& size, const std::shared_ptr<Material>& material) {
  // The new shape must carry a MeshRenderer, since the result of GetComponent is dereferenced
  // without a check.
  return *KitShape(parent, name, type, position, size, material).GetComponent<MeshRenderer>();
}

// Takes the kit's burst settings and replaces how the particles end: they fade to transparent
// white. The returned system can still be adjusted through Settings(), which is how the hit spark
// gets its own ending.
ParticleSystem& SoldierBurst(GameObject& o, int count, float lifetime, float speed, float size, const Vec4& colour) {
  ParticleSettings s = KitBurstSettings(count, lifetime, speed, size, colour);
  s.end_size = 0.3f;
  s.end_color = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
  s.shape_radius = 0.1f;
  return KitParticles(o, s);
}

// Lets a braced list of keyframes be written directly as a curve argument.
AnimationCurve SoldierKeys(std::initializer_list<Keyframe> keys) { return AnimationCurve(keys); }

// Builds the four clips first, then the states that play them. The bone names must match the
// pivots made in BuildSoldierFigure, and the condition names must match the parameters added to
// the controller. Key times run from 0 to 1 whatever the clip's length, so the middle key of the
// 0.7 second run falls at 0.35 seconds.
std::shared_ptr<AnimatorController> BuildSoldierController() {
  const AnimationCurve none;
  auto idle = AnimationClip::Create("SoldierIdle", 2.0f, true);
  // First and last keys are equal so that the looping clip doesn't jump when it starts over. The
  // run's curves keep the same rule.
  idle->SetBoneRotation("Spine", SoldierKeys({{0.0f, 0.0f}, {0.5f, 2.0f}, {1.0f, 0.0f}}), none, none);
  idle->SetBoneRotation("LeftArm", none, none, AnimationCurve::Constant(-4.0f));
  idle->SetBoneRotation("RightArm", none, none, AnimationCurve::Constant(4.0f));

  auto run = AnimationClip::Create("SoldierRun", 0.7f, true);
  // The two curves mirror each other. Each leg shares its curve with the opposite arm, so when the
  // left leg is at 35 degrees the right arm is too, and the other pair is at -35.
  const AnimationCurve swing = SoldierKeys({{0.0f, 35.0f}, {0.5f, -35.0f}, {1.0f, 35.0f}});
  const AnimationCurve counter = SoldierKeys({{0.0f, -35.0f}, {0.5f, 35.0f}, {1.0f, -35.0f}});
  run->SetBoneRotation("LeftLeg", swing, none, none);
  run->SetBoneRotation("RightLeg", counter, none, none);
  run->SetBoneRotation("LeftArm", counter, none, none);
  run->SetBoneRotation("RightArm", swing, none, none);
  // A steady forward lean: positive angles bend the spine forward, negative ones throw it back as
  // in the flinch.
  run->SetBoneRotation("Spine", AnimationCurve::Constant(8.0f), none, none);

  // Both arms up along the gun; the spine kicks back a little at each shot.
  auto shooting = AnimationClip::Create("SoldierShooting", kShootingClipLength, true);
  shooting->SetBoneRotation("RightArm", AnimationCurve::Constant(-90.0f), none, none);
  shooting->SetBoneRotation("LeftArm", AnimationCurve::Constant(-82.0f), AnimationCurve::Constant(20.0f), none);
  // The keys must stay in time order, so kMuzzleOffTime has to be later than kMuzzleOnTime + 0.05.
  // The recoil begins with the muzzle flash and is over when the flash ends.
  shooting->SetBoneRotation(
      "Spine", SoldierKeys({{0.0f, 0.0f}, {kMuzzleOnTime, 0.0f}, {kMuzzleOnTime + 0.05f, -5.0f}, {kMuzzleOffTime, 0.0f}}),
      none, none);
  // The muzzle events pace the fire: one shot per pass of this clip.
  shooting->AddEvent(kMuzzleOnTime, &EnemyAIPre::ActivateGunMuzzle);
  shooting->AddEvent(kMuzzleOffTime, &EnemyAIPre::DeactivateGunMuzzle);

  // Struck: the body snaps back from the blow, arms thrown up, and recovers.
  auto flinch = AnimationClip::Create("SoldierFlinch", kFlinchLength, false);
  // The blow peaks a quarter of the way through and the other three quarters are recovery. Ending
  // at zero lets the blend into the next state start from an upright spine.
  flinch->SetBoneRotation("Spine", SoldierKeys({{0.0f, 0.0f}, {0.25f, -28.0f}, {1.0f, 0.0f}}), none,
                          SoldierKeys({{0.0f, 0.0f}, {0.25f, 8.0f}, {1.0f, 0.0f}}));
  flinch->SetBoneRotation("LeftArm", SoldierKeys({{0.0f, 0.0f}, {0.25f, -70.0f}, {1.0f, 0.0f}}), none,
                          AnimationCurve::Constant(-20.0f));
  flinch->SetBoneRotation("RightArm", SoldierKeys({{0.0f, 0.0f}, {0.25f, -60.0f}, {1.0f, 0.0f}}), none,
                          AnimationCurve::Constant(20.0f));

  auto controller = AnimatorController::Create("Soldier");
  controller->AddFloat("Speed").AddBool("Shooting").AddTrigger("Hit");
  // A gang's soldier turning on the robot gets this with "Shooting"; the bool alone carries the change.
  controller->AddTrigger("AggressiveMode");
  AnimatorControllerLayer& base = controller->AddLayer("Base");
  // A hit interrupts anything; the soldier takes up shooting again once the flinch is over.
  base.AddAnyStateTransition("Flinch").If("Hit").WithFixedDuration(0.05f);
  AnimatorState& idle_state = base.AddState("Idle", idle);
  idle_state.AddTransition("Shooting").If("Shooting").WithFixedDuration(0.1f);
  // The gap between 0.5 here and 0.3 on the way back stops flickering between the two states: at a
  // speed of 0.4 a standing soldier stays in Idle and a running one stays in Run.
  idle_state.AddTransition("Run").Greater("Speed", 0.5f).WithFixedDuration(0.15f);
  AnimatorState& run_state = base.AddState("Run", run);
  run_state.AddTransition("Shooting").If("Shooting").WithFixedDuration(0.1f);
  run_state.AddTransition("Idle").Less("Speed", 0.3f).WithFixedDuration(0.15f);
  // The way out leads to Idle alone. A soldier that stops shooting while moving passes through
  // Idle and goes on to Run from there, as its speed is above 0.5.
  base.AddState("Shooting", shooting).AddTransition("Idle").IfNot("Shooting").WithFixedDuration(0.15f);
  AnimatorState& flinch_state = base.AddState("Flinch", flinch);
  flinch_state.AddTransition("Shooting").If("Shooting").WithExitTime(0.95f).WithFixedDuration(0.1f);
  // Has no condition besides the exit time, so it takes the soldier who isn't shooting. Without it
  // such a soldier would stay in the finished flinch.
  flinch_state.AddTransition("Idle").WithExitTime(0.95f).WithFixedDuration(0.1f);
  return controller;
}

// The figure, with its pivots named as the animation's bones. Returns the renderers of the body.
std::vector<Ref<MeshRenderer>> BuildSoldierFigure(GameObject& root) {
  std::vector<Ref<MeshRenderer>> body;
  auto keep = [&body](MeshRenderer& r) { body.push_back(RefOf(r)); };

  // The hips and the spine are separate children of the root at the same height, so bending the
  // spine carries the torso, head and arms but leaves the legs standing. The boots touch the
  // ground at the root's height: 0.95 - 0.88 - 0.07 = 0.
  GameObject& hips = SoldierChild(root, "Hips", {0.0f, 0.95f, 0.0f});
  for (float side : {-1.0f, 1.0f}) {
    GameObject& leg = SoldierChild(hips, side < 0 ? "LeftLeg" : "RightLeg", {0.14f * side, 0.0f, 0.0f});
    // The box is 0.8 long and hangs 0.4 below its pivot, so its top sits at the joint and the leg
    // swings from the hip instead of turning about its middle. The sleeves are hung from the
    // shoulder the same way.
    keep(SoldierPart(leg, "Thigh", PrimitiveType::Box, {0.0f, -0.4f, 0.0f}, {0.18f, 0.8f, 0.2f}, SoldierUniformMaterial()));
    keep(SoldierPart(leg, "Boot", PrimitiveType::Box, {0.0f, -0.88f, 0.05f}, {0.2f, 0.14f, 0.3f}, SoldierBootMaterial()));
  }
  GameObject& spine = SoldierChild(root, "Spine", {0.0f, 0.95f, 0.0f});
  keep(SoldierPart(spine, "Torso", PrimitiveType::Box, {0.0f, 0.32f, 0.0f}, {0.5f, 0.62f, 0.28f}, SoldierUniformMaterial()));
  keep(SoldierPart(spine, "Head", PrimitiveType::Sphere, {0.0f, 0.82f, 0.0f}, Vec3(0.3f), SoldierSkinMaterial()));
  keep(SoldierPart(spine, "Helmet", PrimitiveType::Sphere, {0.0f, 0.9f, 0.0f}, {0.33f, 0.18f, 0.33f}, SoldierUniformMaterial()));
  for (float side : {-1.0f, 1.0f}) {
    GameObject& arm = SoldierChild(spine, side < 0 ? "LeftArm" : "RightArm", {0.33f * side, 0.58f, 0.0f});
    keep(SoldierPart(arm, "Sleeve", PrimitiveType::Box, {0.0f, -0.3f, 0.0f}, {0.14f, 0.6f, 0.16f}, SoldierUniformMaterial()));
  }
  return body;
}

// Parts that fall apart on death. Each rests at its slot's origin, where RagDollResetter puts it back.
GameObject& BuildSoldierDeathDoll(GameObject& root) {
  // The doll is a second body beside the animated figure, hidden until it is needed. Its offsets
  // are measured from the root, not from the bones, so they have to be kept near the living figure
  // by hand when that figure changes.
  GameObject& doll = SoldierChild(root, "DeathDoll", Vec3(0.0f));
  doll.AddComponent<DeathDollPush>();
  struct Piece {
    const char* name;
    PrimitiveType type;
    Vec3 at;
    Vec3 size;
    float mass;
    const std::shared_ptr<Material>* material;
  };
  // The masses add up to 63, close to the 70 of the living body. The legs end at 0.43 - 0.375 =
  // 0.055 above the ground, so the pieces don't start inside the floor.
  const Piece pieces[] = {
      {"DollPelvis", PrimitiveType::Box, {0.0f, 0.95f, 0.0f}, {0.45f, 0.22f, 0.25f}, 12.0f, &SoldierUniformMaterial()},
      {"DollTorso", PrimitiveType::Box, {0.0f, 1.33f, 0.0f}, {0.5f, 0.5f, 0.28f}, 20.0f, &SoldierUniformMaterial()},
      {"DollHead", PrimitiveType::Sphere, {0.0f, 1.77f, 0.0f}, Vec3(0.3f), 5.0f, &SoldierSkinMaterial()},
      {"DollLeftArm", PrimitiveType::Box, {-0.36f, 1.25f, 0.0f}, {0.14f, 0.6f, 0.16f}, 4.0f, &SoldierUniformMaterial()},
      {"DollRightArm", PrimitiveType::Box, {0.36f, 1.25f, 0.0f}, {0.14f, 0.6f, 0.16f}, 4.0f, &SoldierUniformMaterial()},
      {"DollLeftLeg", PrimitiveType::Box, {-0.12f, 0.43f, 0.0f}, {0.18f, 0.75f, 0.2f}, 9.0f, &SoldierUniformMaterial()},
      {"DollRightLeg", PrimitiveType::Box, {0.12f, 0.43f, 0.0f}, {0.18f, 0.75f, 0.2f}, 9.0f, &SoldierUniformMaterial()},
  };
  for (const Piece& piece : pieces) {
    // The slot holds the piece's offset and the piece itself sits at zero, so returning a piece to
    // its place needs no stored position.
    GameObject& slot = SoldierChild(doll, "DollSlot", piece.at);
    GameObject& part = SoldierChild(slot, piece.name, Vec3(0.0f));
    part.GetTransform().SetLocalScale(piece.size);
    part.AddComponent<MeshRenderer>(RenderSystem::PrimitiveMesh(root.GetEngine(), piece.type), *piece.material);
    part.AddComponent<RigidBody>().SetMass(piece.mass);
    // The colliders have unit size and the piece's scale brings them to the drawn size: the head's
    // radius is 0.5 * 0.3 = 0.15.
    if (piece.type == PrimitiveType::Sphere)
      part.AddComponent<SphereCollider>(0.5f);
    else
      part.AddComponent<BoxCollider>(Vec3(1.0f));
    part.AddComponent<RagDollResetter>();
  }
  doll.SetActive(false);
  return doll;
}

// Assembles a soldier on the given root. The order matters: layers are defined before use, the
// figure exists before the gun is hung on its arm, and the AI and health come last because they
// take references to the objects made above them.
void BuildSoldier(GameObject& root) {
  Engine& engine = root.GetEngine();
  RegisterSoldierTemplate(engine);
  root.SetTag("Enemy");
  root.SetLayer(kEnemyLayer);

  // The agent moves the body; physics only keeps it out of walls and lets the player shove it.
  RigidBody& rigid = root.AddComponent<RigidBody>();
  rigid.SetMass(70.0f);
  rigid.SetDrag(4.0f);
  // With gravity off and height and rotation frozen, a shove can slide the body across the ground
  // but can't lift, drop or tip it. The drag then slows the slide.
  rigid.SetUseGravity(false);
  rigid.SetConstraints(BodyConstraints::FreezeRotation | BodyConstraints::FreezePositionY);
  CapsuleCollider& capsule = root.AddComponent<CapsuleCollider>(kSoldierBodyRadius, kSoldierBodyHeight);
  // The root is at the feet, so the capsule is raised by half its height, to 0.9, to stand on the
  // ground.
  capsule.SetCenter({0.0f, kSoldierBodyHeight * 0.5f, 0.0f});
  NavMeshAgent& agent = root.AddComponent<NavMeshAgent>();
  agent.speed = kRunSpeed;
  agent.angular_speed = 360.0f;
  agent.stopping_distance = 1.5f;
  agent.radius = kSoldierBodyRadius;
  agent.height = kSoldierBodyHeight;
  // Shots leave from the body, not the arm: nothing reads the limbs' pose.
  root.AddComponent<Animator>(SoldierController()).SetCullingMode(AnimatorCullingMode::SkipPoseOffScreen);
  root.AddComponent<CullGroup>();  // cameras skip a soldier off screen as a whole
  root.AddComponent<SoldierMotion>();

  std::vector<Ref<MeshRenderer>> body = BuildSoldierFigure(root);
  // Depends on the pivot names given in BuildSoldierFigure. The result is used without a check, so
  // renaming a pivot there means changing this path as well.
  GameObject& right_arm = root.GetTransform().Find("Spine/RightArm")->Owner();
  // Held along the arm: it points down at rest and forward when the arm is raised to fire.
  GameObject& gun = SoldierChild(right_arm, "Gun", {0.0f, -0.66f, 0.06f});
  gun.GetTransform().SetLocalRotation(Euler(90.0f, 0.0f, 0.0f));
  SoldierPart(gun, "GunBody", PrimitiveType::Box, Vec3(0.0f), {0.08f, 0.14f, 0.55f}, SoldierGunMaterial());

  // Shots leave at shoulder height straight ahead of the body, which turns to face the player.
  GameObject& spawner = SoldierChild(root, "GunBulletSpawner", {0.2f, 1.5f, 0.9f});
  GameObject& muzzle = SoldierChild(spawner, "GunMuzzle", Vec3(0.0f));
  muzzle.GetTransform().SetLocalScale(Vec3(0.18f));
  muzzle.AddComponent<MeshRenderer>(RenderSystem::PrimitiveMesh(engine, PrimitiveType::Sphere), SoldierFlashMaterial());
  // Starts hidden. The shooting clip's two events call the AI's muzzle methods, and the AI
  // receives this object below.
  muzzle.SetActive(false);
  GameObject& tracer = SoldierChild(spawner, "TargetLine", Vec3(0.0f));
  LineRenderer& line = tracer.AddComponent<LineRenderer>();
  line.SetPositionCount(2);
  line.SetWidth(0.03f);
  line.SetColor({1.0f, 0.9f, 0.5f, 0.8f});
  tracer.SetActive(false);

  GameObject& range = SoldierChild(root, "EnemyRangeSphere", {0.0f, 1.0f, 0.0f});
  // A layer of its own keeps the large trigger apart from the body: by the rules in
  // RegisterSoldierTemplate it meets the player's layer and no other.
  range.SetLayer(kSenseLayer);
  range.AddComponent<SphereCollider>(kRangeRadius).SetTrigger(true);

  GameObject& doll = BuildSoldierDeathDoll(root);
  GameObject& death_effect = SoldierChild(root, "DeathEffect", {0.0f, 1.0f, 0.0f});
  SoldierBurst(death_effect, 40, 1.2f, 2.5f, 0.5f, {0.45f, 0.42f, 0.40f, 0.9f});
  death_effect.SetActive(false);

  EnemyAIPre& ai = root.AddComponent<EnemyAIPre>();
  ai.GunBulletSpawner = spawner.GetRef();
  ai.GunMuzzle = muzzle.GetRef();
  ai.GunHit = GunHitEffectTemplate();
  ai.TargetLine = RefOf(line);
  ai.ShootDamage = soldier::kShootDamage;
  ai.Gun = gun.GetRef();
  ai.layerMask = kShotMask;

  EnemyHealth& health = root.AddComponent<EnemyHealth>();
  root.AddComponent<AimTarget>();  // lock-on markers while it is out
  health.maxHealth = kMaxHealth;
  health.LifeValue = soldier::kLifeValue;
  health.DeathPoints = kDeathPoints;
  health.DeathDoll = doll.GetRef();
  health.DeathEffect = death_effect.GetRef();
  // Hands the list over, so body must not be read after this line. It holds the figure's parts but
  // not the gun or the doll.
  health.CharacterMeshes = std::move(body);
  health.EnemyArtificialIntelligence = RefOf(ai);
  health.EnemyRangeSphere = range.GetRef();
  health.enemyEffectParticles = SoldierHitEffectTemplate();
  root.AddComponent<SoldierHitReaction>().spark = SoldierHitSparkTemplate();
}

}  // namespace

// Names the two layers and sets which of them may touch. BuildSoldier calls it for every soldier,
// which is harmless because each call sets the same values. An engine without a physics world gets
// the names alone.
void RegisterSoldierTemplate(Engine& engine) {
  engine.Layers().Define(kEnemyLayer, "Enemy");
  engine.Layers().Define(kSenseLayer, "EnemySense");
  if (PhysicsWorld* physics = PhysicsWorld::Of(engine)) {
    // Goes through all 32 layers, the sense layer itself included, so range spheres ignore each
    // other as well as soldiers and scenery.
    for (int layer = 0; layer < 32; ++layer)
      if (layer != kPlayerLayer) physics->IgnoreLayerCollision(kSenseLayer, layer);
    // The crowd's avoidance keeps soldiers apart; body contacts between them would only cost time.
    physics->IgnoreLayerCollision(kEnemyLayer, kEnemyLayer);
  }
}

// Holds a name and the build function; no soldier is built by asking for it.
std::shared_ptr<const Template> SoldierTemplate() {
  static const auto t = std::make_shared<const Template>(Template{"Soldier", BuildSoldier});
  return t;
}

// Every caller gets the same controller, so a state or parameter changed on it changes for all
// soldiers that use it.
std::shared_ptr<AnimatorController> SoldierController() {
  static const auto controller = BuildSoldierController();
  return controller;
}

std::shared_ptr<const Template> GunHitEffectTemplate() {
  static const auto t = std::make_shared<const Template>(Template{"GunHit", [](GameObject& root) {
    SoldierBurst(root, 10, kSoldierHitEffectSeconds, 3.0f, 0.08f, {1.0f, 0.85f, 0.4f, 1.0f});
  }});
  return t;
}

std::shared_ptr<const Template> SoldierHitSparkTemplate() {
  static const auto t = std::make_shared<const Template>(Template{"SoldierHitSpark", [](GameObject& root) {
    // A hot white-yellow flash of fast, short-lived sparks, big enough to read next to the robot.
    ParticleSystem& p = SoldierBurst(root, 28, 0.3f, 7.0f, 0.35f, {1.0f, 0.95f, 0.55f, 1.0f});
    // Set after SoldierBurst because that function writes its own ending. These sparks cool to a
    // transparent orange and shrink instead of fading to white.
    p.Settings().end_color = Vec4(1.0f, 0.45f, 0.1f, 0.0f);
    p.Settings().end_size = 0.05f;
  }});
  return t;
}

std::shared_ptr<const Template> SoldierHitEffectTemplate() {
  static const auto t = std::make_shared<const Template>(Template{"SoldierHit", [](GameObject& root) {
    SoldierBurst(root, 14, 0.5f, 2.0f, 0.15f, {0.75f, 0.08f, 0.05f, 1.0f});
  }});
  return t;
}

}  // namespace mc
