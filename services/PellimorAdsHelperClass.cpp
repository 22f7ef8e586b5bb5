// The ad facade without an ad wrapper: nothing is loaded, so nothing is shown and no reward is granted.
#include "services/PellimorAdsHelperClass.h"

namespace mc {

void PellimorAdsHelperClass::ShowVideoAd(const std::function<void()>& /*PerformFunction*/) {}
void PellimorAdsHelperClass::ShowCpAd() {}
void PellimorAdsHelperClass::ShowSmartBanner() {}
void PellimorAdsHelperClass::HideSmartBanner() {}
void PellimorAdsHelperClass::HideSBanner() { HideSmartBanner(); }
bool PellimorAdsHelperClass::IsRewardedAvailable() { return false; }
// Without a wrapper the video is never available, and an unavailable video runs nothing.
void PellimorAdsHelperClass::ShowRewardedVideo(const std::function<void()>& /*action*/) {}

void PellimorAdsHelperClass::LoadAllAds() {}
void PellimorAdsHelperClass::HideAllBannerAds() {}
void PellimorAdsHelperClass::LoadRectBanner() {}
void PellimorAdsHelperClass::ShowRectanlgeBanner() {}
void PellimorAdsHelperClass::HideRectangleBanner() {}
void PellimorAdsHelperClass::LoadSmartBanner() {}
void PellimorAdsHelperClass::LoadSimpleBanner() {}
void PellimorAdsHelperClass::HideSimpleBanner() {}
void PellimorAdsHelperClass::ShowSimpleBanner() {}
void PellimorAdsHelperClass::LoadRewardedVideo() {}

}  // namespace mc
