// The HUD of the guns and the gun-selection screen.
#include "content/GunHud.h"

#include <memory>
#include <string>
#include <vector>

#include "character/CharacterInventory.h"
#include "character/RobotController.h"
#include "combat/AmmoCounter.h"
#include "combat/GunInventory.h"
#include "combat/InventoryGamePlayUIUpdater.h"
#include "combat/RangedWeapon.h"
#include "combat/ShooterAbility.h"
#include "combat/ShowAimTarget.h"
#include "content/robot/RobotGuns.h"
#include "core/GameManager.h"
#include "platform/input/InputRegistry.h"
#include "platform/packages/ShooterGun.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace mc {

namespace {

using namespace robot_guns;

// Builds the gun part of the HUD once, at scene build, and leaves small components behind to keep
// it running. AddGunHud reads the robot's inventory, so the weapons must already be in their slots
// when it is called. It pairs each ranged weapon with a package gun for the ammunition counter,
// then builds the selection screen and its world-space previews. From then on the mirror copies
// ammunition counts on each update, and the key component turns input into calls on the screen,
// the manager or the shooter. The preview holder makes the previews follow the screen's active
// state.
constexpr Vec4 kGunHudPanel{0.05f, 0.07f, 0.12f, 0.85f};
constexpr Vec4 kGunHudButton{0.95f, 0.55f, 0.15f, 1.0f};
constexpr Vec4 kGunHudWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Keeps a package gun's two counts those of the robot's gun beside it. A reserve written into the package
// gun (the recharge) goes back into the robot's gun.
class GunHudAmmoMirror : public Component {
 public:
  // The robot's gun owns the counts. Both references are looked up again on each sync, and if
  // either is gone nothing is copied.
  Ref<RangedWeapon> weapon;
  Ref<ShooterGun> package;
  void OnStart() override { Sync(); }
  void OnUpdate() override { Sync(); }

 private:
  void Sync() {
    RangedWeapon* w = weapon.Get();
    ShooterGun* p = package.Get();
    if (!w || !p) return;
    // A reserve that differs from the one left by the last sync was written from outside, so it is
    // taken over first; copying the gun's count before this test would wipe it out. With 90
    // mirrored and 200 written by a recharge, 200 differs from 90, totalAmmo becomes 200, and the
    // lines below mirror 200 again. The magazine count goes one way only, from the gun to the
    // package.
    if (written_ && p->BulletInventory != last_reserve_) w->totalAmmo = p->BulletInventory;
    p->LoadedBullets = w->currentAmmo;
    p->BulletInventory = w->totalAmmo;
    // Read back from the package gun, not from the robot's gun, so the next comparison is with
    // exactly the value stored there.
    last_reserve_ = p->BulletInventory;
    written_ = true;
  }
  float last_reserve_ = 0.0f;
  // False until the first full sync, so that the package gun's initial reserve is not mistaken for
  // a recharge and written over the gun's real one.
  bool written_ = false;
};

// Keys for the gun controls; they also work while the gun screen holds the game paused.
class GunHudKeys : public Component {
 public:
  Ref<ShooterAbility> shooter;
  Ref<GunInventory> screen;

  void OnUpdate() override {
    const InputRegistry& input = GetEngine().Input();
    GameManager* gm = GameManager::Instance.Get();
    GunInventory* inventory = screen.Get();
    // Taken from the screen object itself rather than from a flag, so it stays right whoever shows
    // or hides the screen. Before the screen is linked this is false.
    const bool open = inventory && inventory->Owner().ActiveInHierarchy();
    if (open) {
      if (input.GetButtonDown("GunNext")) inventory->NextItem();
      if (input.GetButtonDown("GunPrevious")) inventory->PreviousItem();
      // Select wins over the screen key when both go down in one frame, so the screen is never
      // asked to select and go back at once.
      if (input.GetButtonDown("GunSelect")) inventory->SelectGun();
      else if (input.GetButtonDown("GunScreen")) inventory->Back();
      // Without this return, the key press that closes the screen would reach the test below in
      // the same update and open it again. It also keeps the reload key quiet while the screen is
      // up.
      return;
    }
    if (input.GetButtonDown("GunScreen") && gm) OpenScreen();
    if (input.GetButtonDown("Reload")) Reload();
  }

  void OpenScreen() {
    GameManager* gm = GameManager::Instance.Get();
    // Checked here as well because the HUD button calls this method directly, without the test in
    // OnUpdate. Leaving before the reset means the list is untouched when the screen cannot open.
    if (!gm) return;
    if (GunInventory* inventory = screen.Get()) inventory->ResetList();
    gm->OpenInventory();
  }

  // A reload by hand: only with room in the magazine and something to fill it with.
  void Reload() {
    ShooterAbility* s = shooter.Get();
    // Shared by the key and the HUD button, so each condition is tested here and not by the
    // callers. A reload already under way is left to finish.
    if (!s || s->isReloading) return;
    RangedWeapon* gun = s->currentWeapon.Get();
    // With a magazine size of 30, 30 loaded rounds stop here and 29 go on to the request. Having
    // no ranged weapon in hand stops here too.
    if (!gun || gun->currentAmmo >= gun->magzineSize) return;
    s->ReloadWeaponRequest();
  }
};

// The previews sit in front of the camera, in the world: they show and hide with the screen.
class GunHudPreviewHolder : public Component {
 public:
  // The holder object is a child of the camera, not of the screen, so switching the screen off
  // would not hide it without this link.
  Ref<GameObject> previews;
  void OnEnable() override { Show(true); }
  void OnDisable() override { Show(false); }

 private:
  void Show(bool on) {
    // An empty reference is ignored; that covers previews already destroyed, and an enable that
    // comes before the field is set.
    if (GameObject* o = previews.Get()) o->SetActive(on);
  }
};

RectTransform& GunHudRect(GameObject& o, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  RectTransform& rect = o.AddComponent<RectTransform>();
  // Both anchors are the same point, so the size delta is the full size and the position runs from
  // that point to the pivot. Y points up: under a top anchor, negative values move down.
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot(pivot);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return rect;
}

GameObject& GunHudObject(Scene& scene, const std::string& name, GameObject& parent) {
  return scene.CreateObject(name, &parent.GetTransform());
}

Text& GunHudText(Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 pivot, Vec2 position,
                 Vec2 size, const std::string& text, float font, TextAnchor align = TextAnchor::MiddleLeft,
                 Vec4 colour = kGunHudWhite) {
  GameObject& o = GunHudObject(scene, name, parent);
  GunHudRect(o, anchor, pivot, position, size);
  Text& t = o.AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(font);
  t.SetAlignment(align);
  t.SetBold(true);
  t.SetColor(colour);
  // Text lets touches through, so a label never blocks a control beneath it.
  t.SetRaycastTarget(false);
  return t;
}

template <class C>
Button& GunHudButton(Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
                     const std::string& caption, C* target, void (C::*method)()) {
  GameObject& o = GunHudObject(scene, name, parent);
  // The pivot is the centre, so the position given is the middle of the button, unlike the
  // top-left placing used for the bars.
  GunHudRect(o, anchor, {0.5f, 0.5f}, position, size);
  o.AddComponent<Image>().SetColor(kGunHudButton);
  Button& button = o.AddComponent<Button>();
  if (target) button.AddListener(target, method);
  GameObject& label = GunHudObject(scene, name + "Label", o);
  label.AddComponent<RectTransform>().Stretch();
  Text& t = label.AddComponent<Text>();
  t.SetText(caption);
  t.SetFontSize(20.0f);
  t.SetAlignment(TextAnchor::MiddleCenter);
  t.SetBold(true);
  t.SetColor(kGunHudWhite);
  // The caption is stretched over the whole button and would otherwise take the touches meant for
  // the image behind it.
  t.SetRaycastTarget(false);
  return button;
}

// Returns the fill image, not the back, because the fill is what the gun screen has to change. The
// name serves as both the caption and the stem of the object names.
Image& GunHudBar(Scene& scene, const std::string& name, GameObject& parent, Vec2 position) {
  GunHudText(scene, name + "Label", parent, {0.0f, 1.0f}, {0.0f, 1.0f}, position, {120.0f, 24.0f}, name, 18.0f);
  GameObject& back = GunHudObject(scene, name + "Bar", parent);
  // The caption is 120 wide, so the bar starts 10 units after it. The 4 units down centre a bar 16
  // high on a caption 24 high: 4 + 16 + 4.
  GunHudRect(back, {0.0f, 1.0f}, {0.0f, 1.0f}, position + Vec2(130.0f, -4.0f), {230.0f, 16.0f});
  back.AddComponent<Image>().SetColor({0.0f, 0.0f, 0.0f, 0.6f});
  GameObject& fill = GunHudObject(scene, name + "Filler", back);
  fill.AddComponent<RectTransform>().Stretch();
  Image& image = fill.AddComponent<Image>();
  image.SetColor({1.0f, 0.75f, 0.2f, 1.0f});
  image.SetRaycastTarget(false);
  image.SetType(Image::Type::Filled);
  image.SetFillMethod(Image::FillMethod::Horizontal);
  image.SetFillOrigin(0);
  return image;
}

// Bar values of the guns on the screen: name, power, damage, range, reload speed.
struct GunHudStat {
  const char* name;
  // Shares of a full bar, from 0 to 1. They are only for display: they are copied to GunStats and
  // not taken from the weapons, so a change to a weapon needs a matching change here.
  float power, damage, range, reload;
  // In this file the slot only finds the model to copy for the preview; 0 means the built-in sword
  // shape.
  int slot;  // inventory slot the entry selects
};
// The order of the rows is the order in which the screen receives its guns.
constexpr GunHudStat kGunHudStats[] = {
    {"SWORD", 0.5f, 0.45f, 0.1f, 1.0f, 0},
    {"SMG", 0.35f, 0.3f, 0.55f, 0.8f, kSmgSlot},
    {"RIFLE", 0.55f, 0.5f, 0.85f, 0.6f, kRifleSlot},
    {"SHOTGUN", 0.8f, 0.75f, 0.3f, 0.35f, kShotgunSlot},
    {"ROCKET LAUNCHER", 1.0f, 1.0f, 0.7f, 0.2f, kRocketSlot},
};

// A preview: a copy of the weapon's shapes, hidden until the screen shows it.
GameObject& GunHudPreview(Scene& scene, GameObject& holder, const GunHudStat& stat, GameObject* model) {
  GameObject& preview = GunHudObject(scene, std::string("Preview") + stat.name, holder);
  preview.GetTransform().SetLocalPosition(Vec3(0.0f));
  RenderSystem* system = scene.GetEngine().GetSystem<RenderSystem>();
  // Adds one box to the preview, placed in the preview's own space.
  auto shape = [&](Vec3 at, Vec3 size, Vec4 colour) {
    GameObject& part = GunHudObject(scene, "PreviewPart", preview);
    part.GetTransform().SetLocalPosition(at);
    part.GetTransform().SetLocalScale(size);
    // Lit from within, so the preview reads clearly whatever the street's light.
    const Vec4 bright(Vec3(colour) * 1.6f + Vec3(0.15f), 1.0f);
    // Each channel is scaled and lifted so that dark parts still show: 0.25 becomes 0.25 * 1.6 +
    // 0.15 = 0.55, and half of that, 0.275, is emitted. Opacity is set to 1 whatever the source
    // had. Each box has its own material, because the colours differ.
    auto material = std::make_shared<Material>("GunPreview", bright);
    material->SetColor("_EmissionColor", Vec4(Vec3(bright) * 0.5f, 1.0f));
    // Boxes share the render system's mesh; without a render system each makes its own.
    part.AddComponent<MeshRenderer>(system ? system->SharedMesh(PrimitiveType::Box) : MakePrimitive(PrimitiveType::Box),
                                    material);
  };
  if (model) {
    // The gun's own boxes, centred on the preview.
    for (Transform* child : model->GetTransform().Children()) {
      // Only direct children are looked at, and those without a mesh are passed over.
      const MeshRenderer* mesh = child->Owner().GetComponent<MeshRenderer>();
      if (!mesh) continue;
      // Moves the model back 0.6 along its length, so a box at z 0.6 lands on the preview's
      // origin. Position and scale are carried over, rotation is not.
      const Vec3 at = child->LocalPosition() - Vec3(0.0f, 0.0f, 0.6f);
      shape(at, child->LocalScale(), mesh->SharedMaterial() ? mesh->SharedMaterial()->Color() : kGunHudWhite);
    }
  } else {
    // A blade 2.4 long, from z -1.2 to 1.2. The cross piece below is 0.1 thick around -1.15, so it
    // ends flush with the blade at -1.2.
    shape({0.0f, 0.0f, 0.0f}, {0.1f, 0.3f, 2.4f}, {0.8f, 0.85f, 0.92f, 1.0f});
    shape({0.0f, 0.0f, -1.15f}, {0.2f, 0.7f, 0.1f}, {0.25f, 0.12f, 0.08f, 1.0f});
  }
  preview.AddComponent<RotateAroundGun>();
  preview.SetActive(false);
  return preview;
}

}  // namespace

void AddGunHud(Scene& scene, GameObject& ui, GameObject& robot_controls, GameObject& robot, GameObject& camera,
               GameManager& gm) {
  CharacterInventory* inventory = robot.GetComponent<CharacterInventory>();
  ShooterAbility* shooter = robot.GetComponent<ShooterAbility>();
  // Runs before anything is created, so a robot without an inventory or a shooter gets no
  // half-built HUD. Finding the ammunition window means the HUD is already there, and a second
  // call adds nothing.
  if (!inventory || !shooter || robot_controls.GetTransform().Find("AmmoWindow")) return;

  // The crosshair in the middle of the screen: shots go where it points.
  GameObject& crosshair = GunHudObject(scene, "Crosshair", ui);
  GunHudRect(crosshair, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {30.0f, 30.0f});
  // Two thin bars crossing at the centre: the first is 30 wide and 3 high, the second the reverse.
  for (int i = 0; i < 2; ++i) {
    GameObject& line = GunHudObject(scene, i == 0 ? "CrosshairH" : "CrosshairV", crosshair);
    GunHudRect(line, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, i == 0 ? Vec2(30.0f, 3.0f) : Vec2(3.0f, 30.0f));
    Image& image = line.AddComponent<Image>();
    image.SetColor({1.0f, 1.0f, 1.0f, 0.85f});
    // The crosshair covers the middle of the screen and must not take touches there.
    image.SetRaycastTarget(false);
  }
  gm.Crosshair = crosshair.GetRef();

  // The ammunition window under the bars: the gun's icon and name, magazine / reserve. It and the gun keys
  // belong to the robot's controls, so the vehicle forms do not show or answer them.
  GameObject& window = GunHudObject(scene, "AmmoWindow", robot_controls);
  // The pause button's row ends at -92 - 56 = -148, so the window starts 12 units below it.
  GunHudRect(window, {0.0f, 1.0f}, {0.0f, 1.0f}, {24.0f, -160.0f}, {300.0f, 64.0f});
  window.AddComponent<Image>().SetColor(kGunHudPanel);
  GameObject& icon = GunHudObject(scene, "WeaponIcon", window);
  GunHudRect(icon, {0.0f, 0.5f}, {0.0f, 0.5f}, {8.0f, 0.0f}, {48.0f, 48.0f});
  Image& icon_image = icon.AddComponent<Image>();
  icon_image.SetColor({1.0f, 0.75f, 0.2f, 1.0f});
  // Aligned right, while the reserve is aligned left, so both numbers stay against the slash as
  // their digit counts change. Across the 300 units: icon 8 to 56, magazine 70 to 160, slash 162
  // to 182, reserve 186 to 286.
  Text& mag = GunHudText(scene, "MagCounter", window, {0.0f, 0.5f}, {0.0f, 0.5f}, {70.0f, 0.0f}, {90.0f, 48.0f}, "0",
                         34.0f, TextAnchor::MiddleRight);
  GunHudText(scene, "AmmoSlash", window, {0.0f, 0.5f}, {0.0f, 0.5f}, {162.0f, 0.0f}, {20.0f, 48.0f}, "/", 28.0f,
             TextAnchor::MiddleCenter);
  Text& reserve = GunHudText(scene, "InventoryCounter", window, {0.0f, 0.5f}, {0.0f, 0.5f}, {186.0f, 0.0f},
                             {100.0f, 48.0f}, "0", 24.0f);
  // A child of the whole interface, not of the window, so that it can sit centred at the top of
  // the screen. It starts hidden and the counter holds the reference to it.
  Text& warning = GunHudText(scene, "AmmoRechargeMessage", ui, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -160.0f},
                             {700.0f, 40.0f}, AmmoCounter::kRechargeMessage, 26.0f, TextAnchor::MiddleCenter,
                             {1.0f, 0.6f, 0.2f, 1.0f});
  warning.Owner().SetActive(false);
  AmmoCounter& counter = window.AddComponent<AmmoCounter>();
  counter.MagCounter = RefOf(mag);
  counter.InventoryCounter = RefOf(reserve);
  counter.RechargeMessage = RefOf(warning);

  // One package gun beside each of the robot's guns, in slot order from slot 1.
  for (int slot = 1; slot < static_cast<int>(inventory->weapons.size()); ++slot) {
    auto* gun = dynamic_cast<RangedWeapon*>(inventory->weapons[static_cast<size_t>(slot)].Get());
    // The cast gives null for an empty slot as well as for a weapon that is not ranged. A skipped
    // slot adds no entry, so the index in the counter's list equals slot - 1 only while every slot
    // from 1 up holds a ranged weapon.
    if (!gun) continue;
    // The package gun and its mirror go on the weapon's own object, so they live and die with it.
    ShooterGun& package = gun->Owner().AddComponent<ShooterGun>();
    GunHudAmmoMirror& mirror = gun->Owner().AddComponent<GunHudAmmoMirror>();
    mirror.weapon = RefOf(*gun);
    mirror.package = RefOf(package);
    counter.Weapons.push_back(RefOf(package));
  }

  InventoryGamePlayUIUpdater& icons = robot.AddComponent<InventoryGamePlayUIUpdater>();
  icons.weaponIcon.push_back(RefOf(icon_image));
  // Subscribed during the scene build, so that the updater is listening when the controller raises
  // its event.
  if (RobotController* controller = robot.GetComponent<RobotController>())
    controller->onInit.Add(&icons, &InventoryGamePlayUIUpdater::OnInit);

  // HUD buttons: the gun screen beside pause (under the screen itself), reload high on the right.
  GunHudKeys& keys = robot_controls.AddComponent<GunHudKeys>();
  keys.shooter = RefOf(*shooter);
  // Centred at 340 and 110 wide, it spans 285 to 395, just right of the free coins button, which
  // ends at 278. Its height matches that row, -92 to -148.
  GunHudButton(scene, "GunScreenButton", robot_controls, {0.0f, 1.0f}, {340.0f, -120.0f}, {110.0f, 56.0f}, "GUNS  TAB", &keys,
               &GunHudKeys::OpenScreen);
  GunHudButton(scene, "ReloadButton", robot_controls, {1.0f, 0.0f}, {-90.0f, 570.0f}, {110.0f, 50.0f}, "RELOAD  T",
               &keys, &GunHudKeys::Reload);

  // The gun screen: stats and buttons on the left, the preview spinning in the clear right half.
  GameObject& screen = GunHudObject(scene, "InventoryInterface", ui);
  // The screen itself has no image, so the half beside the panel stays clear for the preview.
  screen.AddComponent<RectTransform>().Stretch();
  GameObject& panel = GunHudObject(scene, "InventoryPanel", screen);
  GunHudRect(panel, {0.0f, 0.5f}, {0.0f, 0.5f}, {40.0f, 0.0f}, {460.0f, 520.0f});
  panel.AddComponent<Image>().SetColor(kGunHudPanel);
  GunHudText(scene, "InventoryTitle", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -20.0f}, {420.0f, 40.0f}, "GUNS", 32.0f,
             TextAnchor::MiddleCenter);
  Text& name = GunHudText(scene, "GunNameText", panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -80.0f}, {420.0f, 40.0f},
                          "", 28.0f, TextAnchor::MiddleCenter, {1.0f, 0.85f, 0.3f, 1.0f});
  // Sits on the screen object itself, which is why the keys can tell from its owner whether the
  // screen is open.
  GunInventory& guns = screen.AddComponent<GunInventory>();
  guns.GunNameText = RefOf(name);
  guns.PowerFiller = RefOf(GunHudBar(scene, "POWER", panel, {30.0f, -150.0f}));
  guns.DamageFiller = RefOf(GunHudBar(scene, "DAMAGE", panel, {30.0f, -190.0f}));
  guns.RangeFiller = RefOf(GunHudBar(scene, "RANGE", panel, {30.0f, -230.0f}));
  guns.ReloadFiller = RefOf(GunHudBar(scene, "RELOAD", panel, {30.0f, -270.0f}));
  // These four buttons call the same methods as the keys in GunHudKeys, so touch and keyboard
  // behave alike.
  GunHudButton(scene, "PreviousGunButton", panel, {0.5f, 0.0f}, {-110.0f, 150.0f}, {190.0f, 56.0f}, "< PREV",
               &guns, &GunInventory::PreviousItem);
  GunHudButton(scene, "NextGunButton", panel, {0.5f, 0.0f}, {110.0f, 150.0f}, {190.0f, 56.0f}, "NEXT >", &guns,
               &GunInventory::NextItem);
  GunHudButton(scene, "SelectGunButton", panel, {0.5f, 0.0f}, {-110.0f, 70.0f}, {190.0f, 56.0f}, "SELECT", &guns,
               &GunInventory::SelectGun);
  GunHudButton(scene, "BackGunButton", panel, {0.5f, 0.0f}, {110.0f, 70.0f}, {190.0f, 56.0f}, "BACK", &guns,
               &GunInventory::Back);
  GunHudText(scene, "GunScreenKeys", panel, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 14.0f}, {440.0f, 28.0f},
             "LEFT / RIGHT  choose    ENTER  select    TAB  back", 15.0f, TextAnchor::MiddleCenter);

  // A child of the camera, so the previews keep their place in the picture wherever the camera
  // looks.
  GameObject& holder = GunHudObject(scene, "GunPreviews", camera);
  // Side on to the camera, to the right of the robot.
  holder.GetTransform().SetLocalPosition({2.6f, -0.3f, 6.0f});
  // The models are long in z, which points away from the camera; a quarter turn lays that length
  // across the view.
  holder.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
  holder.GetTransform().SetLocalScale(Vec3(1.4f));
  for (const GunHudStat& stat : kGunHudStats) {
    // The tests run left to right, so the list is indexed only after the slot is known to be
    // inside it. Slot 0, a slot past the end and an empty slot all give null, and the preview then
    // uses the sword shape.
    GameObject* model = stat.slot > 0 && stat.slot < static_cast<int>(inventory->weapons.size()) &&
                                inventory->weapons[static_cast<size_t>(stat.slot)]
                            ? &inventory->weapons[static_cast<size_t>(stat.slot)]->Owner()
                            : nullptr;
    // The preview and its stats are added in the same pass, so one index fits both lists. Adding
    // to or skipping one alone would show a gun with another gun's bars.
    guns.Guns.push_back(GunHudPreview(scene, holder, stat, model).GetRef());
    // The screen object carries one of these per gun, so they must be reached through GunsData; a
    // lookup by type could not tell them apart.
    GunStats& stats = screen.AddComponent<GunStats>();
    stats.Name = stat.name;
    stats.Power = stat.power;
    stats.Damage = stat.damage;
    stats.Range = stat.range;
    stats.Reload = stat.reload;
    guns.GunsData.push_back(RefOf(stats));
  }
  gm.InventoryInterface = screen.GetRef();

  // Linked this late because the keys are created before the screen. Without it the keys would
  // never see the screen as open, and opening would not reset the list.
  keys.screen = RefOf(guns);
  screen.AddComponent<GunHudPreviewHolder>().previews = holder.GetRef();
  // Hidden directly, so the start state does not depend on the screen's disable hook having run.
  holder.SetActive(false);
  screen.SetActive(false);

  // Lock-on markers over soldiers in front of the camera.
  ShowAimTarget& markers = robot.AddComponent<ShowAimTarget>();
  markers.targetShowAimTag = {"Enemy", "TrafficCar"};
  markers.aimShowDirection = 0.92f;
}

}  // namespace mc
