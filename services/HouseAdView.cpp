// The house ads as the player sees them: three generated posters, a banner strip and a rewarded clip timer.
#include "services/HouseAdView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/AdsManagerWrapper.h"

namespace mc {
namespace {

struct HouseAdPoster {
  Vec4 colour;
  const char* headline;
};

// OnUpdate picks an entry by the screen's poster number, clamped to 0..2, so adding or removing an
// entry means changing that clamp too.
constexpr HouseAdPoster kHouseAdPosters[] = {
    {{0.55f, 0.10f, 0.12f, 1.0f}, "MECHCITY: NEW ROBOTS IN THE GARAGE"},
    {{0.08f, 0.30f, 0.55f, 1.0f}, "TURN INTO A FLYING CAR - PLAY NOW"},
    {{0.12f, 0.45f, 0.20f, 1.0f}, "RIDE THE HORSE THROUGH THE CITY"},
};

// Anchors are fractions of the parent. Equal anchors pin a box of the given size to one point,
// while anchors from 0 to 1 with a zero size fill the parent. The pivot is the centre, so position
// places the middle of the box.
GameObject& HouseAdChild(Engine& engine, GameObject& parent, const char* name, Vec2 anchor_min, Vec2 anchor_max,
                         Vec2 position, Vec2 size) {
  GameObject& o = engine.CreateObjectIn(parent.GetScene(), name, &parent.GetTransform());
  auto& rect = o.AddComponent<RectTransform>();
  rect.SetAnchors(anchor_min, anchor_max);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return o;
}

// Labels are not raycast targets, so a press on the "X", whose label covers the whole close
// button, reaches the button beneath. The returned text lets the caller restyle it, as the banner
// does with its dark colour.
Text& HouseAdLabel(GameObject& o, const std::string& text, float size) {
  Text& t = o.AddComponent<Text>();
  t.SetText(text);
  t.SetFontSize(size);
  t.SetBold(true);
  t.SetAlignment(TextAnchor::MiddleCenter);
  t.SetColor({1.0f, 1.0f, 1.0f, 1.0f});
  t.SetRaycastTarget(false);
  return t;
}

}  // namespace

// Builds both windows once and leaves them inactive; from then on OnUpdate alone switches them and
// fills in the poster colour, headline and countdown.
void HouseAdView::OnCreate() {
  Engine& engine = GetEngine();
  GameObject& canvas_object = engine.CreateObjectIn(Owner().GetScene(), "HouseAdCanvas", &GetTransform());
  canvas_object.AddComponent<RectTransform>();
  canvas_object.AddComponent<Canvas>().SetSortOrder(1000);  // above every scene's own screens

  // Centred 30 below the top edge with a height of 60, the strip spans 0 to 60 and so sits flush
  // with the top.
  GameObject& banner = HouseAdChild(engine, canvas_object, "HouseAdBanner", {0.5f, 1.0f}, {0.5f, 1.0f},
                                    {0.0f, -30.0f}, {468.0f, 60.0f});
  banner.AddComponent<Image>().SetColor({0.95f, 0.75f, 0.10f, 1.0f});
  GameObject& banner_text = HouseAdChild(engine, banner, "HouseAdBannerText", {0.0f, 0.0f}, {1.0f, 1.0f},
                                         {0.0f, 0.0f}, {0.0f, 0.0f});
  HouseAdLabel(banner_text, "AD  MECHCITY - BUILD YOUR ROBOT ARMY", 20.0f).SetColor({0.1f, 0.1f, 0.1f, 1.0f});
  banner.SetActive(false);
  banner_ = banner.GetRef();

  GameObject& window = HouseAdChild(engine, canvas_object, "HouseAdWindow", {0.0f, 0.0f}, {1.0f, 1.0f},
                                    {0.0f, 0.0f}, {0.0f, 0.0f});
  Image& poster = window.AddComponent<Image>();  // opaque, so nothing below can be pressed
  // OnUpdate reaches the parts through these references and checks each one, so a part that is
  // gone is skipped.
  poster_ = poster.RefTo(&poster);
  GameObject& tag = HouseAdChild(engine, window, "HouseAdTag", {0.0f, 1.0f}, {0.0f, 1.0f}, {70.0f, -30.0f},
                                 {120.0f, 40.0f});
  HouseAdLabel(tag, "AD", 28.0f);
  GameObject& headline = HouseAdChild(engine, window, "HouseAdHeadline", {0.5f, 0.5f}, {0.5f, 0.5f},
                                      {0.0f, 60.0f}, {1100.0f, 120.0f});
  Text& headline_text = HouseAdLabel(headline, "", 52.0f);
  headline_ = headline_text.RefTo(&headline_text);
  GameObject& countdown = HouseAdChild(engine, window, "HouseAdCountdown", {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {0.0f, -60.0f}, {900.0f, 60.0f});
  Text& countdown_text = HouseAdLabel(countdown, "", 32.0f);
  countdown_ = countdown_text.RefTo(&countdown_text);
  // Centre (-60, -45) and size 100 by 70 leave a gap of 10 to the right and top edges of the
  // window.
  GameObject& close = HouseAdChild(engine, window, "AdCloseButton", {1.0f, 1.0f}, {1.0f, 1.0f}, {-60.0f, -45.0f},
                                   {100.0f, 70.0f});
  close.AddComponent<Image>().SetColor({0.0f, 0.0f, 0.0f, 0.6f});
  Button& button = close.AddComponent<Button>();
  button.AddListener(this, &HouseAdView::CloseAd);
  GameObject& close_label = HouseAdChild(engine, close, "AdCloseLabel", {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f},
                                         {0.0f, 0.0f});
  HouseAdLabel(close_label, "X", 36.0f);
  window.SetActive(false);
  window_ = window.GetRef();
}

// Only asks the network to close the ad. The window itself goes away in OnUpdate, once
// FullScreen() returns null.
void HouseAdView::CloseAd() {
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get())
    if (AdNetwork* network = ads->Network()) network->CloseFullScreen();
}

// Polls the network every frame instead of keeping a copy of its state. With no wrapper or no
// network, full is null and both windows are hidden.
void HouseAdView::OnUpdate() {
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
  AdNetwork* network = ads ? ads->Network() : nullptr;
  const HouseAdScreen* full = network ? network->FullScreen() : nullptr;
  // Escape closes a full-screen ad like its X button.
  if (full && GetEngine().Input().GetKeyDown("Escape")) {
    network->CloseFullScreen();
  }
  if (GameObject* banner = banner_.Get()) {
    // A full-screen ad hides the banner strip, which comes back when that ad is gone if the
    // network still reports it visible.
    const bool show = network && network->BannerVisible() && !full;
    if (banner->ActiveSelf() != show) banner->SetActive(show);
  }
  GameObject* window = window_.Get();
  if (!window) return;
  // SetActive is called only when the state has to change, not on every frame.
  if (window->ActiveSelf() != (full != nullptr)) window->SetActive(full != nullptr);
  if (!full) return;
  const HouseAdPoster& look = kHouseAdPosters[std::clamp(full->poster, 0, 2)];
  // The clip: the poster's colour pulses while it plays.
  const double age = GetTime().UnscaledTime() - full->shown_at;
  // One pulse lasts 2*pi/4, about 1.6 seconds. Red rises by up to 0.15 while blue falls by the
  // same amount; on the first poster red swings between 0.40 and 0.70, and blue 0.12 would drop
  // below zero without the clamp. Other kinds of ad keep the plain colour.
  const float pulse = full->kind == AdKind::Rewarded ? 0.15f * static_cast<float>(std::sin(age * 4.0)) : 0.0f;
  if (Image* poster = poster_.Get())
    poster->SetColor({std::clamp(look.colour.x + pulse, 0.0f, 1.0f), look.colour.y,
                      std::clamp(look.colour.z - pulse, 0.0f, 1.0f), 1.0f});
  if (Text* headline = headline_.Get()) headline->SetText(look.headline);
  if (Text* countdown = countdown_.Get()) {
    if (full->kind == AdKind::Rewarded) {
      // Rounded up, so 0 appears only when the time is over: with 5 seconds to play, an age of 1.2
      // leaves 3.8 and shows 4. Past the end the difference is negative and max holds it at 0.
      const int left = std::max(0, static_cast<int>(std::ceil(full->play_seconds - age)));
      countdown->SetText("REWARD IN " + std::to_string(left));
    } else {
      countdown->SetText("TAP X TO CLOSE");
    }
  }
}

}  // namespace mc
