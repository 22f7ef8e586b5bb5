// Boss: the figure, its animation controller, health bar, effects and pieces, its placement and "boss-show".
#include "content/enemies/Boss.h"
#include "content/common/ShapeKit.h"

#include <algorithm>
#include <string>

#include "city/BossEnemyEffects.h"
#include "city/BossEnemyHealth.h"
#include "city/ChangeNpcTarget.h"
#include "content/enemies/DeathDollPush.h"
#include "content/enemies/Soldier.h"
#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/packages/NpcBehaviour.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace mc {

namespace {

using namespace boss;

// Drives the figure from the package AI: the walk by the agent's speed, the AI's decision to attack starts
// the punch (whose clip lands the blow through BossEnemyEffects), and every few hits it roars.
class BossMotion : public Component {
 public:
  // Hooks this component into the AI on the same object: attacks go to Attack and damage events to
  // Hurt. Without an NpcBehaviour nothing is hooked, and OnUpdate still animates the walk.
  void OnStart() override {
    NpcBehaviour* ai = GetComponent<NpcBehaviour>();
    if (!ai) return;
    // Waiting one clip length lets a punch play out before the AI decides on the next.
    ai->SetWaitBeforeNextAttack(kPunchClipLength);
    ai->attack_target = [this](GameObject& target, int damage) { Attack(target, damage); };
    ai->DamageEvent.Add(this, &BossMotion::Hurt);
    // Remembers which AI was subscribed to, so that OnDestroy unsubscribes from that one, and
    // skips it if the AI has gone first.
    subscribed_ = RefOf(*ai);
  }
  void OnDestroy() override {
    if (NpcBehaviour* ai = subscribed_.Get()) ai->DamageEvent.Remove(this, &BossMotion::Hurt);
  }
  void OnUpdate() override {
    Animator* animator = GetComponent<Animator>();
    const NavMeshAgent* agent = GetComponent<NavMeshAgent>();
    if (!animator) return;
    // A missing or disabled agent counts as standing still, which brings the figure back to Idle.
    const float speed = agent && agent->Enabled() ? Length(agent->Velocity()) : 0.0f;
    animator->SetFloat("Speed", speed);
  }

 private:
  // Serves both halves of a punch. While no punch is landing, the call is just the AI's decision,
  // so it starts the clip and does no damage. While LandingPunch() is true it goes on to the reach
  // test and the damage. Without BossEnemyEffects the clip still plays but no blow lands.
  void Attack(GameObject& target, int damage) {
    const BossEnemyEffects* effects = GetComponent<BossEnemyEffects>();
    if (!effects || !effects->LandingPunch()) {
      if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger("Punch");
      return;
    }
    // The blow lands only on a player still within reach when the fist comes down.
    GameManager* gm = GameManager::Instance.Get();
    // Damage goes through the GameManager to the active player, so a blow at any other target ends
    // here.
    if (!gm || &target != gm->ActivePlayer.Get()) return;
    Vec3 d = target.GetTransform().Position() - GetTransform().Position();
    // Reach is measured on the ground; a difference in height does not shorten it.
    d.y = 0.0f;
    // The extra half of the attack distance is slack for a player who backs off during the
    // wind-up.
    if (Length(d) > kAttackDistance * 1.5f) return;
    gm->PlayerDamage(damage);
  }
  void Hurt() {
    // The count goes up before the test, so the first roar comes on hit number kHitsPerRage and
    // then on each multiple of it: with a value of 3, on hits 3, 6 and 9. The constant must not be
    // zero.
    if (++hits_ % kHitsPerRage != 0) return;
    if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger("Angry");
  }

  Ref<NpcBehaviour> subscribed_;
  int hits_ = 0;
};

// Shown by the angry roar; it glows a moment, then hides itself.
class BossRageGlow : public Component {
 public:
  static constexpr float kSeconds = 1.6f;
  // Drops a Hide still pending from an earlier showing before starting a new one, so each showing
  // gets its full time and is not cut short by the old timer.
  void OnEnable() override {
    CancelInvoke(&BossRageGlow::Hide);
    Invoke(&BossRageGlow::Hide, kSeconds);
  }

 private:
  // Switching the whole object off also means the next SetActive(true) runs OnEnable again and
  // restarts the timer.
  void Hide() { Owner().SetActive(false); }
};

std::shared_ptr<Material> BossPaint(const char* name, const Vec4& colour, bool glow = false) {
  return KitPaint(name, colour, glow ? KitGlow::Additive : KitGlow::None);
}
// The paint is made on the first call and shared by every shape that asks for it. It is returned
// by reference to a static, so its address stays valid; BuildBossPieces stores that address in its
// table.
const std::shared_ptr<Material>& BossArmour() {
  static const auto m = BossPaint("BossArmour", {0.35f, 0.12f, 0.42f, 1.0f});
  return m;
}
const std::shared_ptr<Material>& BossSkin() {
  static const auto m = BossPaint("BossSkin", {0.45f, 0.55f, 0.35f, 1.0f});
  return m;
}
const std::shared_ptr<Material>& BossTrim() {
  static const auto m = BossPaint("BossTrim", {0.85f, 0.7f, 0.2f, 1.0f});
  return m;
}
const std::shared_ptr<Material>& BossEyes() {
  static const auto m = BossPaint("BossEyes", {1.0f, 0.15f, 0.05f, 1.0f}, true);
  return m;
}

// Starts from the one-shot burst settings and, for a looping effect, trades the burst for a steady
// flow.
ParticleSystem& BossParticles(GameObject& o, bool looping, int count, float lifetime, float speed, float size,
                              const Vec4& colour) {
  ParticleSettings s = KitBurstSettings(count, lifetime, speed, size, colour);
  s.end_size = size * 0.2f;
  s.shape_radius = 0.6f;
  if (looping) {
    s.looping = true;
    // Emitting count per lifetime keeps about count particles alive, which fits the cap
    // KitBurstSettings set: 40 over 0.8 s is 50 a second, with about 40 alive.
    s.rate_over_time = static_cast<float>(count) / lifetime;
    s.bursts.clear();
  }
  return KitParticles(o, s);
}

// The key lists below all end on the value they start with, so loops join without a jump and
// one-shot clips finish in the rest pose.
AnimationCurve BossKeys(std::initializer_list<Keyframe> keys) { return AnimationCurve(keys); }

// Builds the four clips and the state machine over them. Clips find their bones by name, so
// "Spine", "LeftArm", "RightArm", "LeftLeg" and "RightLeg" must match the objects BuildBossFigure
// creates; a renamed joint would no longer be moved.
std::shared_ptr<AnimatorController> BuildBossController() {
  const AnimationCurve none;
  auto idle = AnimationClip::Create("BossIdle", 2.4f, true);
  idle->SetBoneRotation("Spine", BossKeys({{0.0f, 0.0f}, {0.5f, 4.0f}, {1.0f, 0.0f}}), none, none);
  // Opposite signs on the two sides tilt both arms outwards, clear of the torso; the walk keeps
  // the same tilt.
  idle->SetBoneRotation("LeftArm", none, none, AnimationCurve::Constant(-12.0f));
  idle->SetBoneRotation("RightArm", none, none, AnimationCurve::Constant(12.0f));

  auto walk = AnimationClip::Create("BossWalk", 1.3f, true);
  // Two mirrored curves shared crosswise: the left leg moves with the right arm and the right leg
  // with the left arm, as in a natural stride.
  const AnimationCurve swing = BossKeys({{0.0f, 25.0f}, {0.5f, -25.0f}, {1.0f, 25.0f}});
  const AnimationCurve counter = BossKeys({{0.0f, -25.0f}, {0.5f, 25.0f}, {1.0f, -25.0f}});
  walk->SetBoneRotation("LeftLeg", swing, none, none);
  walk->SetBoneRotation("RightLeg", counter, none, none);
  walk->SetBoneRotation("LeftArm", counter, none, AnimationCurve::Constant(-12.0f));
  walk->SetBoneRotation("RightArm", swing, none, AnimationCurve::Constant(12.0f));

  // The right fist winds up behind, then comes down in front at the blow.
  auto punch = AnimationClip::Create("BossPunch", kPunchClipLength, false);
  // kPunchImpact has to lie between 0.3 and 0.75 to keep these keys in order.
  punch->SetBoneRotation("RightArm",
                         BossKeys({{0.0f, 0.0f}, {0.3f, 60.0f}, {kPunchImpact, -110.0f}, {0.75f, -90.0f}, {1.0f, 0.0f}}),
                         none, none);
  punch->SetBoneRotation("Spine", BossKeys({{0.0f, 0.0f}, {0.3f, -8.0f}, {kPunchImpact, 18.0f}, {1.0f, 0.0f}}), none,
                         none);
  // The event uses the same constant as the lowest arm key, so the effect and the blow stay with
  // the fist when the constant changes.
  punch->AddEvent(kPunchImpact, &BossEnemyEffects::ShowPunchEffect);

  // Arms thrown up, head back: the roar.
  auto angry = AnimationClip::Create("BossAngry", kAngryClipLength, false);
  // The arms reach the top at the shout and stay there until 0.8, so kAngryShout must come before
  // 0.8.
  const AnimationCurve raise = BossKeys({{0.0f, 0.0f}, {kAngryShout, -150.0f}, {0.8f, -150.0f}, {1.0f, 0.0f}});
  angry->SetBoneRotation("LeftArm", raise, none, AnimationCurve::Constant(-30.0f));
  angry->SetBoneRotation("RightArm", raise, none, AnimationCurve::Constant(30.0f));
  angry->SetBoneRotation("Spine", BossKeys({{0.0f, 0.0f}, {kAngryShout, -14.0f}, {0.8f, -14.0f}, {1.0f, 0.0f}}), none,
                         none);
  angry->AddEvent(kAngryShout, &BossEnemyEffects::ShowAngryEffect);

  auto controller = AnimatorController::Create("Boss");
  // BossMotion sets these parameters by the same strings, so a rename has to be made in both
  // places.
  controller->AddFloat("Speed").AddTrigger("Punch").AddTrigger("Angry");
  AnimatorControllerLayer& base = controller->AddLayer("Base");
  // Punch and Angry can begin from any state, so neither Idle nor Walk needs its own transition to
  // them. Targets are given by name, which lets these lines come before the states are added.
  base.AddAnyStateTransition("Punch").If("Punch").WithFixedDuration(0.08f);
  base.AddAnyStateTransition("Angry").If("Angry").WithFixedDuration(0.1f);
  AnimatorState& idle_state = base.AddState("Idle", idle);
  // Walking starts above 0.4 and stops below 0.2. In the gap the current state holds, so a speed
  // wavering around 0.3 does not make the figure flicker between the two.
  idle_state.AddTransition("Walk").Greater("Speed", 0.4f).WithFixedDuration(0.2f);
  AnimatorState& walk_state = base.AddState("Walk", walk);
  walk_state.AddTransition("Idle").Less("Speed", 0.2f).WithFixedDuration(0.2f);
  // Both one-shot states leave for Idle near their end, even when the boss is moving; Idle's own
  // speed test then takes it on to Walk.
  base.AddState("Punch", punch).AddTransition("Idle").WithExitTime(0.95f).WithFixedDuration(0.1f);
  base.AddState("Angry", angry).AddTransition("Idle").WithExitTime(0.95f).WithFixedDuration(0.1f);
  return controller;
}

// Builds the body from unscaled joints with scaled shapes hung under them, so that turning a joint
// swings the limb from its top end. The root is at ground level: the hips are at 2.9, the foot's
// centre is 2.7 lower and its half height is 0.2, which puts the sole at 0.
void BuildBossFigure(GameObject& root) {
  GameObject& hips = KitChild(root, "Hips", {0.0f, 2.9f, 0.0f});
  for (float side : {-1.0f, 1.0f}) {
    GameObject& leg = KitChild(hips, side < 0 ? "LeftLeg" : "RightLeg", {0.55f * side, 0.0f, 0.0f});
    KitShape(leg, "Thigh", PrimitiveType::Box, {0.0f, -1.2f, 0.0f}, {0.75f, 2.4f, 0.8f}, BossArmour());
    KitShape(leg, "Foot", PrimitiveType::Box, {0.0f, -2.7f, 0.2f}, {0.85f, 0.4f, 1.2f}, BossTrim());
  }
  // The spine is a sibling of the hips, not their child, so leaning it carries the head and arms
  // along but leaves the legs standing.
  GameObject& spine = KitChild(root, "Spine", {0.0f, 2.9f, 0.0f});
  KitShape(spine, "Torso", PrimitiveType::Box, {0.0f, 1.05f, 0.0f}, {2.2f, 2.1f, 1.2f}, BossArmour());
  KitShape(spine, "Belt", PrimitiveType::Box, {0.0f, 0.05f, 0.0f}, {2.0f, 0.3f, 1.15f}, BossTrim());
  KitShape(spine, "Head", PrimitiveType::Sphere, {0.0f, 2.75f, 0.0f}, {1.1f, 1.2f, 1.1f}, BossSkin());
  for (float side : {-1.0f, 1.0f}) {
    KitShape(spine, side < 0 ? "LeftEye" : "RightEye", PrimitiveType::Sphere, {0.22f * side, 2.85f, 0.48f},
              Vec3(0.2f), BossEyes());
    KitShape(spine, side < 0 ? "LeftHorn" : "RightHorn", PrimitiveType::Cylinder, {0.45f * side, 3.35f, 0.0f},
              {0.15f, 0.35f, 0.15f}, BossTrim());
    KitShape(spine, side < 0 ? "LeftShoulder" : "RightShoulder", PrimitiveType::Sphere, {1.35f * side, 1.95f, 0.0f},
              Vec3(0.9f), BossTrim());
    // The joint is at shoulder height and the sleeve, 2.0 long, is centred 1.0 below it, so the
    // arm's top end stays at the shoulder as it turns.
    GameObject& arm = KitChild(spine, side < 0 ? "LeftArm" : "RightArm", {1.4f * side, 1.9f, 0.0f});
    KitShape(arm, "Sleeve", PrimitiveType::Box, {0.0f, -1.0f, 0.0f}, {0.6f, 2.0f, 0.65f}, BossArmour());
    KitShape(arm, "Fist", PrimitiveType::Sphere, {0.0f, -2.2f, 0.0f}, Vec3(0.8f), BossSkin());
  }
}

// The broken-apart boss: loose blocks at the figure's places that tumble away from the player.
GameObject& BuildBossPieces(GameObject& root) {
  GameObject& pieces = KitChild(root, "BossPieces", Vec3(0.0f));
  pieces.AddComponent<DeathDollPush>().speed = 3.0f;
  struct BossPiece {
    const char* name;
    PrimitiveType type;
    Vec3 at;
    Vec3 size;
    const std::shared_ptr<Material>* material;
  };
  // Positions are relative to the root, so each is the sum of the figure's joint offsets: the head
  // is 2.9 + 2.75 = 5.65, an arm 2.9 + 1.9 - 1.0 = 3.8, a leg 2.9 - 1.2 = 1.7. Sizes repeat the
  // figure's too, so a change to the figure has to be carried over here.
  const BossPiece parts[] = {
      {"PieceTorso", PrimitiveType::Box, {0.0f, 3.95f, 0.0f}, {2.2f, 2.1f, 1.2f}, &BossArmour()},
      {"PieceHead", PrimitiveType::Sphere, {0.0f, 5.65f, 0.0f}, {1.1f, 1.2f, 1.1f}, &BossSkin()},
      {"PieceLeftArm", PrimitiveType::Box, {-1.4f, 3.8f, 0.0f}, {0.6f, 2.0f, 0.65f}, &BossArmour()},
      {"PieceRightArm", PrimitiveType::Box, {1.4f, 3.8f, 0.0f}, {0.6f, 2.0f, 0.65f}, &BossArmour()},
      {"PieceLeftLeg", PrimitiveType::Box, {-0.55f, 1.7f, 0.0f}, {0.75f, 2.4f, 0.8f}, &BossArmour()},
      {"PieceRightLeg", PrimitiveType::Box, {0.55f, 1.7f, 0.0f}, {0.75f, 2.4f, 0.8f}, &BossArmour()},
      {"PieceBelt", PrimitiveType::Box, {0.0f, 2.95f, 0.0f}, {2.0f, 0.3f, 1.15f}, &BossTrim()},
  };
  for (const BossPiece& part : parts) {
    GameObject& o = KitShape(pieces, part.name, part.type, part.at, part.size, *part.material);
    o.AddComponent<RigidBody>().SetMass(80.0f);
    // The colliders have the primitives' own unit size, and the object's scale stretches them to
    // the piece.
    if (part.type == PrimitiveType::Sphere)
      o.AddComponent<SphereCollider>(0.5f);
    else
      o.AddComponent<BoxCollider>(Vec3(1.0f));
  }
  // Kept inactive so the blocks neither show nor fall while the boss is still standing.
  pieces.SetActive(false);
  return pieces;
}

// A bar at the top of the screen while the boss is out.
Image& BuildBossHealthBar(GameObject& root) {
  // Hanging the canvas under the boss is what ties the bar to it: while the root is inactive, the
  // bar is hidden as well.
  GameObject& canvas = KitChild(root, "BossHealthCanvas", Vec3(0.0f));
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>().SetSortOrder(5);
  GameObject& frame = KitChild(canvas, "BossHealthFrame", Vec3(0.0f));
  RectTransform& frame_rect = frame.AddComponent<RectTransform>();
  // Anchors and pivot are both the middle of the top edge, so the bar stays centred at any screen
  // width and the negative offset moves it down.
  frame_rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  frame_rect.SetPivot({0.5f, 1.0f});
  frame_rect.SetAnchoredPosition({0.0f, -165.0f});  // below the top row of buttons
  frame_rect.SetSizeDelta({440.0f, 30.0f});
  frame.AddComponent<Image>().SetColor({0.05f, 0.05f, 0.08f, 0.8f});
  GameObject& fill = KitChild(frame, "BossHealthFill", Vec3(0.0f));
  RectTransform& fill_rect = fill.AddComponent<RectTransform>();
  fill_rect.Stretch();
  Image& bar = fill.AddComponent<Image>();
  bar.SetColor({0.85f, 0.12f, 0.1f, 1.0f});
  // A filled image shows just a part of itself, so the bar can shrink through its fill amount
  // while the rect keeps the frame's size. This image is returned because BuildBoss hands it to
  // the health component.
  bar.SetType(Image::Type::Filled);
  bar.SetFillMethod(Image::FillMethod::Horizontal);
  bar.SetFillAmount(1.0f);
  GameObject& label = KitChild(frame, "BossHealthLabel", Vec3(0.0f));
  label.AddComponent<RectTransform>().Stretch();
  Text& text = label.AddComponent<Text>();
  text.SetText("BOSS");
  text.SetFontSize(22.0f);
  text.SetAlignment(TextAnchor::MiddleCenter);
  text.SetBold(true);
  text.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  return bar;
}

// The template is a recipe: its function fills a given root object with the effect. It is made
// once and shared by every boss built.
std::shared_ptr<const Template> BossPunchTemplate() {
  static const auto t = std::make_shared<const Template>(Template{"BossPunch", [](GameObject& root) {
    BossParticles(root, false, 30, 0.6f, 6.0f, 0.9f, {1.0f, 0.75f, 0.3f, 1.0f});
  }});
  return t;
}

std::shared_ptr<const Template> BossBloodTemplate() {
  static const auto t = std::make_shared<const Template>(Template{"BossBlood", [](GameObject& root) {
    BossParticles(root, false, 14, 0.5f, 2.5f, 0.3f, {0.3f, 0.6f, 0.15f, 1.0f});
  }});
  return t;
}

// "boss-show": the boss stands 15 m in front of the player and fights.
class BossShowCommand : public Component {
 public:
  // AddBoss fills this in after adding the component, so the command looks it up when it runs, not
  // when it is registered.
  Ref<GameObject> boss;

  void OnCreate() override {
    // The handler captures this component, so the registration is also given its Life().
    GetEngine().Commands().Register(
        "boss-show",
        [this](const std::vector<std::string>& args, std::string& error) {
          if (!args.empty()) {
            error = "takes no arguments";
            return false;
          }
          return Show(error);
        },
        Life());
  }

 private:
  // Places the boss first, then activates it, enables its parts and gives it the player as target.
  // It always uses the one figure from AddBoss, so running the command again moves that boss and
  // does not build a second one.
  bool Show(std::string& error) {
    GameObject* figure = boss.Get();
    GameManager* gm = GameManager::Instance.Get();
    GameObject* player = gm ? gm->ActivePlayer.Get() : nullptr;
    if (!figure || !player) {
      error = figure ? "no player" : "no boss in this scene";
      return false;
    }
    const Transform& p = player->GetTransform();
    Vec3 ahead = p.Forward();
    ahead.y = 0.0f;
    // A player looking straight up or down leaves almost no flat direction, and normalizing that
    // would give a useless vector, so +Z is used instead.
    ahead = SqrLength(ahead) > 1e-6f ? Normalized(ahead) : Vec3(0.0f, 0.0f, 1.0f);
    Vec3 at = p.Position() + ahead * kShowDistance;
    // Moves the spot onto the walkable mesh if there is some within 10 units; otherwise the plain
    // point ahead is kept.
    if (NavMeshSystem* nav = GetEngine().GetSystem<NavMeshSystem>())
      if (auto on_mesh = nav->SamplePosition(at, 10.0f)) at = on_mesh->position;
    // The boss looks back along the player's view, so the two face each other.
    figure->GetTransform().SetPositionAndRotation(at, LookRotation(-ahead));
    figure->SetActive(true);
    // What the quest enables, where present.
    if (NavMeshAgent* agent = figure->GetComponent<NavMeshAgent>()) {
      agent->SetEnabled(true);
      // The agent keeps its own idea of where it stands, so it is given the same point as the
      // transform.
      agent->Warp(at);
    }
    if (NpcBehaviour* ai = figure->GetComponent<NpcBehaviour>()) ai->SetEnabled(true);
    if (ChangeNpcTarget* retarget = figure->GetComponent<ChangeNpcTarget>()) retarget->SetEnabled(true);
    if (BossEnemyEffects* effects = figure->GetComponent<BossEnemyEffects>()) effects->SetEnabled(true);
    if (BossEnemyHealth* health = figure->GetComponent<BossEnemyHealth>()) health->SetEnabled(true);
    // The target is set last, once the AI and the parts around it are enabled.
    if (NpcBehaviour* ai = figure->GetComponent<NpcBehaviour>()) ai->SetTarget(player);
    return true;
  }
};

}  // namespace

// All bosses share one controller, built on the first call; changing it at run time would change
// it for each of them.
std::shared_ptr<AnimatorController> BossController() {
  static const auto controller = BuildBossController();
  return controller;
}

// Builds a complete boss standing at `at` and returns it inactive, so the caller decides when it
// appears. The order matters: the root gets its layer before any KitChild call copies it, and the
// AI exists before the components that hold a reference to it.
GameObject& BuildBoss(Scene& scene, const Vec3& at, const Vec3& facing) {
  Engine& engine = scene.GetEngine();
  RegisterSoldierTemplate(engine);  // the "Enemy" layer
  GameObject& root = scene.CreateObject("BossEnemy");
  root.SetTag("BossEnemy");
  root.SetLayer(soldier::kEnemyLayer);
  // Only the heading is used, so the boss stays upright when the two points differ in height. With
  // no flat direction left it keeps the default rotation.
  Vec3 flat(facing.x, 0.0f, facing.z);
  root.GetTransform().SetPositionAndRotation(
      at, SqrLength(flat) > 1e-6f ? LookRotation(Normalized(flat)) : kIdentity);

  BuildBossFigure(root);
  // The agent moves the body; physics keeps the player out of it.
  RigidBody& body = root.AddComponent<RigidBody>();
  body.SetKinematic(true);
  body.SetUseGravity(false);
  // The root is at the feet, so the capsule is raised by half its height. Its radius matches the
  // agent's below, which keeps path finding and collisions in agreement on how wide the boss is.
  root.AddComponent<CapsuleCollider>(1.3f, kHeight).SetCenter({0.0f, kHeight * 0.5f, 0.0f});
  // A second volume of the boss: a blow reaching both in one step must still beat it once.
  GameObject& head = KitChild(root, "BossHeadVolume", {0.0f, 5.65f, 0.0f});
  head.SetTag("BossEnemy");
  head.AddComponent<SphereCollider>(0.8f);

  NavMeshAgent& agent = root.AddComponent<NavMeshAgent>();
  agent.speed = 3.0f;
  agent.angular_speed = 120.0f;
  agent.radius = 1.3f;
  agent.height = kHeight;
  root.AddComponent<Animator>(BossController());
  NpcBehaviour& ai = root.AddComponent<NpcBehaviour>();
  ai.starting_health = kStartingHealth;
  ai.attack_damage = kPunchDamage;
  ai.attack_distance = kAttackDistance;
  // Both speeds are above the controller's 0.4 threshold, so walking and running play the same
  // walk clip.
  ai.walk_speed = 2.0f;
  ai.run_speed = 3.2f;
  ai.roam_radius = 8.0f;
  root.AddComponent<ChangeNpcTarget>().AI = RefOf(ai);

  GameObject& rage = KitChild(root, "BossAngryEffect", {0.0f, 5.4f, 0.0f});
  BossParticles(rage, true, 40, 0.8f, 2.0f, 1.2f, {1.0f, 0.2f, 0.05f, 0.9f});
  rage.AddComponent<BossRageGlow>();
  // Hidden until the roar; from then on BossRageGlow hides it again after each showing.
  rage.SetActive(false);
  BossEnemyEffects& effects = root.AddComponent<BossEnemyEffects>();
  // The angry effect is one object of this boss that is shown again and again, while the punch
  // effect is a template to make objects from.
  effects.AngryEffect = rage.GetRef();
  effects.PunchEffect = BossPunchTemplate();

  BossEnemyHealth& health = root.AddComponent<BossEnemyHealth>();
  health.behaviourAI = RefOf(ai);
  health.meshToCut = BuildBossPieces(root).GetRef();
  health.healthFill = RefOf(BuildBossHealthBar(root));
  health.BulletDamage = kBulletDamage;
  health.RopeDamage = kRopeDamage;
  health.FireballDamage = kFireballDamage;
  health.BloodParticle = BossBloodTemplate();
  // Added after the AI, the animator and the effects, all of which it looks up on this same
  // object.
  root.AddComponent<BossMotion>();
  root.SetActive(false);
  return root;
}

// Picks a square for the boss, builds the arena with its location points there, and leaves the
// boss hidden in the middle, turned towards the player's start.
void AddBoss(Scene& scene, GameManager& /*gm*/, const Vec3& player_spawn, const std::vector<Vec3>& squares) {
  // The square nearest the start that is not the start's own: close enough to find, far enough to be a trip.
  constexpr float kOwnSquare = 40.0f;
  // Used when no square qualifies, for example when the list is empty.
  Vec3 square = player_spawn + Vec3(60.0f, 0.0f, 60.0f);
  // A negative distance means nothing has been chosen yet, so the first square far enough away is
  // taken whatever its distance.
  float best = -1.0f;
  for (const Vec3& s : squares) {
    const float d = Distance(Vec3(s.x, 0.0f, s.z), Vec3(player_spawn.x, 0.0f, player_spawn.z));
    // With squares at 25, 90 and 70, the first is skipped as the start's own, 90 is taken, then 70
    // replaces it. On a tie the earlier one stays.
    if (d < kOwnSquare || (best >= 0.0f && d >= best)) continue;
    best = d;
    square = s;
  }
  GameObject& arena = scene.CreateObject("BossArena");
  arena.GetTransform().SetPosition(square);
  GameObject& locations = scene.CreateObject("BossEnemyLocations", &arena.GetTransform());
  // The centre and three points around it, 9 or 10 units out: {8, 0, 6} is exactly 10 away.
  const Vec3 around[] = {{0.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 6.0f}, {-8.0f, 0.0f, 6.0f}, {0.0f, 0.0f, -9.0f}};
  int index = 0;
  for (const Vec3& offset : around) {
    GameObject& point = scene.CreateObject("BossEnemyLocation" + std::to_string(index++), &locations.GetTransform());
    point.GetTransform().SetPosition(square + offset);
  }
  GameObject& figure = BuildBoss(scene, square, player_spawn - square);
  // The command lives on the arena, which stays active, because the boss itself is inactive until
  // the command shows it.
  arena.AddComponent<BossShowCommand>().boss = figure.GetRef();
}

}  // namespace mc
