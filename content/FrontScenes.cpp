// The start-up, splash and main menu scenes, built from the front-end components.
#include "content/FrontScenes.h"

#include <string>

#include "content/Sounds.h"
#include "content/SaveNoticeUi.h"
#include "core/DeletePreviousData.h"
#include "core/GameEconomy.h"
#include "frontend/MenuKeys.h"
#include "frontend/MusiceDonotDestroy.h"
#include "frontend/QuenvaryDataManager.h"
#include "frontend/ScreenList.h"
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
#include "services/AdsManagerWrapper.h"
#include "services/FbAnalytics.h"
#include "services/HouseAdView.h"
#include "services/HrefManager.h"
#include "services/InternetChecker.h"
#include "services/UserConsentManager.h"

namespace mc {

namespace {

// Assembles the start-up and splash scenes object by object, with small helpers that place
// rectangles, labels and images. Within a scene the widgets come first and the wiring after,
// because the scripts hold references to objects that must already exist. The start-up scene also
// creates the analytics, ads and connectivity services, then a terms panel whose button calls the
// consent manager. The splash scene and the reusable loading overlay share one loader layout, and
// in both a SplashScript is given its widgets and the index of a target scene.
constexpr Vec4 kNight{0.04f, 0.05f, 0.09f, 1.0f};
constexpr Vec4 kSteel{0.10f, 0.12f, 0.17f, 1.0f};
constexpr Vec4 kAccent{0.95f, 0.55f, 0.12f, 1.0f};
constexpr Vec4 kBarBack{0.18f, 0.20f, 0.26f, 1.0f};
constexpr Vec4 kFrontWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Both anchors sit on one point, so the size is the real size and not an addition to a stretched
// parent. With the middle pivot, the position is where the centre goes: (0, -40) with size (720,
// 28) covers y from -26 to -54 around the anchor. It adds the RectTransform itself, so call it
// once per object and never together with FrontFullScreenImage, which adds its own.
RectTransform& FrontPlace(GameObject& o, Vec2 anchor, Vec2 position, Vec2 size) {
  auto& rect = o.AddComponent<RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return rect;
}

GameObject& FrontChild(Scene& scene, GameObject& parent, const char* name) {
  return scene.CreateObject(name, &parent.GetTransform());
}

// The object needs its rectangle first, as FrontLabel arranges. Raycasts are off so that a caption
// lying over a button does not take the button's taps; text that must be tapped has to turn them
// on again, as the terms text does.
Text& FrontAddLabel(GameObject& o, const std::string& text, float size, bool bold = false) {
  Text& t = o.AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetBold(bold);
  t.SetAlignment(TextAnchor::MiddleCenter);
  t.SetColor(kFrontWhite);
  t.SetRaycastTarget(false);
  return t;
}

Text& FrontLabel(Scene& scene, GameObject& parent, const char* name, const std::string& text, Vec2 position, Vec2 size,
            float font_size, bool bold = false) {
  GameObject& o = FrontChild(scene, parent, name);
  FrontPlace(o, {0.5f, 0.5f}, position, size);
  return FrontAddLabel(o, text, font_size, bold);
}

// Leaves the image's raycast setting alone, unlike the labels: the loading overlay relies on this
// image to stop touches.
Image& FrontFullScreenImage(GameObject& o, const Vec4& colour) {
  o.AddComponent<RectTransform>().Stretch();
  Image& image = o.AddComponent<Image>();
  image.SetColor(colour);
  return image;
}

// The loader's flavour line, bar and percentage under `parent`, wired to `splash`.
void AddLoaderUi(Scene& scene, GameObject& parent, SplashScript& splash) {
  Text& line = FrontLabel(scene, parent, "TimepassText", "", {0.0f, 40.0f}, {900.0f, 60.0f}, 34.0f, true);
  GameObject& back = FrontChild(scene, parent, "FillBarBackground");
  FrontPlace(back, {0.5f, 0.5f}, {0.0f, -40.0f}, {720.0f, 28.0f});
  back.AddComponent<Image>().SetColor(kBarBack);
  // A child of the grey background, stretched over it, so the bar follows that rectangle if its
  // size changes.
  GameObject& bar_object = FrontChild(scene, back, "FillBar");
  bar_object.AddComponent<RectTransform>().Stretch();
  Image& bar = bar_object.AddComponent<Image>();
  bar.SetColor(kAccent);
  // The fill amount only crops an image of the Filled type. At 0.25 the bar would show 180 of its
  // 720 units.
  bar.SetType(Image::Type::Filled);
  bar.SetFillMethod(Image::FillMethod::Horizontal);
  // Starts empty to agree with the "0%" written in the label below.
  bar.SetFillAmount(0.0f);
  Text& percent = FrontLabel(scene, parent, "PercentText", "0%", {0.0f, -85.0f}, {200.0f, 40.0f}, 26.0f);

  // Wired last, once the three widgets exist. Both users of the loader get the same three
  // references, so a new widget for SplashScript needs adding only here.
  splash.timepassStrings = line.RefTo(&line);
  splash.fillBar = bar.RefTo(&bar);
  splash.percentLoadedText = percent.RefTo(&percent);
}

}  // namespace

GameObject& BuildFrontCamera(Scene& scene, const Vec4& background) {
  GameObject& o = scene.CreateObject("Main Camera");
  o.SetTag("MainCamera");
  o.GetTransform().SetPosition({0.0f, 1.0f, -10.0f});
  Camera& camera = o.AddComponent<Camera>();
  // Without a solid clear the background colour passed in would not be used.
  camera.SetClearFlags(CameraClear::SolidColor);
  camera.SetBackgroundColor(background);
  o.AddComponent<AudioListenerComponent>();
  return o;
}

// Created without a parent, so each canvas is a root of its scene. The rectangle is there for
// children that stretch or anchor themselves against the canvas.
GameObject& BuildCanvas(Scene& scene, const char* name) {
  GameObject& o = scene.CreateObject(name);
  o.AddComponent<RectTransform>();
  o.AddComponent<Canvas>();
  return o;
}

SplashScript& BuildLoadingOverlay(Scene& scene, GameObject& canvas, int scene_index) {
  GameObject& overlay = FrontChild(scene, canvas, "LoadingOverlay");
  // Hidden before the SplashScript is added, so the script is not enabled while the scene is being
  // built but only when a caller shows the overlay.
  overlay.SetActive(false);
  // Opaque and touch-blocking, so nothing below can be pressed while the next scene loads.
  FrontFullScreenImage(overlay, kNight);
  SplashScript& splash = overlay.AddComponent<SplashScript>();
  splash.DefaultSceneIndex = scene_index;
  AddLoaderUi(scene, overlay, splash);
  return splash;
}

void BuildConsentScene(Scene& scene) {
  BuildFrontCamera(scene, kNight);
  const Settings& settings = scene.GetEngine().GetSettings();

  // One object, in this order: the version check runs when enabled, the first-run defaults on creation,
  // and the engine activates an object's components one after the other, so the check goes first.
  GameObject& store = scene.CreateObject("GameEconomy");
  store.AddComponent<DeletePreviousData>();
  store.AddComponent<GameEconomy>();

  // The services that live for the whole run start here.
  scene.CreateObject("FbAnalytics").AddComponent<FbAnalytics>();
  // Checks for a running wrapper itself, so it may be called from more than one scene builder.
  AddAdsServices(scene);
  scene.CreateObject("InternetChecker").AddComponent<InternetChecker>();
  BuildSaveProblemNotice(scene);

  GameObject& canvas = BuildCanvas(scene, "ConsentCanvas");
  // Created first among the canvas's children, so the title and the panel are drawn over it.
  GameObject& background = FrontChild(scene, canvas, "Background");
  FrontFullScreenImage(background, kNight);
  FrontLabel(scene, canvas, "Title", "MECHCITY", {0.0f, 200.0f}, {900.0f, 90.0f}, 64.0f, true);

  // The terms panel: shown on a first start until the player accepts.
  GameObject& panel = FrontChild(scene, canvas, "TermsPanel");
  FrontPlace(panel, {0.5f, 0.5f}, {0.0f, -40.0f}, {820.0f, 380.0f});
  panel.AddComponent<Image>().SetColor(kSteel);
  FrontLabel(scene, panel, "TermsTitle", "TERMS OF USE AND PRIVACY", {0.0f, 140.0f}, {780.0f, 50.0f}, 34.0f, true);
  Text& terms = FrontLabel(scene, panel, "TermsText",
                      "MechCity shows ads and counts what happens in play to improve the game. By tapping "
                      "ACCEPT you agree to our terms and to our <link=\"privacy\">Privacy Policy</link>.",
                      {0.0f, 30.0f}, {740.0f, 150.0f}, 24.0f);
  // The sentence is far longer than the 740 units of its box, so it has to break into lines.
  terms.SetWrap(true);
  // With no address in the settings the words "Privacy Policy" stay in the text, but the label
  // gets no link handler and lets touches through.
  const std::string privacy = settings.GetString("links.privacy");
  if (!privacy.empty()) {
    // Labels are made with raycasts off, so the link could not be tapped without this.
    terms.SetRaycastTarget(true);
    HrefManager& links = terms.Owner().AddComponent<HrefManager>();
    // The first value must equal the id in the text's link tag, "privacy"; change both together.
    links.hyperLinkDetails.push_back({"privacy", privacy});
  }
  GameObject& accept = FrontChild(scene, panel, "AcceptButton");
  FrontPlace(accept, {0.5f, 0.5f}, {0.0f, -120.0f}, {300.0f, 80.0f});
  accept.AddComponent<Image>().SetColor(kAccent);
  Button& accept_button = accept.AddComponent<Button>();
  FrontLabel(scene, accept, "AcceptLabel", "ACCEPT", {0.0f, 0.0f}, {300.0f, 80.0f}, 36.0f, true);
  // Hidden only after its contents are built. The consent manager gets a reference to it below.
  panel.SetActive(false);

  // Sits on the canvas and not on the panel, because a component on the hidden panel would not be
  // enabled and could not bring the panel up.
  UserConsentManager& consent = canvas.AddComponent<UserConsentManager>();
  consent.TermsPanel = panel.GetRef();
  consent.Background = background.GetRef();
  // Wired here and not where the button is made, since the listener needs the consent manager to
  // exist.
  accept_button.AddListener(&consent, &UserConsentManager::OnClickYes);

  ScreenList& screens = canvas.AddComponent<ScreenList>();
  screens.windows.push_back(panel.GetRef());
  canvas.AddComponent<MenuKeys>();
}

void AddAdsServices(Scene& scene) {
  // The static Instance marks a wrapper that is already running, so a second call adds neither
  // another wrapper nor another ad view.
  if (AdsManagerWrapper::Instance) return;
  GameObject& ads = scene.CreateObject("AdsManagerWrapper");
  AdsManagerWrapper& wrapper = ads.AddComponent<AdsManagerWrapper>();
  // House ad units of the local network; a deployment sets its own ids in the settings.
  wrapper.interstitialAdUnitId = {"house-interstitial-1", "house-interstitial-2"};
  wrapper.RewardedAdUnitId = {"house-rewarded-1"};
  wrapper.BannerAdUnitId = {"house-banner-1"};
  wrapper.AppOpenAD_ID = {"house-appopen-1"};
  // On the wrapper's own object, so the view lives exactly as long as the wrapper.
  ads.AddComponent<HouseAdView>();
}

void BuildSplashScene(Scene& scene) {
  BuildFrontCamera(scene, kSteel);

  // The built-in record is ServerGameData's defaults.
  scene.CreateObject("QuenvaryDataManager").AddComponent<QuenvaryDataManager>();

  GameObject& canvas = BuildCanvas(scene, "SplashCanvas");
  FrontFullScreenImage(FrontChild(scene, canvas, "Background"), kSteel);
  FrontLabel(scene, canvas, "Title", "MECHCITY", {0.0f, 200.0f}, {1000.0f, 120.0f}, 88.0f, true);
  FrontLabel(scene, canvas, "Subtitle", "ROBOT CITY WARS", {0.0f, 125.0f}, {900.0f, 50.0f}, 30.0f);
  // Put straight on the active canvas, unlike in BuildLoadingOverlay, so the loader begins with
  // the scene and needs nobody to show it.
  SplashScript& splash = canvas.AddComponent<SplashScript>();
  splash.DefaultSceneIndex = kMainMenuSceneIndex;
  AddLoaderUi(scene, canvas, splash);
  // No windows of its own; the list still reports an ad on screen.
  canvas.AddComponent<ScreenList>();

  // The music outlives the splash and ends when the main menu arrives.
  GameObject& music = scene.CreateObject("SplashBGM");
  AddMusic(music, Sounds::SplashMusic(), true);
  music.AddComponent<SplashBGM>();
  music.AddComponent<MusiceDonotDestroy>().whenDestroy = kMainMenuSceneIndex;
}

}  // namespace mc
