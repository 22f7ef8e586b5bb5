// The ad facade: every call goes to the persistent ad wrapper when there is one, and does nothing otherwise.
#include "services/PellimorAdsHelperClass.h"

#include "services/AdsManagerWrapper.h"

namespace mc {

// Without a wrapper PerformFunction is dropped, not run, so a caller must not rely on it to
// continue the game.
void PellimorAdsHelperClass::ShowVideoAd(const std::function<void()>& PerformFunction) {
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) ads->ShowInterstitial(PerformFunction);
}
void PellimorAdsHelperClass::ShowCpAd() {
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) ads->ShowCpinterstitial();
}
void PellimorAdsHelperClass::ShowSmartBanner() {
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) ads->ShowSmartBanner();
}
void PellimorAdsHelperClass::HideSmartBanner() {
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) ads->HideSmartBanner();
}
void PellimorAdsHelperClass::HideSBanner() { HideSmartBanner(); }
// The null test comes first, so a missing wrapper gives false.
bool PellimorAdsHelperClass::IsRewardedAvailable() {
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
  return ads && ads->IsRewardedVideoAvailable();
}
// The action is the reward itself, so it is not run as a fallback when there is no wrapper;
// callers can ask IsRewardedAvailable first.
void PellimorAdsHelperClass::ShowRewardedVideo(const std::function<void()>& action) {
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get()) ads->ShowRewardedVideo(action);
}

// From here down the bodies are empty on purpose of the interface: calling HideAllBannerAds or
// HideBanner leaves a smart banner on screen, and HideSmartBanner is the call that reaches the
// wrapper.
void PellimorAdsHelperClass::LoadAllAds() {}
void PellimorAdsHelperClass::HideAllBannerAds() {}
void PellimorAdsHelperClass::LoadRectBanner() {}
void PellimorAdsHelperClass::ShowRectanlgeBanner() {}
void PellimorAdsHelperClass::HideRectangleBanner() {}
void PellimorAdsHelperClass::LoadSmartBanner() {}
void PellimorAdsHelperClass::LoadBanner(const std::string&, AdSize, AdPosition) {}
void PellimorAdsHelperClass::ShowBanner(const std::string&) {}
void PellimorAdsHelperClass::HideBanner(const std::string&) {}
void PellimorAdsHelperClass::LoadSimpleBanner() {}
void PellimorAdsHelperClass::HideSimpleBanner() {}
void PellimorAdsHelperClass::ShowSimpleBanner() {}
void PellimorAdsHelperClass::LoadRewardedVideo() {}

}  // namespace mc
