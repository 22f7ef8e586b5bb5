// The start-up, splash and main menu scenes, built from the front-end components.
#include "content/FrontScenes.h"

#include <string>

#include "content/Sounds.h"
#include "core/DeletePreviousData.h"
#include "core/GameEconomy.h"
#include "frontend/Loading.h"
#include "frontend/MusiceDonotDestroy.h"
#include "frontend/QuenvaryDataManager.h"
#include "frontend/SplashBGM.h"
#include "frontend/SplashScript.h"
#include "platform/audio/AudioListenerComponent.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/FbAnalytics.h"

namespace mc {

namespace {

constexpr Vec4 kNight{0.04f, 0.05f, 0.09f, 1.0f};
constexpr Vec4 kSteel{0.10f, 0.12f, 0.17f, 1.0f};
constexpr Vec4 kAccent{0.95f, 0.55f, 0.12f, 1.0f};
constexpr Vec4 kBarBack{0.18f, 0.20f, 0.26f, 1.0f};
constexpr Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

RectTransform& Place(GameObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
  auto& rect = o.AddComponent<RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return rect;
}

GameObject& Child(Scene& scene, GameObject& parent, const char* name) {
  return scene.CreateObject(name, &parent.GetTransform());
}

Text& AddLabel(GameObject& o, const std::string& text, float size, bool bold = false) {
  Text& t = o.AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetBold(bold);
  t.SetAlignment(TextAnchor::MiddleCenter);
  t.SetColor(kWhite);
  t.SetRaycastTarget(false);
  return t;
}

Text& Label(Scene& scene, GameObject& parent, const char* name, const std::string& text, Vec2 position, Vec2 size,
            float font_size, bool bold = false) {
  GameObject& o = Child(scene, parent, name);
  Place(o, {0.5f, 0.5f}, position, size);
  return AddLabel(o, text, font_size, bold);
}

Image& FullScreenImage(GameObject& o, const Vec4& colour) {
  o.AddComponent<RectTransform>().Stretch();
  Image& image = o.AddComponent<Image>();
  image.SetColor(colour);
  return image;
}

// The loader's flavour line, bar and percentage under `parent`, wired to `splash`.
void AddLoaderUi(Scene& scene, GameObject& parent, SplashScript& splash) {
  Text& line = Label(scene, parent, "TimepassText", "", {0.0f, 40.0f}, {900.0f, 60.0f}, 34.0f, true);
  GameObject& back = Child(scene, parent, "FillBarBackground");
  Place(back, {0.5f, 0.5f}, {0.0f, -40.0f}, {720.0f, 28.0f});
  back.AddComponent<Image>().SetColor(kBarBack);
  GameObject& bar_object = Child(scene, back, "FillBar");
  bar_object.AddComponent<RectTransform>().Stretch();
  Image& bar = bar_object.AddComponent<Image>();
  bar.SetColor(kAccent);
  bar.SetType(Image::Type::Filled);
  bar.SetFillMethod(Image::FillMethod::Horizontal);
  bar.SetFillAmount(0.0f);
  Text& percent = Label(scene, parent, "PercentText", "0%", {0.0f, -85.0f}, {200.0f, 40.0f}, 26.0f);

  splash.timepassStrings = line.RefTo(&line);
  splash.fillBar = bar.RefTo(&bar);
  splash.percentLoadedText = percent.RefTo(&percent);
}

// The menu's play button: shows the loader overlay with the gameplay scene as its target.
class MenuPlayButton : public Component {
 public:
  Ref<SplashScript> loader;

  void OnPlay() {
    SplashScript* splash = loader.Get();
    if (!splash) return;
    splash->DefaultSceneIndex = kGameplaySceneIndex;
    splash->Owner().SetActive(true);
  }
};

}  // namespace

GameObject& BuildFrontCamera(Scene& scene, const Vec4& background) {
  GameObject& o = scene.CreateObject("Main Camera");
  o.SetTag("MainCamera");
  o.GetTransform().SetPosition({0.0f, 1.0f, -10.0f});
  Camera& camera = o.AddComponent<Camera>();
  camera.SetClearFlags(CameraClear::SolidColor);
  camera.SetBackgroundColor(background);
  o.AddComponent<AudioListenerComponent>();
  return o;
}

GameObject& BuildCanvas(Scene& scene, const char* name) {
  GameObject& o = scene.CreateObject(name);
  o.AddComponent<RectTransform>();
  o.AddComponent<Canvas>();
  return o;
}

SplashScript& BuildLoadingOverlay(Scene& scene, GameObject& canvas, int scene_index) {
  GameObject& overlay = Child(scene, canvas, "LoadingOverlay");
  overlay.SetActive(false);
  // Opaque and touch-blocking, so nothing below can be pressed while the next scene loads.
  FullScreenImage(overlay, kNight);
  SplashScript& splash = overlay.AddComponent<SplashScript>();
  splash.DefaultSceneIndex = scene_index;
  AddLoaderUi(scene, overlay, splash);
  return splash;
}

void BuildConsentScene(Scene& scene) {
  BuildFrontCamera(scene, kNight);

  // One object, in this order: the version check runs when enabled, the first-run defaults on creation,
  // and the engine activates an object's components one after the other, so the check goes first.
  GameObject& store = scene.CreateObject("GameEconomy");
  store.AddComponent<DeletePreviousData>();
  store.AddComponent<GameEconomy>();

  scene.CreateObject("FbAnalytics").AddComponent<FbAnalytics>();

  GameObject& canvas = BuildCanvas(scene, "ConsentCanvas");
  FullScreenImage(Child(scene, canvas, "Background"), kNight);
  Label(scene, canvas, "Title", "MECHCITY", {0.0f, 60.0f}, {900.0f, 90.0f}, 64.0f, true);
  GameObject& back = Child(scene, canvas, "LoadingBarBackground");
  Place(back, {0.5f, 0.5f}, {0.0f, -40.0f}, {480.0f, 16.0f});
  back.AddComponent<Image>().SetColor(kBarBack);
  GameObject& filler_object = Child(scene, back, "LoadingFiller");
  filler_object.AddComponent<RectTransform>().Stretch();
  Image& filler = filler_object.AddComponent<Image>();
  filler.SetColor(kAccent);
  filler.SetType(Image::Type::Filled);
  filler.SetFillAmount(0.0f);

  // The start-up scene hands over to the next build index as soon as it has run once.
  Loading& loading = canvas.AddComponent<Loading>();
  loading.DefaultSceneIndex = kSplashSceneIndex;
  loading.LoadDefaultScene = true;
  loading.LoadingFiller = filler.RefTo(&filler);
}

void BuildSplashScene(Scene& scene) {
  BuildFrontCamera(scene, kSteel);

  // The built-in record is ServerGameData's defaults.
  scene.CreateObject("QuenvaryDataManager").AddComponent<QuenvaryDataManager>();

  GameObject& canvas = BuildCanvas(scene, "SplashCanvas");
  FullScreenImage(Child(scene, canvas, "Background"), kSteel);
  Label(scene, canvas, "Title", "MECHCITY", {0.0f, 200.0f}, {1000.0f, 120.0f}, 88.0f, true);
  Label(scene, canvas, "Subtitle", "ROBOT CITY WARS", {0.0f, 125.0f}, {900.0f, 50.0f}, 30.0f);
  SplashScript& splash = canvas.AddComponent<SplashScript>();
  splash.DefaultSceneIndex = kMainMenuSceneIndex;
  AddLoaderUi(scene, canvas, splash);

  // The music outlives the splash and ends when the main menu arrives.
  GameObject& music = scene.CreateObject("SplashBGM");
  AddMusic(music, Sounds::SplashMusic(), true);
  music.AddComponent<SplashBGM>();
  music.AddComponent<MusiceDonotDestroy>().whenDestroy = kMainMenuSceneIndex;
}

void BuildMainMenuScene(Scene& scene) {
  BuildFrontCamera(scene, kNight);

  AddMusic(scene.CreateObject("MenuBGM"), Sounds::MenuMusic(), true);

  GameObject& canvas = BuildCanvas(scene, "MenuCanvas");
  FullScreenImage(Child(scene, canvas, "Background"), kNight);
  Label(scene, canvas, "Title", "MECHCITY", {0.0f, 180.0f}, {1000.0f, 120.0f}, 88.0f, true);

  GameObject& play = Child(scene, canvas, "PlayButton");
  Place(play, {0.5f, 0.5f}, {0.0f, -60.0f}, {320.0f, 96.0f});
  play.AddComponent<Image>().SetColor(kAccent);
  Button& button = play.AddComponent<Button>();
  Label(scene, play, "PlayLabel", "PLAY", {0.0f, 0.0f}, {320.0f, 96.0f}, 44.0f, true);

  SplashScript& loader = BuildLoadingOverlay(scene, canvas, kGameplaySceneIndex);
  auto& handler = play.AddComponent<MenuPlayButton>();
  handler.loader = loader.RefTo(&loader);
  button.AddListener(&handler, &MenuPlayButton::OnPlay);
}

}  // namespace mc
