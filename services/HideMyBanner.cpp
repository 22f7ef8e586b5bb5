// HideMyBanner and DemoAdsCaller: small bindings from content to the ad facade.
#include "services/HideMyBanner.h"

#include "platform/ui/Text.h"
#include "services/PellimorAdsHelperClass.h"

namespace mc {

void HideMyBanner::showBanner() { PellimorAdsHelperClass::ShowSmartBanner(); }
void HideMyBanner::hideBanner() { PellimorAdsHelperClass::HideSmartBanner(); }

void DemoAdsCaller::SetStatus(const std::string& str) {
  if (Text* text = status.Get()) text->SetText(str);
}
void DemoAdsCaller::HideAllBanners() {
  PellimorAdsHelperClass::HideAllBannerAds();
  PellimorAdsHelperClass::HideRectangleBanner();
}

}  // namespace mc
