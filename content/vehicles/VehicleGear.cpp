// VehicleGear: the car's nitro, weapons, radio, engine and camera boost, built from simple shapes.
#include "content/vehicles/VehicleGear.h"
#include "content/common/ShapeKit.h"

#include <cmath>
#include <memory>
#include <string>

#include "character/CarNosSystem.h"
#include "character/CarRadioScript.h"
#include "character/CarWeaponSystem.h"
#include "character/EnableJetParticlesIfNosOn.h"
#include "character/EngineController.h"
#include "character/SteerHelperCustom.h"
#include "character/UpdateCameraDistanceDuringBoost.h"
#include "combat/ProjectileDamageRouting.h"
#include "content/Sounds.h"
#include "content/enemies/Soldier.h"
#include "content/robot/Robot.h"
#include "core/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSynth.h"
#include "platform/input/InputRegistry.h"
#include "platform/packages/Projectile.h"
#include "platform/packages/VehicleCamera.h"
#include "platform/packages/VehicleController.h"
#include "platform/packages/WeaponLauncher.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Time.h"

namespace mc {

namespace {

// Shots fly through the player's own volumes and the enemies' sense ranges.
constexpr std::uint32_t kGearShotMask = ~((1u << kPlayerLayer) | (1u << soldier::kSenseLayer));

// Narrows the kit's glow setting to on or off: shots and muzzle flashes ask for emission, the
// gunmetal mounts do not.
std::shared_ptr<Material> GearPaint(const char* name, Vec4 colour, bool glow = false) {
  return KitPaint(name, colour, glow ? KitGlow::Emission : KitGlow::None);
}

// Gear parts stay on the default layer, not on the car's.
GameObject& GearChild(GameObject& parent, const char* name, const Vec3& position) {
  return KitChild(parent, name, position, false);
}

// Rotation is local and in degrees; the default of zero leaves the part aligned with its parent.
// The size goes to the shape itself, so anything that must stay unscaled belongs beside it and not
// under it.
GameObject& GearShape(GameObject& parent, const char* name, PrimitiveType type, const Vec3& position,
                      const Vec3& size, const std::shared_ptr<Material>& material, const Vec3& euler = Vec3(0.0f)) {
  GameObject& o = KitShape(parent, name, type, position, size, material, false);
  o.GetTransform().SetLocalRotation(Euler(euler));
  return o;
}

// Common base for the nitro, jets, exhausts, shot trails and blasts. It returns the system so that
// a caller can override settings afterwards, as GearBlastEffect() does.
ParticleSystem& GearFlame(GameObject& o, Vec4 colour, float rate, float size, float speed, float lifetime,
                          bool looping = true) {
  ParticleSystem& p = o.AddComponent<ParticleSystem>();
  ParticleSettings& s = p.Settings();
  s.looping = looping;
  s.duration = 1.0f;
  s.play_on_enable = true;
  s.start_lifetime = lifetime;
  s.lifetime_variation = 0.3f;
  s.start_speed = speed;
  s.speed_variation = 0.4f;
  s.start_size = size;
  s.end_size = size * 0.2f;
  s.start_color = colour;
  // Flames cool as they die: green falls to 40 percent, blue to 20 percent and alpha to 0. The
  // jet's (1, 0.55, 0.15, 1) ends as (1, 0.22, 0.03, 0), while its size shrinks from 0.5 to 0.1.
  s.end_color = Vec4(colour.r, colour.g * 0.4f, colour.b * 0.2f, 0.0f);
  s.rate_over_time = rate;
  // Roughly rate times lifetime particles live at once, about 23 for a jet (90 x 0.25), so 300
  // leaves ample room. A much higher rate or lifetime would run into this cap.
  s.max_particles = 300;
  s.shape = ParticleShape::Cone;
  s.shape_radius = 0.12f;
  s.shape_angle = 10.0f;
  // In world space, particles already emitted stay where they are when the car or shot moves on,
  // which draws the flame out behind it.
  s.simulation_space = SimulationSpace::World;
  // Each call makes its own material, so recolouring one flame leaves the others as they were.
  auto m = std::make_shared<Material>(std::string(o.Name()) + "Flame", colour);
  m->SetBlend(BlendMode::Additive);
  m->SetColor("_TintColor", colour);
  p.SetMaterial(m);
  return p;
}

// A single puff with its sound, for the spot where a shot lands. The values are captured by copy
// because the builder runs later, each time the template is instantiated.
Template GearBlastEffect(const char* name, Vec4 colour, int count, float size) {
  return Template{name, [colour, count, size](GameObject& root) {
                    // A rate of 0 and no looping switch off the steady stream; the burst at time 0
                    // then supplies all the particles at once, and the cap is set to exactly that
                    // number.
                    ParticleSystem& p = GearFlame(root, colour, 0.0f, size, 8.0f, 0.6f, false);
                    p.Settings().bursts = {ParticleBurst{0.0f, count}};
                    p.Settings().shape = ParticleShape::Sphere;
                    p.Settings().shape_radius = 0.4f;
                    p.Settings().max_particles = count;
                    AudioSource& sound = root.AddComponent<AudioSource>();
                    // The particle count also picks the sound. GearProjectile() passes 60 for
                    // explosive shots, which gives the explosion at 0.8, and 8 for bullets, which
                    // gives the metal hit at 0.3. A count moved across 20 changes the sound too.
                    sound.SetClip(count > 20 ? Sounds::Explosion() : Sounds::MetalHit());
                    sound.SetVolume(count > 20 ? 0.8f : 0.3f);
                    sound.SetPlayOnEnable(true);
                  }};
}

// Filled by position in AddCarGear(), so a field added or moved here silently shifts the values
// behind it unless the initialisers change as well. The name is a bare pointer kept by the
// projectile template, so it has to outlive it; string literals do.
struct GearShot {
  const char* name;
  PrimitiveType shape;
  Vec3 size;
  Vec4 colour;
  float speed;
  bool explosive;
  bool bullet;
  float radius;
  bool trail;
};

// The shot is captured by value because AddCarGear() passes temporaries, which are gone by the
// time the builder runs.
Template GearProjectile(const GearShot& shot) {
  return Template{shot.name, [shot](GameObject& root) {
                    GearShape(root, "Shape", shot.shape, Vec3(0.0f), shot.size, GearPaint(shot.name, shot.colour, true));
                    if (shot.trail) {
                      // The flame sits at the tail, half a length behind the centre, and is turned
                      // around so its cone points backwards. The missile is 0.9 long, so its trail
                      // starts at z = -0.45.
                      GameObject& trail = GearChild(root, "Trail", {0.0f, 0.0f, -shot.size.z * 0.5f});
                      trail.GetTransform().SetLocalRotation(Euler(0.0f, 180.0f, 0.0f));
                      GearFlame(trail, {1.0f, 0.6f, 0.2f, 0.9f}, 60.0f, 0.5f, 3.0f, 0.35f);
                    }
                    ProjectileMover& mover = root.AddComponent<ProjectileMover>();
                    mover.Speed = shot.speed;
                    mover.HitMask = kGearShotMask;
                    ProjectileDamageRouting& damage = root.AddComponent<ProjectileDamageRouting>();
                    damage.Explosive = shot.explosive;
                    damage.isBullet = shot.bullet;
                    // One radius serves for both damage and blast: 6 for the missile, 9 for the
                    // fireball and 0 for the bullet.
                    damage.DamageRadius = shot.radius;
                    damage.ExplosionRadius = shot.radius;
                    damage.ExplosionForce = 2500.0f;
                    damage.IgnoreTag = "Player";
                    damage.TimeActive = 3.0f;
                    damage.Effect = shot.explosive ? GearBlastEffect("Explosion", {1.0f, 0.55f, 0.15f, 1.0f}, 60, 1.6f)
                                                   : GearBlastEffect("Spark", {1.0f, 0.9f, 0.5f, 1.0f}, 8, 0.25f);
                  }};
}

// Builds one weapon from three objects: a visible mount carrying the launcher, a muzzle that is a
// child of the car, and a flash on the muzzle. The mini-gun mount at z = 0.2 with length 0.9 puts
// its muzzle at 0.2 + 0.45 + 0.3 = 0.95. The sound may be null, as it is for the missiles and the
// fireball.
WeaponLauncher& GearLauncher(GameObject& car, const char* name, const Vec3& at, const Vec3& size,
                             const std::shared_ptr<Material>& paint, const Template& shot, float rate, float spread,
                             AudioClipPtr sound) {
  GameObject& mount = GearShape(car, name, PrimitiveType::Box, at, size, paint);
  // The muzzle sits in front of the mount, unscaled, so shots start clear of the car.
  GameObject& muzzle = GearChild(car, (std::string(name) + "Muzzle").c_str(), at + Vec3(0.0f, 0.0f, size.z * 0.5f + 0.3f));
  GameObject& flash = GearShape(muzzle, "MuzzleFlash", PrimitiveType::Sphere, Vec3(0.0f), Vec3(0.35f),
                                GearPaint("CarMuzzleFlash", {1.0f, 0.85f, 0.3f, 1.0f}, true));
  // The flash starts hidden, or it would glow on the car before the first shot.
  flash.SetActive(false);
  WeaponLauncher& launcher = mount.AddComponent<WeaponLauncher>();
  launcher.Missile = shot;
  // The reference points to the transform but is tied to the life of the muzzle object that owns
  // it.
  launcher.MissileOuter = Ref<Transform>(&muzzle.GetTransform(), muzzle.Life());
  launcher.OwnerObject = car.GetRef();
  launcher.FireRate = rate;
  launcher.Spread = spread;
  launcher.SoundGun = std::move(sound);
  launcher.MuzzleFlash = flash.GetRef();
  mount.AddComponent<AudioSource>();
  return launcher;
}

// Moves the samples into a shared, read-only clip, so several sources can play it without copying
// the audio.
AudioClipPtr GearShare(AudioClip clip) { return std::make_shared<const AudioClip>(std::move(clip)); }

// Equal temperament around A4, note 69 at 440 Hz. Twelve notes up doubles the frequency: 81 gives
// 880 Hz, and 45, the first bass note of the first radio track, gives 110 Hz.
float GearMidi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Writes a loop of three layers. A lead note lasts one beat and a bass note four, so the lead
// needs four times as many notes as the bass for both to end together. Sixteen and four notes at a
// beat of 0.2 s make 3.2 s.
AudioClip GearTrack(const AudioSynth& synth, const std::string& name, std::initializer_list<float> lead,
                    std::initializer_list<float> bass, Waveform wave, float beat) {
  std::vector<Note> lead_notes, bass_notes;
  for (float m : lead) lead_notes.push_back(Note{GearMidi(m), beat, 0.7f});
  for (float m : bass) bass_notes.push_back(Note{GearMidi(m), beat * 4.0f, 0.9f});
  AudioClip a = synth.Sequence(name + "Lead", wave, lead_notes, Envelope{0.005f, 0.08f, 0.5f, 0.05f});
  AudioClip b = synth.Sequence(name + "Bass", Waveform::Saw, bass_notes, Envelope{0.05f, 0.1f, 0.8f, 0.08f});
  AudioClip kick = synth.Sweep(name + "Kick", Waveform::Sine, 140.0f, 45.0f, 0.15f, 0.9f, Envelope{0.002f, 0.05f, 0.3f, 0.05f});
  // Layers hold pointers to the clips above, so those locals must stay alive until Mix() has
  // returned.
  std::vector<MixLayer> layers{{&a, 0.45f, 0.0f}, {&b, 0.3f, 0.0f}};
  // Counts kicks, one for every two lead notes. Sixteen notes give 8 kicks, at 0, 0.4 and so on up
  // to 2.8 s with a beat of 0.2 s.
  const int beats = static_cast<int>(lead.size()) / 2;
  for (int i = 0; i < beats; ++i) layers.push_back({&kick, 0.5f, beat * 2.0f * static_cast<float>(i)});
  return synth.Mix(name, layers);
}

// Brings the nitro effect, the fireball and the radio onto keys (and the panel's buttons of the same names).
class CarPanelButtons : public Component {
 public:
  Ref<CarNosSystem> nos;
  Ref<CarWeaponSystem> weapons;
  Ref<CarRadioScript> radio;
  void OnUpdate() override {
    const InputRegistry& input = GetEngine().Input();
    if (CarNosSystem* n = nos.Get()) {
      // Nitro is held, so press and release are both handled; the fireball and the radio react to
      // the press alone.
      if (input.GetButtonDown("Nitro")) n->ActivateCarNos();
      if (input.GetButtonUp("Nitro")) n->DeactivateCarNos();
    }
    if (CarWeaponSystem* w = weapons.Get(); w && input.GetButtonDown("CarFireBall")) w->ShootFireBall();
    if (CarRadioScript* r = radio.Get(); r && input.GetButtonDown("CarRadio")) r->NextSong();
  }
  // If the panel is switched off while Nitro is down, OnUpdate() no longer sees the release, and
  // without this the boost would stay on.
  void OnDisable() override {
    if (CarNosSystem* n = nos.Get()) n->DeactivateCarNos();
  }
};

// The engine's hum follows its speed; its loudness is the controller's ceiling (0 while parked).
class CarEngineSound : public Component {
 public:
  Ref<VehicleController> car;
  void OnUpdate() override {
    VehicleController* c = car.Get();
    AudioSource* source = GetComponent<AudioSource>();
    if (!c || !source) return;
    // With no throttle the hum plays at half the ceiling, at full throttle at all of it. A ceiling
    // of 0 mutes it whatever the throttle.
    source->SetVolume(c->maxEngineSoundVolume * (0.5f + 0.5f * Clamp01(c->gasInput)));
    // Pitch is 0.6 at rest, 1.1 at 3000 rpm, and reaches its limit of 2 at 8400 rpm.
    source->SetPitch(Clamp(0.6f + c->engineRPM / 6000.0f, 0.5f, 2.0f));
  }
};

}  // namespace

// The horse borrows sounds already made for other uses.
AudioClipPtr HorseJumpSound() { return Sounds::Footstep(); }
AudioClipPtr HorseStompSound() { return Sounds::GroundSmash(); }

// The order counts: AddCarGear() pairs these clips by position with kCarRadioTrackNames, so a
// track added or moved here needs the same change there.
std::vector<AudioClipPtr> CarRadioTracks() {
  // Synthesis runs once, on the first call. Later calls copy only the vector of pointers and share
  // the clips.
  static const std::vector<AudioClipPtr> tracks = [] {
    AudioSynth synth;
    return std::vector<AudioClipPtr>{
        Sounds::CarMusic(),
        GearShare(GearTrack(synth, "RadioChromeHeart", {69, 72, 76, 72, 74, 77, 81, 77, 67, 71, 74, 71, 72, 76, 79, 76},
                            {45, 50, 43, 48}, Waveform::Square, 0.2f)),
        GearShare(GearTrack(synth, "RadioTurboStreet", {60, 60, 63, 65, 67, 65, 63, 60, 58, 58, 60, 63, 65, 63, 60, 58},
                            {36, 36, 34, 34}, Waveform::Triangle, 0.16f)),
    };
  }();
  return tracks;
}

// Call this before AddCarCameraBoost() and AddCarPanelButtons(). Both look up the components added
// here and quietly skip those they do not find, so the wrong order gives no error but leaves
// nitro, weapons and radio unconnected.
void AddCarGear(Scene& /*scene*/, GameObject& car, VehicleController& controller, GameManager& /*gm*/) {
  Engine& engine = car.GetEngine();
  car.AddComponent<SteerHelperCustom>();

  // Nitro: a blue ring of fire under the car while the nitro is held, and two jet flames at the back.
  CarNosSystem& nos = car.AddComponent<CarNosSystem>();
  nos.CarController = RefOf(controller);
  // The template's root is switched off as its last step, so a fresh copy shows no flame until it
  // is activated. It sits low at the rear and is turned 180 degrees, so the fire shoots backwards.
  nos.CarNosPrefab = Template{"CarNos", [](GameObject& root) {
                                root.GetTransform().SetLocalPosition({0.0f, 0.35f, -2.2f});
                                root.GetTransform().SetLocalRotation(Euler(0.0f, 180.0f, 0.0f));
                                GearFlame(root, {0.35f, 0.6f, 1.0f, 0.9f}, 80.0f, 0.6f, 6.0f, 0.3f);
                                root.SetActive(false);
                              }};
  EnableJetParticlesIfNosOn& jets = car.AddComponent<EnableJetParticlesIfNosOn>();
  jets.carController = RefOf(controller);
  for (float side : {-1.0f, 1.0f}) {
    GameObject& jet = GearChild(car, side < 0 ? "JetL" : "JetR", {0.55f * side, 0.6f, -2.25f});
    jet.GetTransform().SetLocalRotation(Euler(0.0f, 180.0f, 0.0f));
    GearFlame(jet, {1.0f, 0.55f, 0.15f, 1.0f}, 90.0f, 0.5f, 9.0f, 0.25f);
    jet.SetActive(false);
    // The list takes the jet objects and not their particle systems, so a jet is switched by
    // activating its object.
    jets.nosParticleSystem.push_back(jet.GetRef());
  }
  // The roar needs an object of its own: CarEngineSound takes the AudioSource it finds on the car,
  // and that has to be the hum.
  GameObject& jet_sound_object = GearChild(car, "JetSound", {0.0f, 0.6f, -2.2f});
  AudioSource& jet_sound = jet_sound_object.AddComponent<AudioSource>();
  // Static, so the noise is generated once and shared by later cars. The envelope has no fades,
  // which keeps the level even where the loop restarts.
  static const AudioClipPtr kJetRoar = [] {
    AudioSynth synth;
    return GearShare(synth.Noise("CarJetRoar", 1.0f, 0.6f, 77u, Envelope{0.0f, 0.0f, 1.0f, 0.0f}, 0.85f));
  }();
  jet_sound.SetClip(kJetRoar);
  jet_sound.SetLoop(true);
  jet_sound.SetEnabled(false);
  jets.jetSound = RefOf(jet_sound);

  // Engine: exhaust smoke that glows with the throttle, and the hum.
  EngineController& glow = car.AddComponent<EngineController>();
  for (float side : {-1.0f, 1.0f}) {
    GameObject& exhaust = GearChild(car, side < 0 ? "ExhaustL" : "ExhaustR", {0.55f * side, 0.5f, -2.2f});
    exhaust.GetTransform().SetLocalRotation(Euler(0.0f, 180.0f, 0.0f));
    ParticleSystem& smoke = GearFlame(exhaust, {0.6f, 0.6f, 0.65f, 0.5f}, 12.0f, 0.3f, 1.5f, 0.6f);
    glow.EngineParticleSystems.push_back(RefOf(smoke));
    // Runs parallel to EngineParticleSystems: entry i is the alpha limit of system i, so both
    // lists must grow together.
    glow.MaxParticleSystemsAlpha.push_back(0.8f);
  }
  static const AudioClipPtr kEngineHum = [] {
    AudioSynth synth;
    // At 55 and 110 Hz, one second holds a whole number of cycles, so the loop joins without a
    // click. A fractional frequency would break the wave at the seam.
    AudioClip low = synth.Tone("CarEngineLow", Waveform::Saw, 55.0f, 1.0f, 0.5f, Envelope{0.0f, 0.0f, 1.0f, 0.0f});
    AudioClip high = synth.Tone("CarEngineHigh", Waveform::Square, 110.0f, 1.0f, 0.2f, Envelope{0.0f, 0.0f, 1.0f, 0.0f});
    return GearShare(synth.Mix("CarEngine", {{&low, 0.6f, 0.0f}, {&high, 0.3f, 0.0f}}));
  }();
  AudioSource& hum = car.AddComponent<AudioSource>();
  hum.SetClip(kEngineHum);
  hum.SetLoop(true);
  hum.SetPlayOnEnable(true);
  car.AddComponent<CarEngineSound>().car = RefOf(controller);

  // Weapons: mini-guns on the roof, missile pods on the flanks, the fireball launcher in the nose.
  auto gunmetal = GearPaint("CarGunMetal", {0.25f, 0.27f, 0.3f, 1.0f});
  // Each template is shared by the launchers that fire it. The bullet is the fastest shot at 160
  // and has no blast or trail; the missile flies at 70 and the fireball at 45, trading speed for
  // radius.
  const Template bullet = GearProjectile({"CarBullet", PrimitiveType::Box, {0.08f, 0.08f, 0.6f},
                                          {1.0f, 0.9f, 0.3f, 1.0f}, 160.0f, false, true, 0.0f, false});
  const Template missile = GearProjectile({"CarMissile", PrimitiveType::Box, {0.18f, 0.18f, 0.9f},
                                           {0.9f, 0.9f, 0.9f, 1.0f}, 70.0f, true, false, 6.0f, true});
  const Template fireball = GearProjectile({"CarFireBall", PrimitiveType::Sphere, {0.9f, 0.9f, 0.9f},
                                            {1.0f, 0.4f, 0.05f, 1.0f}, 45.0f, true, false, 9.0f, true});
  CarWeaponSystem& weapons = car.AddComponent<CarWeaponSystem>();
  // Negative x is the left side, so A is left and B is right. The guns alone get a spread, 1.2;
  // the other launchers fire with 0.
  weapons.MiniGunLauncherA =
      RefOf(GearLauncher(car, "MiniGunA", {-0.55f, 1.72f, 0.2f}, {0.14f, 0.14f, 0.9f}, gunmetal, bullet, 0.09f, 1.2f, Sounds::Shot()));
  weapons.MiniGunLauncherB =
      RefOf(GearLauncher(car, "MiniGunB", {0.55f, 1.72f, 0.2f}, {0.14f, 0.14f, 0.9f}, gunmetal, bullet, 0.09f, 1.2f, Sounds::Shot()));
  weapons.MissileLuncherA =
      RefOf(GearLauncher(car, "MissileLauncherA", {-1.05f, 1.05f, 0.4f}, {0.25f, 0.3f, 1.1f}, gunmetal, missile, 0.7f, 0.0f, nullptr));
  weapons.MissileLuncgerB =
      RefOf(GearLauncher(car, "MissileLauncherB", {1.05f, 1.05f, 0.4f}, {0.25f, 0.3f, 1.1f}, gunmetal, missile, 0.7f, 0.0f, nullptr));
  weapons.FireBall =
      RefOf(GearLauncher(car, "FireBallLauncher", {0.0f, 0.95f, 2.0f}, {0.4f, 0.3f, 0.5f}, gunmetal, fireball, 1.0f, 0.0f, nullptr));

  // Radio: three tracks, played through the scene's music source.
  CarRadioScript& radio = car.AddComponent<CarRadioScript>();
  radio.clipsToPlay = CarRadioTracks();
  // Names follow the same order as clipsToPlay, so that an index means the same song in both
  // lists.
  for (const char* name : kCarRadioTrackNames) radio.songNames.push_back(name);
  (void)engine;
}

// Links both ways: the rig's boost component follows the car's controller, and the car's nitro
// system gets the rig's camera. Anything missing on either side leaves just its own link unset.
void AddCarCameraBoost(GameObject& rig, GameObject& car) {
  VehicleCamera* camera = rig.GetComponent<VehicleCamera>();
  if (camera) camera->TPSDistance = 7.5f;
  UpdateCameraDistanceDuringBoost& boost = rig.AddComponent<UpdateCameraDistanceDuringBoost>();
  boost.maxOffset = 12.0f;
  boost.lerpSpeed = 2.0f;
  if (VehicleController* controller = car.GetComponent<VehicleController>()) boost.carController = RefOf(*controller);
  if (CarNosSystem* nos = car.GetComponent<CarNosSystem>(); nos && camera) nos->CarCamera = RefOf(*camera);
}

// The component lives on the panel, so the keys work while the panel is active and its OnDisable()
// ends the nitro when the panel goes away. A reference left empty here is skipped on update.
void AddCarPanelButtons(GameObject& panel, GameObject& car) {
  CarPanelButtons& buttons = panel.AddComponent<CarPanelButtons>();
  if (CarNosSystem* nos = car.GetComponent<CarNosSystem>()) buttons.nos = RefOf(*nos);
  if (CarWeaponSystem* weapons = car.GetComponent<CarWeaponSystem>()) buttons.weapons = RefOf(*weapons);
  if (CarRadioScript* radio = car.GetComponent<CarRadioScript>()) buttons.radio = RefOf(*radio);
}

}  // namespace mc
