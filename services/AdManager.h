// AdManager: the gameplay scene's forced interstitial: a game-time countdown, then "SHOWING AD IN : 3" in
// real time, the ad, and a tap-to-continue (or no-ad) window.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Component.h"

namespace mc {

class GameManager;
class Image;
class Text;

class AdManager : public Component {
 public:
  inline static Ref<AdManager> Instance;
  // Time left until the forced interstitial, in game seconds.
  inline static float TimeToDisplayAd = 120.0f;

  bool IsTimeOff = false;
  Ref<GameManager> gm;
  bool test = false;
  float testValue = 0.0f;
  Ref<GameObject> WaitingForAdWindow;
  Ref<GameObject> NoAdToDisplayWindow;
  Ref<GameObject> TapToContinueWindow;
  Ref<GameObject> BGB;
  Ref<Image> WaitingForAdImage;  // painted black while the ad shows
  Ref<Text> timeText;
  bool IsScretMode = false;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  void setAdTimer(bool sett) { IsTimeOff = sett; }
  void CheckAdTime();
  void CallScreenAD();
  void TapToContinue();
  void NoAdsToDisplayBack();
  void ShowSmartBanner();
  void HideAllBanner();
  void ShowRectBanner() {}

  bool CountdownRunning() const { return AdTimeStart; }
  bool Alternate() const { return AlternateAd; }
  // The names of this scheduler's shown windows, for traces.
  std::vector<std::string> ShownWindows() const;

 private:
  Sequence StartShowingAd();
  void SayCountdown(const char* line);
  void FlipAlternateAd();
  float ForceInterval() const;

  bool AlternateAd = false;
  bool AdTimeStart = true;
  SequenceHandle countdown_;
};

// Appends the shown ad windows: the scheduler's, if one runs, and the house ad on screen.
void AppendShownAdWindows(std::vector<std::string>& names);

}  // namespace mc
