// The main menu scene: balances, the robot, car and animal catalogues with their preview models, the mode
// screen, the video dialogs and the loader.
#include <memory>
#include <string>

#include "content/CatalogueLooks.h"
#include "content/FrontScenes.h"
#include "content/SaveNoticeUi.h"
#include "content/Sounds.h"
#include "content/robot/RobotFigure.h"
#include "frontend/MainMenu.h"
#include "frontend/MenuKeys.h"
#include "frontend/RobotSelection.h"
#include "frontend/ScreenList.h"
#include "frontend/SplashScript.h"
#include "platform/audio/AudioListenerComponent.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/FbAnalytics.h"
#include "services/UserConsentManager.h"

namespace mc {

namespace {

// Shared palette, as red, green, blue and alpha from 0 to 1. The alpha matters where a colour is
// used as a backdrop: kMenuNight is opaque, so a window painted with it hides the 3D view behind,
// while kMenuPanel at 0.92 lets a little of the scene through.
constexpr Vec4 kMenuNight{0.04f, 0.05f, 0.09f, 1.0f};
constexpr Vec4 kMenuPanel{0.08f, 0.10f, 0.15f, 0.92f};
constexpr Vec4 kMenuOrange{0.95f, 0.55f, 0.12f, 1.0f};
constexpr Vec4 kMenuBlue{0.20f, 0.45f, 0.85f, 1.0f};
constexpr Vec4 kMenuGreen{0.20f, 0.65f, 0.30f, 1.0f};
constexpr Vec4 kMenuGrey{0.30f, 0.33f, 0.40f, 1.0f};
constexpr Vec4 kMenuBarBack{0.18f, 0.20f, 0.26f, 1.0f};
constexpr Vec4 kMenuWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Where each catalogue's models stand, far enough apart that one camera sees one catalogue.
constexpr Vec3 kMenuRobotStage{0.0f, 0.0f, 0.0f};
constexpr Vec3 kMenuCarStage{60.0f, 0.0f, 0.0f};
constexpr Vec3 kMenuAnimalStage{120.0f, 0.0f, 0.0f};

// Turns a preview model parent slowly, so the models show from every side.
class MenuTurntable : public Component {
 public:
  // At 25 degrees a second a full turn takes 360 / 25 = 14.4 seconds.
  float degrees_per_second = 25.0f;
  void OnUpdate() override {
    // The angle is worked out from the total game time instead of being added up each frame, so it
    // does not drift with the frame rate and all children share one heading. Browsing to another
    // model therefore keeps the same angle. At 20 seconds the yaw is 500 degrees, which is the
    // same as 140. The child's whole local rotation is overwritten, so a model that needs a fixed
    // tilt must carry it on an object below the child.
    for (Transform* child : GetTransform().Children())
      child->SetLocalEulerAngles({0.0f, static_cast<float>(GetTime().GameTime()) * degrees_per_second, 0.0f});
  }
};

// Places a fixed-size rectangle. Both anchors are the same point and the pivot is the centre, so
// `position` is the distance from that point of the parent to the node's centre, and `size` is the
// real size instead of a difference from the parent's. For example, the balances box uses anchor
// {1, 1}, position {-205, -40} and size {400, 64}, which leaves its right edge 5 units inside the
// parent and its top edge 8 units below the top.
GameObject& MenuNode(Scene& scene, GameObject& parent, const char* name, Vec2 position, Vec2 size,
                     Vec2 anchor = {0.5f, 0.5f}) {
  GameObject& o = scene.CreateObject(name, &parent.GetTransform());
  auto& rect = o.AddComponent<RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return o;
}

// Builds a centred white label on a MenuNode. The reference is returned so that callers can
// recolour it, turn on wrapping or keep a Ref to text that changes later.
Text& MenuText(Scene& scene, GameObject& parent, const char* name, const std::string& text, Vec2 position,
               Vec2 size, float font_size, bool bold = false, Vec2 anchor = {0.5f, 0.5f}) {
  GameObject& o = MenuNode(scene, parent, name, position, size, anchor);
  Text& t = o.AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(font_size);
  t.SetBold(bold);
  t.SetAlignment(TextAnchor::MiddleCenter);
  t.SetColor(kMenuWhite);
  // Labels lie on top of buttons and panels, so they are taken out of hit testing; otherwise a
  // label could catch the touch meant for the button under it.
  t.SetRaycastTarget(false);
  return t;
}

// Makes a full-size layer under `parent`. A null `backdrop` adds no Image at all, which the
// catalogue windows rely on: their preview camera's picture has to show through. The window is
// left active, so a caller that wants it hidden at first must do that itself.
GameObject& MenuWindow(Scene& scene, GameObject& parent, const char* name, const Vec4* backdrop) {
  GameObject& o = scene.CreateObject(name, &parent.GetTransform());
  o.AddComponent<RectTransform>().Stretch();
  if (backdrop) o.AddComponent<Image>().SetColor(*backdrop);
  return o;
}

// A labelled button that calls a menu (or catalogue) operation, with the click sound first.
template <class C>
Button& MenuButton(Scene& scene, GameObject& parent, const char* name, const std::string& label, Vec2 position,
                   Vec2 size, const Vec4& colour, C* target, void (C::*method)(), MainMenu* click = nullptr,
                   Vec2 anchor = {0.5f, 0.5f}) {
  GameObject& o = MenuNode(scene, parent, name, position, size, anchor);
  o.AddComponent<Image>().SetColor(colour);
  Button& button = o.AddComponent<Button>();
  // Added before the real operation to keep the click ahead of it. A null `click` gives a silent
  // button.
  if (click) button.AddListener(click, &MainMenu::PlayClickSound);
  button.AddListener(target, method);
  // The font follows the button height, so the label keeps its proportion: a 96 unit button gets
  // 96 * 0.42 = 40.3, a 64 unit one about 26.9. Width is not considered, so a long label needs a
  // wide enough button.
  MenuText(scene, o, "Label", label, {0.0f, 0.0f}, size, size.y * 0.42f, true);
  return button;
}

// A dialog box: a dimmed backdrop that swallows touches, a panel with a message, and its buttons added by
// the caller under the returned panel.
GameObject& MenuDialog(Scene& scene, GameObject& parent, const char* name, const std::string& message,
                       Text** message_text = nullptr) {
  constexpr Vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
  GameObject& window = MenuWindow(scene, parent, name, &kDim);
  GameObject& panel = MenuNode(scene, window, "Panel", {0.0f, 0.0f}, {620.0f, 300.0f});
  panel.AddComponent<Image>().SetColor(kMenuPanel);
  Text& text = MenuText(scene, panel, "Message", message, {0.0f, 50.0f}, {580.0f, 140.0f}, 30.0f, true);
  text.SetWrap(true);
  // Hands out the message text for dialogs whose wording changes at run time; callers with a fixed
  // message leave the pointer null.
  if (message_text) *message_text = &text;
  // The window, not the panel, is what gets switched on and off, since it also holds the dimmed
  // backdrop. Callers receive the panel, so they reach the window through the panel's parent when
  // they store a Ref for showing the dialog.
  window.SetActive(false);
  return panel;
}

// One row of the stats panel. The label is centred at x = -105 and 150 wide, covering -180 to -30;
// the bar is centred at 80 and 200 wide, covering -20 to 180. Both fit the 380 unit panel, which
// runs from -190 to 190. The returned image is the coloured part, not its grey backing.
Image& MenuBar(Scene& scene, GameObject& parent, const char* name, const char* label, float y) {
  MenuText(scene, parent, name, label, {-105.0f, y}, {150.0f, 30.0f}, 19.0f, true);
  GameObject& back = MenuNode(scene, parent, "BarBack", {80.0f, y}, {200.0f, 18.0f});
  back.AddComponent<Image>().SetColor(kMenuBarBack);
  GameObject& fill = scene.CreateObject(std::string(name) + "Filler", &back.GetTransform());
  fill.AddComponent<RectTransform>().Stretch();
  Image& bar = fill.AddComponent<Image>();
  bar.SetColor(kMenuOrange);
  // The fill image stays stretched over the whole backing and its visible length comes from its
  // fill amount, so a stat can be shown by setting one fraction without touching the layout.
  bar.SetType(Image::Type::Filled);
  bar.SetFillMethod(Image::FillMethod::Horizontal);
  return bar;
}

std::shared_ptr<Mesh> MenuMesh(Scene& scene, PrimitiveType type) {
  return RenderSystem::PrimitiveMesh(scene.GetEngine(), type);
}

// Adds one primitive as a child of `parent`. Position, rotation and scale are all local, so a
// model built from these shapes moves and turns as a unit with its root. The material is shared
// with the other shapes given the same pointer, and recolouring it changes them all.
void MenuShape(Scene& scene, GameObject& parent, const char* name, PrimitiveType type, const Vec3& at,
               const Vec3& scale, const std::shared_ptr<Material>& material, const Vec3& euler = Vec3(0.0f)) {
  GameObject& o = scene.CreateObject(name, &parent.GetTransform());
  o.GetTransform().SetLocalPosition(at);
  o.GetTransform().SetLocalEulerAngles(euler);
  o.GetTransform().SetLocalScale(scale);
  o.AddComponent<MeshRenderer>(MenuMesh(scene, type), material);
}

// Recolours a robot figure's shared armour and accent materials.
void MenuPaintRobot(GameObject& root, const RobotLook& look) {
  // Materials are picked by name, so the names here must match those BuildRobotFigure gives them;
  // a mismatch leaves the robot in its default colours without any error. Several renderers may
  // share one material, in which case the same colour is just written again. Each figure must have
  // its own material instances, or painting the last robot would recolour the earlier ones.
  for (MeshRenderer* renderer : root.GetComponentsInChildren<MeshRenderer>(true)) {
    const std::shared_ptr<Material>& material = renderer->SharedMaterial();
    if (!material) continue;
    if (material->Name() == "RobotArmour") material->SetColor(look.armour);
    if (material->Name() == "RobotAccent") material->SetColor(look.accent);
  }
}

// Builds a simple car with its root at ground level and its front towards +z. The heights are
// chosen to stack: the body is centred at 0.75 and 0.7 high, so it ends at 1.1, where the cabin
// (centre 1.4, height 0.6) begins. The materials are created on each call, so every car keeps its
// own colours.
void MenuBuildCar(Scene& scene, GameObject& root, const VehicleLook& look) {
  auto body = std::make_shared<Material>("CarBody", look.body);
  auto trim = std::make_shared<Material>("CarTrim", look.trim);
  auto tyre = std::make_shared<Material>("CarTyre", Vec4(0.08f, 0.08f, 0.09f, 1.0f));
  MenuShape(scene, root, "Body", PrimitiveType::Box, {0.0f, 0.75f, 0.0f}, {2.0f, 0.7f, 4.4f}, body);
  MenuShape(scene, root, "Cabin", PrimitiveType::Box, {0.0f, 1.4f, -0.3f}, {1.7f, 0.6f, 2.2f}, trim);
  int i = 0;
  // The order must match the loops below: z is the outer loop with the front first, x the inner
  // one with the left first, giving front left, front right, rear left, rear right. The cylinders
  // are turned 90 degrees about z to lay their axis across the car, and their centre height of
  // 0.42 is half the 0.84 scale, which rests them on the ground.
  static const char* const kWheelNames[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (float z : {1.4f, -1.4f})
    for (float x : {-1.0f, 1.0f})
      MenuShape(scene, root, kWheelNames[i++], PrimitiveType::Cylinder, {x, 0.42f, z}, {0.84f, 0.15f, 0.84f}, tyre,
                {0.0f, 0.0f, 90.0f});
}

// Builds a horse from primitives, standing on its root: the legs are 1.2 high and centred at 0.6,
// so they reach down to 0. The capsule is turned 90 degrees about x to lie along the z axis. The
// mane is tilted by the same -35 degrees as the neck so that it follows it, and it shares the trim
// coloured material with the wings.
void MenuBuildHorse(Scene& scene, GameObject& root, const VehicleLook& look, bool wings) {
  auto body = std::make_shared<Material>("HorseBody", look.body);
  auto mane = std::make_shared<Material>("HorseWings", look.trim);
  MenuShape(scene, root, "Body", PrimitiveType::Capsule, {0.0f, 1.7f, 0.0f}, {1.0f, 1.2f, 1.0f}, body,
            {90.0f, 0.0f, 0.0f});
  MenuShape(scene, root, "Neck", PrimitiveType::Box, {0.0f, 2.4f, 1.05f}, {0.45f, 1.1f, 0.5f}, body,
            {-35.0f, 0.0f, 0.0f});
  MenuShape(scene, root, "Head", PrimitiveType::Box, {0.0f, 2.95f, 1.55f}, {0.42f, 0.45f, 0.9f}, body,
            {20.0f, 0.0f, 0.0f});
  MenuShape(scene, root, "Mane", PrimitiveType::Box, {0.0f, 2.6f, 0.85f}, {0.12f, 0.9f, 0.35f}, mane,
            {-35.0f, 0.0f, 0.0f});
  static const char* const kLegNames[] = {"LegFL", "LegFR", "LegRL", "LegRR"};
  int i = 0;
  for (float z : {0.8f, -0.8f})
    for (float x : {-0.3f, 0.3f})
      MenuShape(scene, root, kLegNames[i++], PrimitiveType::Box, {x, 0.6f, z}, {0.22f, 1.2f, 0.22f}, body);
  // The wings are the only difference between the two kinds of model; opposite 20 degree tilts
  // make them a mirrored pair.
  if (wings) {
    MenuShape(scene, root, "WingL", PrimitiveType::Box, {-1.0f, 2.3f, 0.0f}, {1.6f, 0.08f, 0.9f}, mane,
              {0.0f, 0.0f, 20.0f});
    MenuShape(scene, root, "WingR", PrimitiveType::Box, {1.0f, 2.3f, 0.0f}, {1.6f, 0.08f, 0.9f}, mane,
              {0.0f, 0.0f, -20.0f});
  }
}

// Puts a camera in front of a stage, 3.2 up and 10.5 back, pitched down 10 degrees. Over that
// distance the view line drops 10.5 * tan(10) = 1.85, so it passes about 1.35 above the stage
// origin, around the middle of the models. Pass `active` as false for a camera that belongs to a
// screen not yet open.
GameObject& MenuCamera(Scene& scene, const char* name, const Vec3& stage, bool active) {
  GameObject& o = scene.CreateObject(name);
  o.GetTransform().SetPosition(stage + Vec3(0.0f, 3.2f, -10.5f));
  o.GetTransform().SetRotation(Euler(10.0f, 0.0f, 0.0f));
  Camera& camera = o.AddComponent<Camera>();
  camera.SetClearFlags(CameraClear::SolidColor);
  camera.SetBackgroundColor({0.10f, 0.12f, 0.18f, 1.0f});
  o.SetActive(active);
  return o;
}

// Creates the hidden parent that a catalogue's models hang from. The podium is a separate root
// object instead of a child, because the turntable overwrites the rotation of every child. It
// follows that hiding the stage hides the models but leaves the podium in place.
GameObject& MenuStage(Scene& scene, const char* name, const Vec3& at) {
  GameObject& stage = scene.CreateObject(name);
  stage.GetTransform().SetPosition(at);
  stage.AddComponent<MenuTurntable>();
  auto floor = std::make_shared<Material>(std::string(name) + "Floor", Vec4(0.2f, 0.22f, 0.28f, 1.0f));
  GameObject& podium = scene.CreateObject(std::string(name) + "Podium");
  podium.GetTransform().SetPosition(at + Vec3(0.0f, -0.1f, 0.0f));
  podium.GetTransform().SetLocalScale({7.0f, 0.1f, 7.0f});
  podium.AddComponent<MeshRenderer>(MenuMesh(scene, PrimitiveType::Cylinder), floor);
  stage.SetActive(false);
  return stage;
}

// The window of one catalogue: name, four bars, price, lock, the browse arrows and the buy, select and back
// buttons. Returns the bars in order.
struct MenuCatalogueUi {
  // Plain pointers to objects that belong to the scene. They are only used while the scene is
  // being built, to fill the Refs of the matching catalogue, and should not be kept longer.
  GameObject* window = nullptr;
  Text* name = nullptr;
  Image* bars[4] = {};
  Text* price = nullptr;
};

// Builds the part all three catalogues have in common and wires it both ways: the buttons call the
// catalogue or the menu, and the catalogue receives Refs to the objects it shows and hides.
// Browsing and buying go to the catalogue, while `select` and `back` are menu methods, because
// they change the screen. The caller still has to connect the name, bars and price, whose fields
// differ between catalogues.
MenuCatalogueUi MenuCatalogueWindow(Scene& scene, GameObject& canvas, const char* name,
                                    const std::array<const char*, 4>& bar_names, SelectionCatalogue& catalogue,
                                    MainMenu& menu, void (MainMenu::*select)(), void (MainMenu::*back)()) {
  MenuCatalogueUi ui;
  GameObject& window = MenuWindow(scene, canvas, name, nullptr);
  ui.window = &window;
  GameObject& panel = MenuNode(scene, window, "StatsPanel", {-440.0f, -40.0f}, {380.0f, 330.0f});
  panel.AddComponent<Image>().SetColor(kMenuPanel);
  ui.name = &MenuText(scene, panel, "ItemName", "", {0.0f, 125.0f}, {360.0f, 50.0f}, 34.0f, true);
  // Rows go down in steps of 40: y = 60, 20, -20 and -60, between the name at 125 and the price at
  // -120. The index in `bars` follows `bar_names`, and callers depend on that when they assign the
  // fillers.
  for (int i = 0; i < 4; ++i) ui.bars[i] = &MenuBar(scene, panel, bar_names[static_cast<std::size_t>(i)], bar_names[static_cast<std::size_t>(i)], 60.0f - 40.0f * static_cast<float>(i));
  ui.price = &MenuText(scene, panel, "PriceTag", "", {0.0f, -120.0f}, {360.0f, 40.0f}, 28.0f, true);
  ui.price->SetColor(kMenuOrange);

  GameObject& locked = MenuNode(scene, window, "Locked", {0.0f, -200.0f}, {260.0f, 54.0f});
  locked.AddComponent<Image>().SetColor({0.6f, 0.1f, 0.1f, 0.85f});
  MenuText(scene, locked, "LockedLabel", "LOCKED", {0.0f, 0.0f}, {260.0f, 54.0f}, 30.0f, true);
  locked.SetActive(false);

  // `catalogue` is a reference to the base class, which lets the pointer and the method agree on
  // one class for the template. Passing a pointer to a derived catalogue with a SelectionCatalogue
  // method would not compile.
  Button& previous = MenuButton(scene, window, "PreviousButton", "<", {-200.0f, -20.0f}, {80.0f, 100.0f}, kMenuGrey,
                                &catalogue, &SelectionCatalogue::PreviousItem, &menu);
  Button& next = MenuButton(scene, window, "NextButton", ">", {200.0f, -20.0f}, {80.0f, 100.0f}, kMenuGrey,
                            &catalogue, &SelectionCatalogue::NextItem, &menu);
  Button& buy = MenuButton(scene, window, "BuyButton", "BUY", {380.0f, -280.0f}, {240.0f, 80.0f}, kMenuGreen,
                           &catalogue, &SelectionCatalogue::Buy, &menu);
  Button& go = MenuButton(scene, window, "SelectButton", "SELECT", {380.0f, -280.0f}, {240.0f, 80.0f}, kMenuOrange,
                          &menu, select, &menu);
  Button& back_button = MenuButton(scene, window, "BackButton", "BACK", {-520.0f, -300.0f}, {180.0f, 64.0f},
                                   kMenuGrey, &menu, back, &menu);
  // BUY and SELECT occupy exactly the same spot, so only one of them should be visible at a time.
  // The window starts with SELECT showing.
  buy.Owner().SetActive(false);

  GameObject& no_cash = MenuDialog(scene, window, "NoCashWindow", "NOT ENOUGH COINS!\nWatch a video for free coins.");
  MenuButton(scene, no_cash, "NoCashFreeCoinsButton", "FREE COINS", {-140.0f, -90.0f}, {240.0f, 70.0f}, kMenuGreen,
             &menu, &MainMenu::AddCoinsRequest, &menu);
  MenuButton(scene, no_cash, "NoCashOkButton", "OK", {140.0f, -90.0f}, {200.0f, 70.0f}, kMenuGrey, &menu,
             &MainMenu::CloseDialogs, &menu);

  catalogue.Locked = locked.GetRef();
  catalogue.PreviousItemButton = previous.Owner().GetRef();
  catalogue.NextItemButton = next.Owner().GetRef();
  catalogue.BuySingleItemButton = buy.Owner().GetRef();
  // This is the SELECT button that leads to the next screen, not the ">" arrow, which is
  // NextItemButton above.
  catalogue.NextButton = go.Owner().GetRef();
  catalogue.BackButton = back_button.Owner().GetRef();
  // `no_cash` is the inner panel; the window around it is the object that was made inactive.
  // Storing the panel here would leave the dialog invisible when it is switched on.
  catalogue.NoCashWindow = no_cash.GetTransform().Parent()->Owner().GetRef();
  catalogue.MainMenuController = RefOf(menu);
  window.SetActive(false);
  return ui;
}

// Creates the data object for one catalogue item and returns it so the caller can add the stats
// particular to its type. All three catalogues share one holder and count from 0, so object names
// such as "Entry0" occur more than once; find entries through the stored Refs, not by name.
template <class Stats>
Stats& MenuEntry(Scene& scene, GameObject& holder, int index, const char* name, const char* key_stem, int price) {
  GameObject& o = scene.CreateObject(std::string("Entry") + std::to_string(index), &holder.GetTransform());
  Stats& stats = o.template AddComponent<Stats>();
  stats.Index = index;
  stats.Name = name;
  stats.Key = key_stem;
  stats.UnlockPrice = price;
  // A price of 0 marks an item as owned from the start, so making an item free in the looks table
  // also unlocks it.
  stats.DefaultUnlockedItem = price == 0;
  return stats;
}

// Fills one of the menu's link fields from the settings and adds the button that opens it. `field`
// is a reference to the menu's own string, so the assignment is what gives the menu its address.
// The button hangs from the bottom centre of the window: at y = 40 and 56 high it covers 12 to 68
// units above the edge.
void MenuLinkButton(Scene& scene, GameObject& parent, const Settings& settings, const char* setting,
                    std::string& field, const char* name, const char* label, float x, MainMenu& menu,
                    void (MainMenu::*open)()) {
  field = settings.GetString(setting);
  Button& button = MenuButton(scene, parent, name, label, {x, 40.0f}, {200.0f, 56.0f}, kMenuGrey, &menu, open, &menu,
                              {0.5f, 0.0f});
  // Without a configured address there is nothing to open.
  if (field.empty()) button.Owner().SetActive(false);
}

}  // namespace

// Builds the whole menu in dependency order: services, cameras and stages, then the menu
// controller and catalogues, then their entries, and last the windows that point at all of these.
// The buttons take plain pointers to the controller and catalogues, so those must exist first. The
// order in which children are added to the canvas also matters, since later ones lie over earlier
// ones: screens, header and balances, dialogs, loader.
void BuildMainMenuScene(Scene& scene) {
  const Settings& settings = scene.GetEngine().GetSettings();
  // Earlier scenes normally start these; a run that starts here needs them too.
  if (!FbAnalytics::Instance) scene.CreateObject("FbAnalytics").AddComponent<FbAnalytics>();
  AddAdsServices(scene);
  BuildSaveProblemNotice(scene);
  // These settings live in the render system and not in the scene, so the menu sets its own
  // ambient light and clears fog and skybox instead of inheriting what is there. Without a render
  // system the step is skipped.
  if (RenderSystem* system = scene.GetEngine().GetSystem<RenderSystem>()) {
    system->Settings().ambient_light = {0.45f, 0.47f, 0.52f};
    system->Settings().fog = false;
    system->Settings().skybox.reset();
  }
  GameObject& main_camera = scene.CreateObject("Main Camera");
  main_camera.SetTag("MainCamera");
  main_camera.GetTransform().SetPosition({0.0f, 1.0f, -10.0f});
  Camera& camera = main_camera.AddComponent<Camera>();
  camera.SetClearFlags(CameraClear::SolidColor);
  camera.SetBackgroundColor(kMenuNight);
  // The listener stays while the screens swap their cameras.
  scene.CreateObject("MenuListener").AddComponent<AudioListenerComponent>();
  GameObject& sun = scene.CreateObject("MenuLight");
  sun.GetTransform().SetRotation(Euler(40.0f, -30.0f, 0.0f));
  sun.AddComponent<Light>().SetIntensity(1.0f);

  GameObject& music = scene.CreateObject("MenuBGM");
  AddMusic(music, Sounds::MenuMusic(), true);
  music.AddComponent<MasterSound>();

  GameObject& robots_stage = MenuStage(scene, "Robots", kMenuRobotStage);
  GameObject& cars_stage = MenuStage(scene, "Cars", kMenuCarStage);
  GameObject& animals_stage = MenuStage(scene, "Animals", kMenuAnimalStage);
  GameObject& robot_camera = MenuCamera(scene, "RobotSelectionCamera", kMenuRobotStage, false);
  // Replaces the position MenuCamera chose, moving the camera 0.5 back and 0.2 down for the
  // robots; the 10 degree pitch stays as it was.
  robot_camera.GetTransform().SetPosition(kMenuRobotStage + Vec3(0.0f, 3.0f, -11.0f));
  GameObject& car_camera = MenuCamera(scene, "CarSelectionCamera", kMenuCarStage, false);
  GameObject& animal_camera = MenuCamera(scene, "AnimalSelectionCamera", kMenuAnimalStage, false);
  // Placed 100 units below the stages, so that no model or podium comes into its view.
  GameObject& mode_camera = MenuCamera(scene, "ModeSelectionCamera", Vec3(0.0f, -100.0f, 0.0f), false);

  GameObject& canvas = BuildCanvas(scene, "MenuCanvas");
  GameObject& controller_object = scene.CreateObject("MainMenu");
  MainMenu& menu = controller_object.AddComponent<MainMenu>();
  AudioSource& click = controller_object.AddComponent<AudioSource>();
  menu.SoundPlayer = RefOf(click);
  menu.ClickSound = Sounds::Click();
  menu.MainMenuCamera = main_camera.GetRef();
  menu.ModeSelectionCamera = mode_camera.GetRef();

  GameObject& catalogue_holder = scene.CreateObject("Catalogues");
  RobotSelection& robots = catalogue_holder.AddComponent<RobotSelection>();
  CarSelectionController& cars = catalogue_holder.AddComponent<CarSelectionController>();
  AnimalSelectionController& animals = catalogue_holder.AddComponent<AnimalSelectionController>();
  menu.RobotSelectionController = RefOf(robots);
  menu._CarSelectionController = RefOf(cars);
  menu._AnimalSelectionController = RefOf(animals);

  // Entries and their models. The unlock keys written are "RobotUnlocked1".."3" and the like.
  GameObject& entries = scene.CreateObject("CatalogueEntries");
  // The same index ties everything together: RobotsData[i] and RobotCharacters[i] must describe
  // the same robot, so each pass adds exactly one to both lists. Skipping one of the two would
  // pair later stats with the wrong model.
  for (int i = 0; i < static_cast<int>(kRobotLooks.size()); ++i) {
    const RobotLook& look = kRobotLooks[static_cast<std::size_t>(i)];
    RobotStats& stats = MenuEntry<RobotStats>(scene, entries, i, look.name, "RobotUnlocked", look.price);
    stats.Power = look.power;
    stats.Damage = look.damage;
    stats.Range = look.range;
    stats.Reload = look.reload;
    robots.RobotsData.push_back(RefOf(stats));
    GameObject& model = scene.CreateObject(std::string("Robot") + std::to_string(i), &robots_stage.GetTransform());
    BuildRobotFigure(scene, model);
    // Has to follow BuildRobotFigure, because it looks for materials on renderers that the figure
    // creates.
    MenuPaintRobot(model, look);
    model.SetActive(false);
    robots.RobotCharacters.push_back(model.GetRef());
  }
  for (int i = 0; i < static_cast<int>(kCarLooks.size()); ++i) {
    const VehicleLook& look = kCarLooks[static_cast<std::size_t>(i)];
    CarStats& stats = MenuEntry<CarStats>(scene, entries, i, look.name, "CarUnlocked", look.price);
    stats.Speed = look.speed;
    stats.Handling = look.handling;
    stats.Braking = look.braking;
    stats.Fuel = look.fuel;
    cars.CarsData.push_back(RefOf(stats));
    GameObject& model = scene.CreateObject(std::string("Car") + std::to_string(i), &cars_stage.GetTransform());
    MenuBuildCar(scene, model, look);
    model.SetActive(false);
    cars.CarCharacters.push_back(model.GetRef());
  }
  for (int i = 0; i < static_cast<int>(kAnimalLooks.size()); ++i) {
    const VehicleLook& look = kAnimalLooks[static_cast<std::size_t>(i)];
    // Animals use the same stats type as cars; the separate key stem is what keeps an unlocked
    // animal from counting as an unlocked car with the same index.
    CarStats& stats = MenuEntry<CarStats>(scene, entries, i, look.name, "AnimalUnlocked", look.price);
    stats.Speed = look.speed;
    stats.Handling = look.handling;
    stats.Braking = look.braking;
    stats.Fuel = look.fuel;
    animals.AnimalsData.push_back(RefOf(stats));
    GameObject& model = scene.CreateObject(std::string("Animal") + std::to_string(i), &animals_stage.GetTransform());
    // Only the second animal gets wings. This depends on its place in kAnimalLooks, so reordering
    // that table would give the wings to a different animal.
    MenuBuildHorse(scene, model, look, i == 1);
    model.SetActive(false);
    animals.AnimalsCharacters.push_back(model.GetRef());
  }

  // ---- main menu window ----
  GameObject& main_window = MenuWindow(scene, canvas, "MainMenuWindow", &kMenuNight);
  // The catalogue and mode windows are made inactive as they are built; this one is not, so it is
  // the screen left showing.
  menu.MainMenuWindow = main_window.GetRef();
  MenuText(scene, main_window, "Title", "MECHCITY", {0.0f, 150.0f}, {1000.0f, 120.0f}, 88.0f, true);
  MenuText(scene, main_window, "Subtitle", "ROBOT CITY WARS", {0.0f, 75.0f}, {900.0f, 50.0f}, 30.0f);
  // PLAY starts the chain of screens. Each catalogue's SELECT button leads to the next one:
  // robots, cars, animals, then the mode screen.
  MenuButton(scene, main_window, "PlayButton", "PLAY", {0.0f, -60.0f}, {320.0f, 96.0f}, kMenuOrange, &menu,
             &MainMenu::SwitchToRobotSelection, &menu);
  MenuLinkButton(scene, main_window, settings, "links.rate_us", menu.RateUsLink, "RateUsButton", "RATE US", -230.0f,
                 menu, &MainMenu::RateUs);
  MenuLinkButton(scene, main_window, settings, "links.more_games", menu.MoreGamesLink, "MoreGamesButton",
                 "MORE GAMES", 0.0f, menu, &MainMenu::MoreGames);
  MenuLinkButton(scene, main_window, settings, "links.privacy", menu.PrivacyPolicyLink, "PrivacyPolicyButton",
                 "PRIVACY", 230.0f, menu, &MainMenu::PrivacyPolicy);
  GameObject& top_bar = MenuNode(scene, main_window, "TopBar", {0.0f, -170.0f}, {520.0f, 44.0f});
  top_bar.AddComponent<Image>().SetColor({0.0f, 0.0f, 0.0f, 0.4f});
  MenuText(scene, top_bar, "TopBarText", "WELCOME BACK, PILOT", {0.0f, 0.0f}, {520.0f, 44.0f}, 22.0f);
  menu.TopBar = top_bar.GetRef();

  // ---- catalogue windows ----
  MenuCatalogueUi robot_ui = MenuCatalogueWindow(scene, canvas, "RobotSelectionWindow",
                                                 {"POWER", "DAMAGE", "RANGE", "RELOAD"}, robots, menu,
                                                 &MainMenu::SwitchToCarSelection, &MainMenu::BackToMainMenu);
  robots.RobotSelectionWindow = robot_ui.window->GetRef();
  robots.RobotSelectionCamera = robot_camera.GetRef();
  robots.Robots = robots_stage.GetRef();
  robots.RobotNameText = RefOf(*robot_ui.name);
  // The bar indexes follow the label list passed above: 0 is POWER, 1 DAMAGE, 2 RANGE and 3
  // RELOAD. Changing the order of the labels means changing these lines as well.
  robots.PowerFiller = RefOf(*robot_ui.bars[0]);
  robots.DamageFiller = RefOf(*robot_ui.bars[1]);
  robots.RangeFiller = RefOf(*robot_ui.bars[2]);
  robots.ReloadFiller = RefOf(*robot_ui.bars[3]);
  robots.PriceTag = RefOf(*robot_ui.price);

  MenuCatalogueUi car_ui = MenuCatalogueWindow(scene, canvas, "CarSelectionWindow",
                                               {"SPEED", "HANDLING", "BRAKING", "FUEL"}, cars, menu,
                                               &MainMenu::SwitchToAnimalSelection,
                                               &MainMenu::BackToRobotSelectionFromCarSelection);
  cars.CarSelectionWindow = car_ui.window->GetRef();
  cars.CarSelectionCamera = car_camera.GetRef();
  cars.Cars = cars_stage.GetRef();
  cars.CarNameText = RefOf(*car_ui.name);
  cars.SpeedFiller = RefOf(*car_ui.bars[0]);
  cars.HandlingFiller = RefOf(*car_ui.bars[1]);
  cars.BrakingFiller = RefOf(*car_ui.bars[2]);
  cars.FuelFiller = RefOf(*car_ui.bars[3]);
  cars.PriceTag = RefOf(*car_ui.price);

  MenuCatalogueUi animal_ui = MenuCatalogueWindow(scene, canvas, "AnimalSelectionWindow",
                                                  {"SPEED", "HANDLING", "BRAKING", "STAMINA"}, animals, menu,
                                                  &MainMenu::SwitchToModeSelection,
                                                  &MainMenu::BackToCarSelectionFromAnimalselection);
  animals.AnimalSelectionWindow = animal_ui.window->GetRef();
  animals.AnimalSelectionCamera = animal_camera.GetRef();
  animals.Animals = animals_stage.GetRef();
  animals.AnimalNameText = RefOf(*animal_ui.name);
  animals.SpeedFiller = RefOf(*animal_ui.bars[0]);
  animals.HandlingFiller = RefOf(*animal_ui.bars[1]);
  animals.BrakingFiller = RefOf(*animal_ui.bars[2]);
  // The fourth value is stored as fuel for animals too; only the label on screen says STAMINA.
  animals.FuelFiller = RefOf(*animal_ui.bars[3]);
  animals.PriceTag = RefOf(*animal_ui.price);

  // ---- mode selection ----
  GameObject& mode_window = MenuWindow(scene, canvas, "ModeSelectionWindow", &kMenuNight);
  menu.ModeSelectionWindow = mode_window.GetRef();
  MenuButton(scene, mode_window, "StoryModeButton", "CITY MODE", {-220.0f, 0.0f}, {360.0f, 200.0f}, kMenuOrange,
             &menu, &MainMenu::NextScene, &menu);
  Button& secret = MenuButton(scene, mode_window, "SecretModeButton", "SECRET MODE", {220.0f, 0.0f},
                              {360.0f, 200.0f}, kMenuBlue, &menu, &MainMenu::SwitchToSecretMode, &menu);
  menu.SecretModeButton = secret.Owner().GetRef();
  // The lock is a child of the button, centred and of the same size, so it covers the button
  // completely and disappears along with it.
  GameObject& lock = MenuNode(scene, secret.Owner(), "SecretModeLock", {0.0f, 0.0f}, {360.0f, 200.0f});
  lock.AddComponent<Image>().SetColor({0.0f, 0.0f, 0.0f, 0.7f});
  MenuText(scene, lock, "LockLabel", "LOCKED", {0.0f, 0.0f}, {360.0f, 80.0f}, 36.0f, true);
  menu.SecretModeLock = lock.GetRef();
  MenuButton(scene, mode_window, "RobotSelectionButton", "CHANGE ROBOT", {0.0f, -200.0f}, {300.0f, 64.0f}, kMenuGrey,
             &menu, &MainMenu::BackToRobotSelection, &menu);
  MenuButton(scene, mode_window, "BackButton", "BACK", {-520.0f, -300.0f}, {180.0f, 64.0f}, kMenuGrey, &menu,
             &MainMenu::BackToCarSelection, &menu);
  mode_window.SetActive(false);

  // ---- header and balances, over every screen ----
  Text& header = MenuText(scene, canvas, "HeaderText", "Main Menu", {0.0f, -90.0f}, {600.0f, 50.0f}, 32.0f, true,
                          {0.5f, 1.0f});
  menu.HeaderText = RefOf(header);
  GameObject& balances = MenuNode(scene, canvas, "Balances", {-205.0f, -40.0f}, {400.0f, 64.0f}, {1.0f, 1.0f});
  balances.AddComponent<Image>().SetColor(kMenuPanel);
  menu.CoinsText = RefOf(MenuText(scene, balances, "CoinsText", "0", {-120.0f, 0.0f}, {120.0f, 40.0f}, 26.0f, true));
  menu.CoinsText->SetColor({1.0f, 0.85f, 0.2f, 1.0f});
  MenuButton(scene, balances, "FreeCoinsButton", "+", {-40.0f, 0.0f}, {44.0f, 44.0f}, kMenuGreen, &menu,
             &MainMenu::AddCoinsRequest, &menu);
  menu.XPText = RefOf(MenuText(scene, balances, "XPText", "0", {70.0f, 0.0f}, {120.0f, 40.0f}, 26.0f, true));
  menu.XPText->SetColor({0.5f, 0.85f, 1.0f, 1.0f});
  MenuButton(scene, balances, "FreeXPButton", "+", {155.0f, 0.0f}, {44.0f, 44.0f}, kMenuGreen, &menu,
             &MainMenu::AddXPRequest, &menu);
  MenuText(scene, balances, "CoinsLabel", "COINS", {-120.0f, -24.0f}, {120.0f, 16.0f}, 12.0f);
  MenuText(scene, balances, "XPLabel", "XP", {70.0f, -24.0f}, {120.0f, 16.0f}, 12.0f);

  // ---- dialogs ----
  GameObject& coins_panel = MenuDialog(scene, canvas, "CoinsDialogBox", "WATCH A VIDEO FOR 1000 FREE COINS?");
  // The "+" buttons call AddCoinsRequest, while AddCoins is reached from this dialog, which keeps
  // the question and the answer as two separate steps. The XP dialog is wired in the same way.
  MenuButton(scene, coins_panel, "WatchButton", "WATCH", {-140.0f, -90.0f}, {220.0f, 70.0f}, kMenuGreen, &menu,
             &MainMenu::AddCoins, &menu);
  MenuButton(scene, coins_panel, "CloseButton", "NO THANKS", {140.0f, -90.0f}, {220.0f, 70.0f}, kMenuGrey, &menu,
             &MainMenu::CloseDialogs, &menu);
  menu.CoinsDialogBox = coins_panel.GetTransform().Parent()->Owner().GetRef();
  GameObject& xp_panel = MenuDialog(scene, canvas, "XPDialogBox", "WATCH A VIDEO FOR 1000 FREE XP?");
  MenuButton(scene, xp_panel, "WatchButton", "WATCH", {-140.0f, -90.0f}, {220.0f, 70.0f}, kMenuGreen, &menu,
             &MainMenu::AddXP, &menu);
  MenuButton(scene, xp_panel, "CloseButton", "NO THANKS", {140.0f, -90.0f}, {220.0f, 70.0f}, kMenuGrey, &menu,
             &MainMenu::CloseDialogs, &menu);
  menu.XPDialogBox = xp_panel.GetTransform().Parent()->Owner().GetRef();
  GameObject& none_panel = MenuDialog(scene, canvas, "VideoNotAvailableDialogBox",
                                      "NO VIDEO IS AVAILABLE RIGHT NOW.\nPLEASE TRY AGAIN LATER.");
  MenuButton(scene, none_panel, "OkButton", "OK", {0.0f, -90.0f}, {220.0f, 70.0f}, kMenuGrey, &menu,
             &MainMenu::CloseDialogs, &menu);
  menu.VideoNotAvailableDialogBox = none_panel.GetTransform().Parent()->Owner().GetRef();
  // The reward message is not known while building, so the dialog starts with an empty text and
  // the menu gets a Ref to it. MenuDialog always sets the pointer when given one, which is why it
  // can be dereferenced below without a check.
  Text* reward_text = nullptr;
  GameObject& reward_panel = MenuDialog(scene, canvas, "RewardBox", "", &reward_text);
  MenuButton(scene, reward_panel, "OkButton", "OK", {0.0f, -90.0f}, {220.0f, 70.0f}, kMenuGreen, &menu,
             &MainMenu::CloseDialogs, &menu);
  menu.RewardBox = reward_panel.GetTransform().Parent()->Owner().GetRef();
  menu.RewardBoxText = RefOf(*reward_text);

  // The privacy button of later scenes, from the consent component.
  GameObject& consent_object = scene.CreateObject("UserConsentManager");
  UserConsentManager& consent = consent_object.AddComponent<UserConsentManager>();
  if (!menu.PrivacyPolicyLink.empty()) {
    // The search is by name and includes inactive objects. The string must match the name given to
    // MenuLinkButton; if the button is renamed, PrivacyButton just stays unset.
    if (GameObject* privacy = scene.GetEngine().FindObject("PrivacyPolicyButton", true))
      consent.PrivacyButton = privacy->GetRef();
  }

  // The loader, on top. Its own target is where a first play goes; the intro cutscene scene has no content
  // yet, so that is the gameplay scene too for now.
  SplashScript& loader = BuildLoadingOverlay(scene, canvas, kGameplaySceneIndex);
  menu.Loading = loader.Owner().GetRef();

  controller_object.AddComponent<MenuKeys>();
  ScreenList& screens = controller_object.AddComponent<ScreenList>();
  // The screens come from local pointers and the dialogs below from Refs already stored in the
  // menu and catalogues, hence two loops. A new screen or dialog has to be added to one of them to
  // be in the list.
  for (GameObject* o : {&main_window, robot_ui.window, car_ui.window, animal_ui.window, &mode_window})
    screens.windows.push_back(o->GetRef());
  // The Refs are copied at this point, so the loop must come after all of these fields have been
  // assigned; a field filled later would leave an empty entry in the list.
  for (const Ref<GameObject>* o : {&menu.CoinsDialogBox, &menu.XPDialogBox, &menu.VideoNotAvailableDialogBox,
                                   &menu.RewardBox, &robots.NoCashWindow, &cars.NoCashWindow, &animals.NoCashWindow,
                                   &menu.Loading})
    screens.windows.push_back(*o);
}

}  // namespace mc
