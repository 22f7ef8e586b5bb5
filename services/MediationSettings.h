// MediationSettings: the ad configuration record. Ids are deployment settings, never built in.
#pragma once

#include <string>
#include <vector>

namespace mc {

enum class AdPosition { Top, Bottom };
enum class AdSize { SmartBanner, AnchoredAdaptive };

struct MediationSettings {
  inline static std::string applicationId;
  inline static std::string smartBannerAdUnitId;
  inline static std::string simpleBannerAdUnitId;
  inline static std::string rectangleAdUnitId;
  inline static std::string rewardedAdUnitId;
  inline static std::string testDeviceId;
  inline static std::vector<std::string> videoInterstial;
  inline static std::string cpInterstial;
  inline static AdPosition adaptiveBannerAdPosition = AdPosition::Top;
  inline static AdPosition bannerPosition = AdPosition::Top;
  inline static AdSize bannerSize = AdSize::SmartBanner;
  // The player's agreement for this run; the consent screen sets it.
  inline static bool userConsent = false;
};

}  // namespace mc
