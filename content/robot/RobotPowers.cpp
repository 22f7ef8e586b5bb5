// The player robot's powers: abilities, effects, animation states, the tornado body and the HUD buttons.
#include "content/robot/RobotPowers.h"
#include "content/common/ShapeKit.h"

#include <memory>
#include <string>
#include <vector>

#include "character/CustomActionCallBack.h"
#include "character/RobotController.h"
#include "combat/Hitbox.h"
#include "combat/PowerAbilities.h"
#include "combat/PowerCallBacks.h"
#include "combat/TornadoAbility.h"
#include "content/Sounds.h"
#include "content/robot/RobotAnimator.h"
#include "content/robot/RobotFigure.h"
#include "content/robot/RobotPoses.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/HumanBone.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/TouchButton.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace mc {

namespace {

using namespace robot_powers;
using robot_pose::Keys;
using robot_pose::Rotate;
using robot_pose::Raise;
using PowersClip = std::shared_ptr<AnimationClip>;
using PB = HumanBone;

// Raise takes the absolute height in the parent, so hip keys are written as this rest height plus
// or minus an offset. A bare offset would drop the hips to the floor.
constexpr float kPowersHip = RobotProportions::kHipHeight;

// ---------------------------------------------------------------------------------------------------------
// Clips.

PowersClip HulkSmashClip() {
  // A leap and a two-fisted blow. Key times are fractions of 1.6 seconds: the top comes at 0.48
  // seconds, the impact at 0.8, and the crouch holds until 1.28. The hip, arm and spine tracks
  // share these keys and must move together.
  PowersClip c = AnimationClip::Create("RobotHulkSmash", 1.6f, false);
  Raise(*c, PB::Hips, Keys({{0.0f, kPowersHip}, {0.3f, kPowersHip + 0.3f}, {0.5f, kPowersHip - 0.6f}, {0.8f, kPowersHip - 0.55f}, {1.0f, kPowersHip}}));
  for (PB arm : {PB::LeftUpperArm, PB::RightUpperArm})
    Rotate(*c, arm, Keys({{0.0f, 0.0f}, {0.3f, -175.0f}, {0.5f, -70.0f}, {0.8f, -65.0f}, {1.0f, 0.0f}}));
  // The thighs come forward and the knees fold at the same key where the hips drop by 0.6; without
  // this the feet would sink into the ground.
  for (PB leg : {PB::LeftUpperLeg, PB::RightUpperLeg})
    Rotate(*c, leg, Keys({{0.0f, 0.0f}, {0.5f, -60.0f}, {0.8f, -55.0f}, {1.0f, 0.0f}}));
  for (PB knee : {PB::LeftLowerLeg, PB::RightLowerLeg})
    Rotate(*c, knee, Keys({{0.0f, 0.0f}, {0.5f, 100.0f}, {0.8f, 95.0f}, {1.0f, 0.0f}}));
  // Leans back 15 degrees in the leap, then 40 forward into the blow.
  Rotate(*c, PB::Spine, Keys({{0.0f, 0.0f}, {0.3f, -15.0f}, {0.5f, 40.0f}, {0.8f, 35.0f}, {1.0f, 0.0f}}));
  return c;
}

PowersClip RunSmashClip() {
  PowersClip c = AnimationClip::Create("RobotRunSmash", 1.4f, false);
  // Carries the robot forward during the attack. At 6 units a second the full 1.4 seconds would
  // cover 8.4 units, so changing the clip's length also changes its reach.
  c->SetRootVelocity({0.0f, 0.0f, 6.0f});
  Rotate(*c, PB::Spine, Keys({{0.0f, 0.0f}, {0.3f, 35.0f}, {0.6f, 30.0f}, {1.0f, 0.0f}}));
  Rotate(*c, PB::RightUpperArm, Keys({{0.0f, 0.0f}, {0.35f, -120.0f}, {0.5f, -30.0f}, {1.0f, 0.0f}}));
  Rotate(*c, PB::LeftUpperArm, Keys({{0.0f, 0.0f}, {0.35f, -110.0f}, {0.5f, -25.0f}, {1.0f, 0.0f}}));
  // The thighs swing between -40 and 30 degrees. The half-cycle phase on the right leg sets them
  // opposite: a quarter of the way in, the left is at 30, behind, and the right at -40, in front.
  Rotate(*c, PB::LeftUpperLeg, robot_pose::Swing(35.0f, 0.0f, -5.0f));
  Rotate(*c, PB::RightUpperLeg, robot_pose::Swing(35.0f, 0.5f, -5.0f));
  return c;
}

PowersClip SharkClip() {
  PowersClip c = AnimationClip::Create("RobotShark", 1.5f, false);
  // Both arms open like jaws and snap shut.
  Rotate(*c, PB::RightUpperArm, Keys({{0.0f, 0.0f}, {0.3f, -150.0f}, {0.5f, -80.0f}, {1.0f, 0.0f}}));
  // This arm opens low at -30 while the right opens high at -150. Both reach -80 at the halfway
  // key, 0.75 seconds in, which closes the jaws.
  Rotate(*c, PB::LeftUpperArm, Keys({{0.0f, 0.0f}, {0.3f, -30.0f}, {0.5f, -80.0f}, {1.0f, 0.0f}}));
  Raise(*c, PB::Hips, Keys({{0.0f, kPowersHip}, {0.45f, kPowersHip - 0.4f}, {1.0f, kPowersHip}}));
  Rotate(*c, PB::Spine, Keys({{0.0f, 0.0f}, {0.45f, 30.0f}, {1.0f, 0.0f}}));
  return c;
}

PowersClip ThunderClip() {
  PowersClip c = AnimationClip::Create("RobotThunder", 1.8f, false);
  // Fists to the sky, then down to call the lightning.
  for (PB arm : {PB::LeftUpperArm, PB::RightUpperArm})
    Rotate(*c, arm, Keys({{0.0f, 0.0f}, {0.2f, -170.0f}, {0.6f, -170.0f}, {0.8f, -40.0f}, {1.0f, 0.0f}}));
  Rotate(*c, PB::Spine, Keys({{0.0f, 0.0f}, {0.2f, -18.0f}, {0.6f, -18.0f}, {0.8f, 20.0f}, {1.0f, 0.0f}}));
  // There is no hip key at 0.6, so the body is already sinking while the arms are still held up,
  // and it is lowest as the fists come down at 0.8.
  Raise(*c, PB::Hips, Keys({{0.0f, kPowersHip}, {0.2f, kPowersHip + 0.2f}, {0.8f, kPowersHip - 0.3f}, {1.0f, kPowersHip}}));
  return c;
}

PowersClip TornadoClip() {
  PowersClip c = AnimationClip::Create("RobotTornado", 1.6f, false);
  // Two whole turns with the arms straight out.
  Rotate(*c, PB::Hips, {}, Keys({{0.0f, 0.0f}, {0.5f, 360.0f}, {0.9f, 720.0f}, {1.0f, 720.0f}}));
  // The arms need opposite signs to spread, because a negative Z lifts a left limb outward and a
  // positive Z a right one.
  Rotate(*c, PB::LeftUpperArm, {}, {}, Keys({{0.0f, 0.0f}, {0.2f, -85.0f}, {0.9f, -85.0f}, {1.0f, 0.0f}}));
  Rotate(*c, PB::RightUpperArm, {}, {}, Keys({{0.0f, 0.0f}, {0.2f, 85.0f}, {0.9f, 85.0f}, {1.0f, 0.0f}}));
  return c;
}

PowersClip SuperKickClip() {
  PowersClip c = AnimationClip::Create("RobotSuperKick", 1.0f, false);
  c->SetRootVelocity({0.0f, 0.0f, 1.5f});
  // The kick is first drawn up, with the thigh at -70 and the knee folded to 100, then thrown out
  // at 0.45 seconds with the thigh at -115 and the knee almost straight at 5. The spine leans back
  // at that same key as a counterweight.
  Rotate(*c, PB::RightUpperLeg, Keys({{0.0f, 0.0f}, {0.25f, -70.0f}, {0.45f, -115.0f}, {0.7f, -40.0f}, {1.0f, 0.0f}}));
  Rotate(*c, PB::RightLowerLeg, Keys({{0.0f, 0.0f}, {0.25f, 100.0f}, {0.45f, 5.0f}, {0.7f, 50.0f}, {1.0f, 0.0f}}));
  Rotate(*c, PB::Spine, Keys({{0.0f, 0.0f}, {0.45f, -20.0f}, {1.0f, 0.0f}}));
  return c;
}

void AddPowerStates(AnimatorController& controller) {
  // The power clips move the hips and legs, so they go on the base layer. If that layer is missing
  // the controller is left unchanged.
  const int base_index = controller.FindLayer(robot_anim::kBaseLayer);
  if (base_index < 0) return;
  AnimatorControllerLayer& base = controller.Layers()[static_cast<size_t>(base_index)];
  if (base.FindState(kPowerStates[0]) >= 0) return;  // shared controller: added once
  // Gives each power state the shared callback and the way back to idle, then returns the state so
  // that its own callback can be chained on.
  auto add = [&base](const char* name, PowersClip clip) -> AnimatorState& {
    AnimatorState& state = base.AddState(name, std::move(clip));
    state.AddBehaviour<CustomActionCallBack>();
    // Has no condition, so a power always finds its way back to idle. It leaves at 95 percent,
    // which for the 1.6 second smash is 1.52 seconds in.
    state.AddTransition(robot_anim::kIdle).WithExitTime(0.95f).WithFixedDuration(0.2f);
    return state;
  };
  // No transition added here leads into these states, so their names are what other code has to go
  // by. The first one must keep matching kPowerStates[0], which the check above uses to stand for
  // the whole set.
  add("HulkSmash", HulkSmashClip()).AddBehaviour<HulkSmashAnimatioCallBack>();
  add("RunSmash", RunSmashClip()).AddBehaviour<RunSmashAttackCallBack>();
  add("Shark", SharkClip()).AddBehaviour<SharkAttackCallBack>();
  add("Thunder", ThunderClip()).AddBehaviour<ThunderAttackCallBack>();
  add("Tornado", TornadoClip()).AddBehaviour<TornadoAttackCalBack>();
  add("SuperKick", SuperKickClip()).AddBehaviour<SuperKickCallBack>();
}

// ---------------------------------------------------------------------------------------------------------
// Effects.

std::shared_ptr<Material> PowersGlow(const std::string& name, Vec4 colour, bool transparent) {
  auto m = std::make_shared<Material>(name, colour);
  // Matching the emission to the base colour keeps bolts and wind visible in dark scenes.
  m->SetColor("_EmissionColor", colour);
  if (transparent) m->SetBlend(BlendMode::Transparent);
  return m;
}

ParticleSystem& PowersParticles(GameObject& o, Vec4 colour, int count, float speed, float size, float lifetime,
                                ParticleShape shape, float radius) {
  ParticleSettings s = KitBurstSettings(count, lifetime, speed, size, colour);
  s.duration = 1.0f;
  s.size_variation = 0.4f;
  s.end_size = 1.5f;
  s.max_particles = ParticleSettings{}.max_particles;  // some powers keep emitting after the burst
  s.shape = shape;
  s.shape_radius = radius;
  s.shape_angle = 80.0f;
  return KitParticles(o, s);
}

// A burst of particles with a sound, hidden until the power shows it.
GameObject& PowerEffect(GameObject& robot, const char* name, Vec3 local, Vec4 colour, int count, float speed,
                        float size, float radius, AudioClipPtr sound) {
  // Being a child of the robot, the effect follows it and its offset is in the robot's own space,
  // so a positive z puts it in front.
  GameObject& o = KitChild(robot, name, local);
  PowersParticles(o, colour, count, speed, size, 1.0f, ParticleShape::Sphere, radius);
  // The sound is optional; with a null clip the effect gets no audio source.
  if (sound) {
    AudioSource& source = o.AddComponent<AudioSource>();
    source.SetClip(std::move(sound));
    // Particles and sound hang on the same object, so activating it is all a power has to do to
    // start both.
    source.SetPlayOnEnable(true);
  }
  o.SetActive(false);
  return o;
}

// Lightning: white-hot columns striking the ground in a ring round the robot.
GameObject& ThunderEffect(GameObject& robot) {
  GameObject& o = PowerEffect(robot, "ThunderAttackParticle", {0.0f, 1.0f, 0.0f}, {0.7f, 0.85f, 1.0f, 1.0f}, 160,
                              14.0f, 1.2f, 3.0f, Sounds::LightningAttack());
  // One material serves all the bolts, so a change to it shows on every column.
  auto bolt = PowersGlow("ThunderBolt", {0.85f, 0.92f, 1.0f, 0.85f}, true);
  constexpr int kBolts = 8;
  for (int i = 0; i < kBolts; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kBolts;
    // The bolts stand 45 degrees apart while their distance cycles through 6, 11 and 16, which
    // breaks up the circle. Bolt 1 is at 45 degrees and 11 out, so its x and z are both about 7.8.
    const float r = 6.0f + 5.0f * static_cast<float>(i % 3);
    GameObject& column = KitChild(o, "ThunderBolt" + std::to_string(i), {r * std::sin(a), 14.0f, r * std::cos(a)});
    // The column is 30 tall and centred 14 above an effect that is itself 1 above the robot, so it
    // reaches from the robot's ground level up to 30.
    column.GetTransform().SetLocalScale({0.5f, 30.0f, 0.5f});
    KitMesh(column, PrimitiveType::Box, bolt);
  }
  // PowerEffect has already hidden the parent, so the columns stay unseen until the power shows
  // it.
  return o;
}

// The tornado form's body: a funnel of translucent rings, widest at the top, with dust at its foot.
GameObject& TornadoBody(GameObject& robot) {
  GameObject& o = KitChild(robot, kTornadoBody, Vec3(0.0f));
  auto wind = PowersGlow("TornadoWind", {0.75f, 0.78f, 0.82f, 0.55f}, true);
  constexpr int kRings = 6;
  for (int i = 0; i < kRings; ++i) {
    // Widths grow from 1.2 at the bottom ring to 4.7 at the sixth, while heights run from 0.5 to
    // 5.5. Every other ring is shifted by 0.25 so the funnel looks uneven.
    const float w = 1.2f + 0.7f * static_cast<float>(i);
    GameObject& ring = KitChild(o, "TornadoRing" + std::to_string(i), {0.25f * static_cast<float>(i % 2), 0.5f + 1.0f * static_cast<float>(i), 0.0f});
    ring.GetTransform().SetLocalScale({w, 0.9f, w});
    ring.GetTransform().SetLocalEulerAngles({0.0f, 30.0f * static_cast<float>(i), 0.0f});
    KitMesh(ring, PrimitiveType::Cylinder, wind);
  }
  GameObject& dust = KitChild(o, "TornadoDust", {0.0f, 0.2f, 0.0f});
  // The count of 0 means no opening burst. The looping rate set below feeds the dust instead: 40 a
  // second living about 1.2 seconds keeps roughly 48 in the air.
  ParticleSystem& particles = PowersParticles(dust, {0.7f, 0.62f, 0.5f, 0.8f}, 0, 3.0f, 0.9f, 1.2f,
                                              ParticleShape::Sphere, 2.0f);
  particles.Settings().looping = true;
  particles.Settings().rate_over_time = 40.0f;
  // Hidden at first; AddRobotPowers hands it to the TornadoAbility as tornadoPower.
  o.SetActive(false);
  return o;
}

// ---------------------------------------------------------------------------------------------------------
// HUD.

GameObject& PowerButton(Scene& scene, GameObject& parent, const char* name, const char* button, const char* caption,
                        Vec2 position, Vec4 colour) {
  GameObject& o = scene.CreateObject(name, &parent.GetTransform());
  RectTransform& rect = o.AddComponent<RectTransform>();
  // Both anchors are the parent's bottom right corner, so positions count left with negative x and
  // up with positive y. A button at x -60 and 92 wide ends 14 short of the right edge.
  rect.SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta({92.0f, 54.0f});
  o.AddComponent<Image>().SetColor(colour);
  // This name, not the object's, is what the button reports to input, so it has to match the name
  // the power listens for.
  o.AddComponent<TouchButton>().SetButtonName(button);
  GameObject& label = scene.CreateObject(std::string(name) + "Label", &o.GetTransform());
  label.AddComponent<RectTransform>().Stretch();
  Text& t = label.AddComponent<Text>();
  t.SetText(caption);
  t.SetFontSize(15.0f);
  t.SetAlignment(TextAnchor::MiddleCenter);
  t.SetBold(true);
  t.SetColor({0.08f, 0.10f, 0.16f, 1.0f});
  // The label covers the whole button, so it must let touches through or it would catch them
  // itself.
  t.SetRaycastTarget(false);
  return o;
}

}  // namespace

void AddRobotPowers(Scene& scene, GameObject& robot, RobotController& controller) {
  if (robot.GetComponent<ThunderAttackAbility>()) return;  // already there
  // Adding a component does not put it in the controller's list, so each power is also appended
  // there.
  auto append = [&controller](CharacterAbility& a) { controller.allAbilities.push_back(RefOf(a)); };

  HulkSmashAbility& hulk = robot.AddComponent<HulkSmashAbility>();
  // Each ability receives a reference to its own hidden effect. This one sits 2 ahead and close to
  // the ground, where the fists land.
  hulk.hulkSmashParticle = PowerEffect(robot, "HulkSmashParticle", {0.0f, 0.2f, 2.0f}, {0.8f, 0.65f, 0.45f, 1.0f},
                                       120, 14.0f, 1.4f, 2.0f, Sounds::GroundSmash())
                               .GetRef();
  RunAttckAbility& run = robot.AddComponent<RunAttckAbility>();
  run.eunAttackParticle = PowerEffect(robot, "RunAttackParticle", {0.0f, 1.0f, 3.0f}, {1.0f, 0.5f, 0.2f, 1.0f}, 100,
                                      10.0f, 1.1f, 1.5f, Sounds::GroundSmash())
                              .GetRef();
  SharkAttackAbility& shark = robot.AddComponent<SharkAttackAbility>();
  shark.sharkAttackParticle = PowerEffect(robot, "SharkAttackParticle", {0.0f, 0.5f, 3.0f}, {0.2f, 0.55f, 1.0f, 1.0f},
                                          140, 12.0f, 1.3f, 3.0f, Sounds::MetalHit())
                                  .GetRef();
  ThunderAttackAbility& thunder = robot.AddComponent<ThunderAttackAbility>();
  thunder.tunderAttackParticle = ThunderEffect(robot).GetRef();
  TornadoAttackAbility& spin = robot.AddComponent<TornadoAttackAbility>();
  spin.tornadoAttackParticle = PowerEffect(robot, "TornadoAttackParticle", {0.0f, 1.5f, 0.0f},
                                           {0.8f, 0.8f, 0.85f, 0.9f}, 160, 16.0f, 1.2f, 2.5f, Sounds::GroundSmash())
                                   .GetRef();

  SuperKickAbility& kick = robot.AddComponent<SuperKickAbility>();
  // Looks for the foot by name first, but the animator's bone wins when there is one. With
  // neither, the hit box hangs on the robot's root.
  Transform* foot = robot.GetTransform().Find("RightFoot");
  if (Animator* animator = controller.Anim())
    if (Transform* bone = animator->GetBoneTransform(HumanBone::RightFoot)) foot = bone;
  // Fixed to the foot, so the volume travels with the kick as the clip swings the leg.
  GameObject& kick_box = KitChild(foot ? foot->Owner() : robot, "SuperKickHitBox", {0.0f, 0.0f, 0.2f});
  SphereCollider& volume = kick_box.AddComponent<SphereCollider>(0.9f);
  volume.SetTrigger(true);
  // Starts switched off; a live volume on the foot would strike things during ordinary walking.
  volume.SetEnabled(false);
  Hitbox& box = kick_box.AddComponent<Hitbox>();
  box.collider = RefOf<Collider>(volume);
  box.damage = 10.0f;
  box.force = 10.0f;
  box.isSuperKick = true;
  kick.triggerCollider = RefOf(box);

  TornadoAbility& tornado = robot.AddComponent<TornadoAbility>();
  // The meter starts from kTornadoMeter.
  tornado.torandoTimer = kTornadoMeter;
  tornado.tornadoPower = TornadoBody(robot).GetRef();
  // The hips are looked up by their default bone name, and actualPlayer stays unset if the robot
  // has no such child.
  if (Transform* hips = robot.GetTransform().Find(DefaultBoneName(HumanBone::Hips)))
    tornado.actualPlayer = hips->Owner().GetRef();

  for (CharacterAbility* a : std::vector<CharacterAbility*>{&hulk, &run, &shark, &thunder, &spin, &kick, &tornado})
    append(*a);

  if (Animator* animator = controller.Anim())
    if (const auto& states = animator->Controller()) AddPowerStates(*states);

  // The callback below keeps this handle rather than a plain reference, so it can tell when the
  // robot is gone and answer with an empty list. The registration is also tied to the robot's
  // life.
  Ref<GameObject> robot_ref = robot.GetRef();
  scene.GetEngine().State().Register(
      "powers",
      [robot_ref] {
        std::vector<std::string> names;
        GameObject* r = robot_ref.Get();
        if (!r) return StateValue(names);
        // Powers of this base type report themselves by their own names. The kick and the tornado
        // are asked separately, as each has its own sign of being active.
        for (const OneShotPowerAbility* p : r->GetComponents<OneShotPowerAbility>())
          if (p->Running()) names.emplace_back(p->PowerName());
        if (const SuperKickAbility* k = r->GetComponent<SuperKickAbility>(); k && k->superKickActive)
          names.emplace_back("SuperKick");
        if (const TornadoAbility* t = r->GetComponent<TornadoAbility>(); t && t->IsDoingTornado())
          names.emplace_back("Tornado");
        // An empty list means that no power is running.
        return StateValue(names);
      },
      robot.Life());
}

void AddRobotPowerControls(Scene& scene, GameObject& robot_controls, GameObject& robot) {
  // One button stands for the whole set, so renaming it in the table below means renaming it here
  // too, or the controls would be added twice.
  if (robot_controls.GetTransform().Find("ThunderAttackButton")) return;  // already there
  // Two columns up the right edge, above the movement and combat buttons; each caption names its key.
  struct Entry {
    const char* name;
    // The input name passed to TouchButton, while name is only the object's name in the scene.
    const char* button;
    const char* caption;
    Vec2 at;
  };
  const Entry entries[] = {
      {"HulkSmashButton", "HulkSmash", "HULK  X", {-60.0f, 290.0f}},
      {"ThunderAttackButton", "ThunderAttack", "THUNDER  2", {-160.0f, 290.0f}},
      {"SharkAttackButton", "SharkAttack", "SHARK  3", {-60.0f, 352.0f}},
      {"RunAttackButton", "RunAttack", "RUN  4", {-160.0f, 352.0f}},
      {"TornadoAttackButton", "TornadoAttack", "SPIN  5", {-60.0f, 414.0f}},
      {"SuperKickButton", "SuperKick", "S.KICK  F", {-160.0f, 414.0f}},
      {"TornadoButton", "Tornado", "TORNADO  1", {-60.0f, 476.0f}},
  };
  // Keeps the order of the table. The loop at the end skips the last entry, so the tornado's
  // button must stay last or the player would lose the wrong one while spinning.
  std::vector<Ref<GameObject>> power_buttons;
  for (const Entry& e : entries)
    power_buttons.push_back(
        PowerButton(scene, robot_controls, e.name, e.button, e.caption, e.at, {0.75f, 0.85f, 1.0f, 0.85f}).GetRef());

  // The tornado meter beside its button.
  GameObject& meter = scene.CreateObject(kTornadoMeterName, &robot_controls.GetTransform());
  RectTransform& rect = meter.AddComponent<RectTransform>();
  rect.SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
  rect.SetPivot({0.5f, 0.5f});
  // On the same row as the tornado button and 100 to its left; both are 92 wide, which leaves a
  // gap of 8.
  rect.SetAnchoredPosition({-160.0f, 476.0f});
  rect.SetSizeDelta({92.0f, 14.0f});
  meter.AddComponent<Image>().SetColor({0.0f, 0.0f, 0.0f, 0.55f});
  GameObject& fill = scene.CreateObject("TornadoMeterFill", &meter.GetTransform());
  RectTransform& fill_rect = fill.AddComponent<RectTransform>();
  // The fill begins at the full size of the meter, and the slider then drives this rectangle.
  fill_rect.Stretch();
  fill.AddComponent<Image>().SetColor({0.8f, 0.85f, 0.95f, 1.0f});
  Slider& slider = meter.AddComponent<Slider>();
  slider.SetFillRect(&fill_rect);
  // The meter only displays a value, so dragging it must not change anything.
  slider.SetInteractable(false);

  // Needs AddRobotPowers to have run on this robot first. Without the ability the buttons and
  // meter still appear, but nothing drives the meter and no buttons are listed for hiding.
  if (TornadoAbility* tornado = robot.GetComponent<TornadoAbility>()) {
    TornadoUIUpdater& updater = robot.AddComponent<TornadoUIUpdater>();
    updater.ability = RefOf(*tornado);
    updater.slider = RefOf(slider);
    // While spinning only the tornado's own button stays.
    for (size_t i = 0; i + 1 < power_buttons.size(); ++i) tornado->buttonToTurnOff.push_back(power_buttons[i]);
  }
}

}  // namespace mc
