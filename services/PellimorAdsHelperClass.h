// PellimorAdsHelperClass: the static ad facade the game calls; forwards to the ad wrapper when one exists.
#pragma once

#include <functional>
#include <string>

#include "services/MediationSettings.h"

namespace mc {

// Without a wrapper (or before it has initialised) nothing is loaded or ready: shows and loads do nothing,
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
  // action runs once the player has earned the reward, on the frame after.
  static void ShowRewardedVideo(const std::function<void()>& action);

  // Kept for the callers; these have no effect in any configuration.
  static void LoadAllAds();
  static void HideAllBannerAds();
  static void LoadRectBanner();
  static void ShowRectanlgeBanner();
  static void HideRectangleBanner();
  static void LoadSmartBanner();
  static void LoadBanner(const std::string& bannerAdUnit, AdSize adSize, AdPosition position);
  static void ShowBanner(const std::string& bannerAdUnit);
  static void HideBanner(const std::string& adUnit);
  static void LoadSimpleBanner();
  static void HideSimpleBanner();
  static void ShowSimpleBanner();
  static void LoadRewardedVideo();
};

}  // namespace mc
