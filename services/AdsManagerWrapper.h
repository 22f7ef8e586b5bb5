// AdsManagerWrapper: the one persistent owner of the ad network's objects. Loads every kind of ad, walks each
// unit id list on failures, and hands rewards to the game loop one frame after the network reports them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/packages/AdNetwork.h"
#include "platform/runtime/Component.h"
#include "services/MediationSettings.h"

namespace mc {

// Settings read on creation: "ads.network" ("none", the default, or "local"), "ads.test" (default true),
// "ads.test_device_id", the comma-separated id lists "ads.interstitial_ids", "ads.rewarded_ids",
// "ads.banner_ids", "ads.app_open_ids" and the single "ads.interstitial_cp_id" (each replaces the content's
// list when set), and for the local network "ads.local.latency_s", "ads.local.play_s" and
// "ads.local.interstitial_s". The id settings are read at initialise, over what content set. Ids are never
// written to the log.
class AdsManagerWrapper : public Component {
 public:
  inline static Ref<AdsManagerWrapper> Instance;

  std::function<void()> RewardHandle;
  std::function<void()> onCompleteInterstitial;
  std::vector<std::string> interstitialAdUnitId;
  std::vector<std::string> RewardedAdUnitId;
  std::string interstitialAdUnitIdCp;
  std::vector<std::string> BannerAdUnitId;
  std::vector<std::string> BannerAdUnitIdRect;
  std::vector<std::string> AppOpenAD_ID;
  bool debugAds = false;
  bool Test = true;

  AdsManagerWrapper();
  ~AdsManagerWrapper() override;

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

  void initialize(bool agree);
  void OnInitSuccess();

  bool IsInterstitialAvailable();
  void ShowInterstitial(const std::function<void()>& PerformFunction);
  bool IsCPInterstitialAvailable();
  void ShowCpinterstitial();
  bool IsRewardedVideoAvailable();
  void ShowRewardedVideo(const std::function<void()>& obj);
  void ShowSmartBanner();
  void ShowSmartBanner(AdPosition adPosition, AdSize adsize);
  void HideSmartBanner();
  void LoadSmartBanner(AdPosition adPosition, AdSize adSize);
  void HideBanner();
  void LoadRectBanner() {}
  void RectFailed() {}
  void ShowRectBanner() {}
  // The app-open ad shown by the splash loader while "GameStartAds" is 0.
  bool IsAppOpenAvailable() const;
  void ShowAppOpenAd();

  bool GetInitSucceed() const { return InitSucceded; }
  bool IsBannerShowing() const { return smartBannerisShowing; }
  int GetAppOpenCount() const { return OpenAppAD_Count; }
  void InterstialBoolSetter(bool a) { IntersitialAdCalled = a; }
  bool InterstitialCalled() const { return IntersitialAdCalled; }

  // The network in use (never null after creation), for the ad view and tests.
  AdNetwork* Network() const { return network_.get(); }
  // The kind of ad on screen: "interstitial", "rewarded", "appopen", "banner" or empty.
  std::string OnScreen() const;

 private:
  AdRequest BuildRequest() const;
  void LoadInterstitial();
  void OnInterstitialFailed();
  void OnInterstitialClosed();
  void LoadCpInterstitial();
  void LoadRewarded();
  void OnRewardedFailed();
  void LoadAppOpen();
  void OnBannerFailed(const std::string& error);
  void ReadSettings();
  void ReadIdSettings();
  void RegisterDebug();
  // Drops the ad in `slot` (its failure callback first, so dropping it starts no failover) and makes a fresh
  // one for the id at `index` in the failover list, back at the first when the index is outside it. False, with
  // a log line, when the list is empty.
  bool ReplaceAd(std::unique_ptr<AdObject>& slot, AdKind kind, const std::vector<std::string>& ids, int& index,
                 const std::string& ids_name, const std::string& ad_name);

  int InterstitialCount = 0;
  int RewardCount = 0;
  int BannerAdCount = 0;
  int RectBannerCount = 0;
  int OpenAppAD_Count = 0;
  std::unique_ptr<AdNetwork> network_;
  std::unique_ptr<AdObject> interstitial;
  std::unique_ptr<AdObject> CPinterstitial;
  std::unique_ptr<AdObject> rewardedAd;
  std::unique_ptr<AdObject> bannerView;
  std::unique_ptr<AdObject> appOpenAd;
  bool isRewarded = false;
  std::int64_t rewarded_frame_ = 0;  // the frame the network granted the reward in
  bool interstitial_loading_ = false;  // a load is in flight; an availability check does not restart it
  bool InitSucceded = false;
  bool initialising_ = false;
  bool Consent = false;
  bool smartBannerisShowing = false;
  bool rectBannerisShowing = false;
  bool IntersitialAdCalled = false;
  bool duplicate_ = false;
  std::string test_device_id_;
  std::shared_ptr<const int> debug_owner_ = std::make_shared<const int>(0);
};

}  // namespace mc
