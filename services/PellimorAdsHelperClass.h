// PellimorAdsHelperClass: the static ad facade the game calls; forwards to the ad wrapper once one exists.
#pragma once

#include <functional>

namespace mc {

// There is no ad wrapper in the game yet, so nothing is ever loaded or ready: shows and loads do nothing,
// IsRewardedAvailable is false and a rewarded video never runs its reward action.
class PellimorAdsHelperClass {
 public:
  PellimorAdsHelperClass() = delete;

  // A full-screen interstitial; PerformFunction (may be empty) runs when it closes.
  static void ShowVideoAd(const std::function<void()>& PerformFunction = {});
  static void ShowCpAd();
  static void ShowSmartBanner();
  static void HideSmartBanner();
  static void HideSBanner();
  static bool IsRewardedAvailable();
  // action runs once the player has earned the reward.
  static void ShowRewardedVideo(const std::function<void()>& action);

  // Kept for the callers; these have no effect in any configuration.
  static void LoadAllAds();
  static void HideAllBannerAds();
  static void LoadRectBanner();
  static void ShowRectanlgeBanner();
  static void HideRectangleBanner();
  static void LoadSmartBanner();
  static void LoadSimpleBanner();
  static void HideSimpleBanner();
  static void ShowSimpleBanner();
  static void LoadRewardedVideo();
};

}  // namespace mc
