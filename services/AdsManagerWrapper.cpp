// AdsManagerWrapper: ad loading with id failover, shows, banner replacement and the next-frame reward.
#include "services/AdsManagerWrapper.h"

#include <cstdlib>
#include <sstream>

#include "platform/runtime/Engine.h"
#include "services/ServiceInstance.h"

namespace mc {
namespace {

// Manages ads through one network object chosen from the settings. OnCreate picks the network,
// initialize starts it, and OnInitSuccess sets InitSucceded, which the load and show methods test
// before they act, then requests the first ads. Each ad sits in its own slot, and interstitial,
// rewarded and banner loads step through a list of ids when one fails. OnUpdate drives the
// network, pays out a pending reward and publishes what is on screen. Some callbacks leave their
// work to a later frame, because replacing an ad destroys the object that is calling.
std::vector<std::string> AdsWrapperSplitIds(const std::string& text) {
  std::vector<std::string> ids;
  std::stringstream in(text);
  for (std::string id; std::getline(in, id, ',');) {
    const auto first = id.find_first_not_of(" \t");
    // Blank entries are dropped and the rest trimmed: " a, ,b " gives "a" and "b". Past this test
    // a non-blank character exists, so the search from the back succeeds as well.
    if (first == std::string::npos) continue;
    ids.push_back(id.substr(first, id.find_last_not_of(" \t") - first + 1));
  }
  return ids;
}

double AdsWrapperSeconds(const Settings& settings, const std::string& key, double fallback, Log& log) {
  const std::string text = settings.GetString(key);
  if (text.empty()) return fallback;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // end shows where parsing stopped: at the start there was no number, and before the terminator
  // there is trailing text, so "5s" is refused. The negated comparison catches NaN along with
  // negatives, and infinity fails the upper limit.
  if (end == text.c_str() || *end != '\0' || !(value >= 0.0) || value > 600.0) {
    log.Warning(key + " '" + text + "' is not a number of seconds from 0 to 600; using " +
                std::to_string(fallback));
    return fallback;
  }
  return value;
}

// The position in the list, never the id itself: ids are deployment configuration.
std::string AdsWrapperSlot(int index) { return "#" + std::to_string(index + 1); }

}  // namespace

AdsManagerWrapper::AdsManagerWrapper() = default;
AdsManagerWrapper::~AdsManagerWrapper() = default;

void AdsManagerWrapper::OnCreate() {
  // A failed claim leaves this object without network or commands; duplicate_ then keeps its
  // updates and teardown away from what the first instance owns.
  if (!ClaimServiceInstance(*this, Instance, duplicate_)) return;
  GetEngine().Device().SetSleepTimeout(DeviceSettings::kNeverSleep);
  ReadSettings();
  RegisterDebug();
}

void AdsManagerWrapper::ReadSettings() {
  const Settings& settings = GetEngine().GetSettings();
  Log& log = GetLog();
  const std::string test = settings.GetString("ads.test", "true");
  // On unless the setting is exactly "false" or "0", so a misspelt value leaves test mode on.
  // debugAds works the other way round and needs exactly "true".
  Test = test != "false" && test != "0";
  test_device_id_ = settings.GetString("ads.test_device_id");
  debugAds = settings.GetString("ads.debug") == "true";

  const std::string name = settings.GetString("ads.network", "none");
  if (name == "local") {
    LocalAdOptions options;
    // Each option's own default doubles as the fallback, so a missing or refused setting leaves it
    // unchanged.
    options.latency_s = AdsWrapperSeconds(settings, "ads.local.latency_s", options.latency_s, log);
    options.play_seconds = AdsWrapperSeconds(settings, "ads.local.play_s", options.play_seconds, log);
    options.interstitial_s = AdsWrapperSeconds(settings, "ads.local.interstitial_s", options.interstitial_s, log);
    network_ = MakeLocalAdNetwork(GetEngine(), options);
  } else {
    if (name != "none") log.Warning("ads.network '" + name + "' is not 'none' or 'local'; no ads are shown");
    // Unknown names get a network object too, so later code can call network_ without a separate
    // path for having no ads.
    network_ = MakeNoAdNetwork();
  }
  log.Info(std::string("Ads: network ") + network_->Name());
}

void AdsManagerWrapper::ReadIdSettings() {
  const Settings& settings = GetEngine().GetSettings();
  auto list = [&settings](const char* key, std::vector<std::string>& into) {
    // A list is replaced only when its key exists. A key that is present but blank empties the
    // list, which leaves that kind without ads.
    if (settings.Has(key)) into = AdsWrapperSplitIds(settings.GetString(key));
  };
  list("ads.interstitial_ids", interstitialAdUnitId);
  list("ads.rewarded_ids", RewardedAdUnitId);
  list("ads.banner_ids", BannerAdUnitId);
  list("ads.app_open_ids", AppOpenAD_ID);
  if (settings.Has("ads.interstitial_cp_id")) interstitialAdUnitIdCp = settings.GetString("ads.interstitial_cp_id");
}

void AdsManagerWrapper::RegisterDebug() {
  Engine& engine = GetEngine();
  // Both handlers hold a plain this, so they must not run once the object is gone. They are
  // registered with debug_owner_, which OnDestroy resets.
  engine.Commands().Register(
      "ads-init",
      [this](const std::vector<std::string>&, std::string&) {
        initialize(true);
        return true;
      },
      debug_owner_);
  engine.Commands().Register(
      "ad-close",
      [this](const std::vector<std::string>&, std::string& error) {
        if (!network_->FullScreen()) {
          error = "no full-screen ad is showing";
          return false;
        }
        network_->CloseFullScreen();
        return true;
      },
      debug_owner_);
}

void AdsManagerWrapper::OnUpdate() {
  if (duplicate_) return;
  // Unscaled time keeps ads moving while the time scale is 0, as it is during the forced
  // interstitial.
  if (network_) network_->Update(GetTime().UnscaledTime());
  // The reward runs here, on the frame after the network reported it, never inside its callback.
  if (isRewarded && GetTime().FrameCount() > rewarded_frame_) {
    // The flag is cleared first and the handler copied, because the reward may itself call
    // ShowRewardedVideo, which writes both.
    isRewarded = false;
    if (auto reward = RewardHandle) reward();
  }
  const std::string shown = OnScreen();
  StateRegistry& state = GetEngine().State();
  if (shown.empty()) {
    state.Unregister("ad");
  } else {
    // The lambda carries its own copy of the text, so reading the state later does not touch the
    // network.
    state.Register("ad", [shown] { return StateValue(shown); }, debug_owner_);
  }
}

void AdsManagerWrapper::OnDestroy() {
  // Without this, destroying a duplicate would unregister the "ad" state of the instance in use.
  if (duplicate_) return;
  // The ads are destroyed while the network that created them still exists; network_ is reset only
  // after the slots are empty.
  for (auto* ad : {&interstitial, &CPinterstitial, &rewardedAd, &bannerView, &appOpenAd})
    if (*ad) (*ad)->Destroy();
  interstitial.reset();
  CPinterstitial.reset();
  rewardedAd.reset();
  bannerView.reset();
  appOpenAd.reset();
  network_.reset();
  debug_owner_.reset();
  GetEngine().State().Unregister("ad");
}

std::string AdsManagerWrapper::OnScreen() const {
  if (!network_) return "";
  // A full-screen ad takes precedence, so with a banner up at the same time only the full-screen
  // kind is reported.
  if (const HouseAdScreen* full = network_->FullScreen()) return AdKindName(full->kind);
  return network_->BannerVisible() ? "banner" : "";
}

AdRequest AdsManagerWrapper::BuildRequest() const {
  AdRequest request;
  request.extras["npa"] = Consent ? "1" : "0";
  return request;
}

void AdsManagerWrapper::initialize(bool agree) {
  // initialising_ blocks a second start while the network has yet to answer, and InitSucceded
  // blocks one afterwards.
  if (duplicate_ || !network_ || InitSucceded || initialising_) return;
  initialising_ = true;
  Consent = agree;
  // The ids must be in place before Initialize, because its success callback goes straight on to
  // the loads that use them.
  ReadIdSettings();
  if (Test && !test_device_id_.empty()) network_->SetTestDeviceIds({test_device_id_});
  Ref<AdsManagerWrapper> self = RefTo(this);
  network_->Initialize([self] {
    if (AdsManagerWrapper* wrapper = self.Get()) wrapper->OnInitSuccess();
  });
}

void AdsManagerWrapper::OnInitSuccess() {
  // Has to come first: each load below returns at once while this is false.
  InitSucceded = true;
  GetLog().Info("Ads: initialised");
  LoadInterstitial();
  LoadCpInterstitial();
  LoadRewarded();
  LoadAppOpen();
}

// Empties the slot before looking at the ids, so after a false result the slot is null and the
// caller must not use it. On success the slot holds a new ad that has no handlers and has not been
// loaded.
bool AdsManagerWrapper::ReplaceAd(std::unique_ptr<AdObject>& slot, AdKind kind, const std::vector<std::string>& ids,
                                  int& index, const std::string& ids_name, const std::string& ad_name) {
  if (slot) {
    // Cut off first, so that the discarded ad can no longer move the caller's id index.
    slot->OnFailedToLoad = nullptr;
    slot->Destroy();
    slot.reset();
  }
  if (ids.empty()) {
    GetLog().Info("AdMediation = no " + ids_name + " unit ids; no " + ad_name + " is available");
    return false;
  }
  // index is the caller's own counter, so the correction is written back: 2 with a list of two ids
  // becomes 0, and the log then names the id really used.
  if (index < 0 || index >= static_cast<int>(ids.size())) index = 0;
  slot = network_->Create(kind, ids[static_cast<std::size_t>(index)]);
  return true;
}

// ---- interstitial ----

void AdsManagerWrapper::LoadInterstitial() {
  if (!InitSucceded) return;
  // Cleared before the early return below; if it stayed true with no ids, IsInterstitialAvailable
  // would wait for a load that does not exist.
  interstitial_loading_ = false;
  if (!ReplaceAd(interstitial, AdKind::Interstitial, interstitialAdUnitId, InterstitialCount, "interstitial",
                 "interstitial"))
    return;
  if (debugAds) GetLog().Info("AdMediation = Loading Interstitial = " + AdsWrapperSlot(InterstitialCount));
  // Set before Load, so a result that arrives during the call can clear it and is not overwritten
  // afterwards.
  interstitial_loading_ = true;
  interstitial->OnLoaded = [this] { interstitial_loading_ = false; };
  interstitial->Load(BuildRequest());
  interstitial->OnClosed = [this] { OnInterstitialClosed(); };
  interstitial->OnFailedToLoad = [this](const std::string&) {
    interstitial_loading_ = false;
    OnInterstitialFailed();
  };
}

void AdsManagerWrapper::OnInterstitialFailed() {
  if (debugAds) GetLog().Info("AdMediation = Loading Interstitial Failed");
  // With three ids, failures lead from index 0 to 1 to 2. The third failure stops the chain
  // without loading, which prevents endless retries when nothing can be loaded.
  if (InterstitialCount + 1 < static_cast<int>(interstitialAdUnitId.size())) {
    ++InterstitialCount;
    LoadInterstitial();
  } else {
    InterstitialCount = 0;  // the next availability check starts from the first id again
  }
}

void AdsManagerWrapper::OnInterstitialClosed() {
  // Taken out before it runs, so it is called once and a handler set meanwhile is kept. The
  // explicit null is needed because a moved-from std::function has an unspecified value.
  if (auto done = std::move(onCompleteInterstitial)) {
    onCompleteInterstitial = nullptr;
    done();
  }
  if (interstitial) {
    interstitial->Destroy();
    interstitial.reset();
  }
  InterstitialCount = 0;
  LoadInterstitial();
}

// Asking has a side effect: when no ad is ready and none is loading, a load starts. The answer is
// still false then, so the caller has to ask again later.
bool AdsManagerWrapper::IsInterstitialAvailable() {
  if (!InitSucceded) return false;
  if (interstitial && interstitial->IsLoaded()) return true;
  // A load already on its way is waited for, not restarted.
  if (!interstitial_loading_) LoadInterstitial();
  return false;
}

void AdsManagerWrapper::ShowInterstitial(const std::function<void()>& PerformFunction) {
  InterstitialCount = 0;
  if (!InitSucceded) return;
  if (debugAds) GetLog().Info("AdMediation = Showing Interstitial");
  // PerformFunction is dropped here and does not run later, so a caller that depends on it should
  // check availability first.
  if (!IsInterstitialAvailable()) return;
  if (PerformFunction) {
    // A handler still waiting from an earlier show is chained, not replaced: the earlier one runs
    // first, then the new one.
    auto previous = std::move(onCompleteInterstitial);
    onCompleteInterstitial = [previous, PerformFunction] {
      if (previous) previous();
      PerformFunction();
    };
  }
  IntersitialAdCalled = true;
  interstitial->Show();
}

void AdsManagerWrapper::LoadCpInterstitial() {
  if (!InitSucceded || interstitialAdUnitIdCp.empty()) return;
  if (CPinterstitial) CPinterstitial->Destroy();
  CPinterstitial = network_->Create(AdKind::Interstitial, interstitialAdUnitIdCp);
  CPinterstitial->Load(BuildRequest());
  CPinterstitial->OnClosed = [this] {
    // Reloaded on a later frame: this ad is still inside its own callback.
    GetEngine().MainThread().Post([self = RefTo(this)] {
      if (AdsManagerWrapper* wrapper = self.Get()) wrapper->LoadCpInterstitial();
    });
  };
}

// Unlike IsInterstitialAvailable, this starts no load; the next ad comes from the reload after
// closing.
bool AdsManagerWrapper::IsCPInterstitialAvailable() { return InitSucceded && CPinterstitial && CPinterstitial->IsLoaded(); }

void AdsManagerWrapper::ShowCpinterstitial() {
  if (!IsCPInterstitialAvailable()) return;
  IntersitialAdCalled = true;
  CPinterstitial->Show();
}

// ---- rewarded ----

void AdsManagerWrapper::LoadRewarded() {
  if (!InitSucceded) return;
  if (!ReplaceAd(rewardedAd, AdKind::Rewarded, RewardedAdUnitId, RewardCount, "rewarded", "rewarded video")) return;
  rewardedAd->Load(BuildRequest());
  rewardedAd->OnClosed = [this] {
    RewardCount = 0;
    // LoadRewarded destroys the ad that is making this call, so it waits for the posted task. The
    // Ref covers a wrapper destroyed before that task runs.
    GetEngine().MainThread().Post([self = RefTo(this)] {
      if (AdsManagerWrapper* wrapper = self.Get()) wrapper->LoadRewarded();
    });
  };
  rewardedAd->OnFailedToLoad = [this](const std::string&) { OnRewardedFailed(); };
}

void AdsManagerWrapper::OnRewardedFailed() {
  // The same walk as for interstitials: with two ids there is one retry, then the index returns to
  // 0 and loading stops.
  if (RewardCount + 1 < static_cast<int>(RewardedAdUnitId.size())) {
    ++RewardCount;
    LoadRewarded();
  } else {
    RewardCount = 0;
  }
}

bool AdsManagerWrapper::IsRewardedVideoAvailable() { return InitSucceded && rewardedAd && rewardedAd->IsLoaded(); }

void AdsManagerWrapper::ShowRewardedVideo(const std::function<void()>& obj) {
  // Drops a reward not yet paid out, so an earlier video cannot trigger the handler stored below.
  isRewarded = false;
  if (!InitSucceded) return;
  RewardCount = 0;
  if (!IsRewardedVideoAvailable()) return;
  HideSmartBanner();
  RewardHandle = obj;
  // Only notes the reward and its frame. If it is earned in frame 200, an update in frame 200
  // passes it over and the one in frame 201 calls RewardHandle.
  rewardedAd->OnEarnedReward = [this] {
    isRewarded = true;
    rewarded_frame_ = GetTime().FrameCount();
    ShowSmartBanner();
  };
  rewardedAd->Show();
}

// ---- banner ----

void AdsManagerWrapper::ShowSmartBanner() { ShowSmartBanner(AdPosition::Top, AdSize::SmartBanner); }

void AdsManagerWrapper::ShowSmartBanner(AdPosition adPosition, AdSize adsize) {
  if (!InitSucceded) return;
  BannerAdCount = 0;
  // The retry posted by OnBannerFailed goes ahead only while this is true, so it is set before the
  // load that may fail.
  smartBannerisShowing = true;
  if (bannerView) bannerView->Show();
  LoadSmartBanner(adPosition, adsize);
}

void AdsManagerWrapper::LoadSmartBanner(AdPosition /*adPosition*/, AdSize /*adSize*/) {
  if (!InitSucceded) return;
  if (!ReplaceAd(bannerView, AdKind::Banner, BannerAdUnitId, BannerAdCount, "banner", "banner")) return;
  // Attached before Load, so a failure reported during the call still reaches the next id.
  bannerView->OnFailedToLoad = [this](const std::string& error) { OnBannerFailed(error); };
  bannerView->Load(BuildRequest());
}

void AdsManagerWrapper::OnBannerFailed(const std::string& error) {
  GetLog().Info("VUQ::BannerBind");
  if (Test) GetLog().Info("Load error string: " + error);
  if (BannerAdCount + 1 < static_cast<int>(BannerAdUnitId.size())) {
    ++BannerAdCount;
    // Reloaded on a later frame: the failed view is still inside its own callback.
    GetEngine().MainThread().Post([self = RefTo(this)] {
      AdsManagerWrapper* wrapper = self.Get();
      if (wrapper && wrapper->smartBannerisShowing) wrapper->LoadSmartBanner(AdPosition::Top, AdSize::AnchoredAdaptive);
    });
  } else {
    BannerAdCount = 0;
  }
}

void AdsManagerWrapper::HideSmartBanner() {
  if (!InitSucceded) return;
  // Also cancels a retry that is already posted, which would otherwise bring the banner back after
  // it was hidden.
  smartBannerisShowing = false;
  if (bannerView) bannerView->Hide();
  GetLog().Info("Hiding Banner");
}

void AdsManagerWrapper::HideBanner() {
  rectBannerisShowing = false;
}

// ---- app open ----

void AdsManagerWrapper::LoadAppOpen() {
  if (!InitSucceded || AppOpenAD_ID.empty()) return;
  if (appOpenAd) appOpenAd->Destroy();
  // The index is brought into range before use; the empty-list test above guarantees that 0 is
  // valid.
  if (OpenAppAD_Count < 0 || OpenAppAD_Count >= static_cast<int>(AppOpenAD_ID.size())) OpenAppAD_Count = 0;
  appOpenAd = network_->Create(AdKind::AppOpen, AppOpenAD_ID[OpenAppAD_Count]);
  appOpenAd->Load(BuildRequest());
}

bool AdsManagerWrapper::IsAppOpenAvailable() const { return InitSucceded && appOpenAd && appOpenAd->IsLoaded(); }

void AdsManagerWrapper::ShowAppOpenAd() {
  if (IsAppOpenAvailable()) appOpenAd->Show();
}

}  // namespace mc
