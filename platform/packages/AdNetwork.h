// Ad network SDK stand-in: initialise with a completion, and interstitial, rewarded, banner and app-open
// objects with load, show, hide and destroy and their callbacks. Two networks: "none" never fills, and
// "local" serves house ads (our own posters and clips) from a worker thread after a set latency.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace mc {

class Engine;
class MainThreadQueue;

enum class AdKind { Interstitial, Rewarded, Banner, AppOpen };
const char* AdKindName(AdKind kind);

// What the local network answers for one unit id.
enum class AdOutcome { Fill, NoFill, Error };

struct AdRequest {
  std::map<std::string, std::string> extras;  // e.g. "npa"
};

// One ad slot. Callbacks run on the main thread, never inside the call that caused them.
class AdObject {
 public:
  virtual ~AdObject() = default;
  std::function<void()> OnLoaded;
  std::function<void(const std::string& error)> OnFailedToLoad;
  std::function<void()> OnClosed;
  std::function<void()> OnEarnedReward;

  virtual void Load(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Drops the ad; no callback of it runs afterwards.
  virtual void Destroy() = 0;
  virtual bool IsLoaded() const = 0;
  virtual AdKind Kind() const = 0;
  virtual const std::string& UnitId() const = 0;
};

// What a house ad on screen looks like, for the view that draws it.
struct HouseAdScreen {
  AdKind kind = AdKind::Interstitial;
  std::string unit_id;
  int poster = 0;           // which generated poster
  double shown_at = 0.0;    // unscaled seconds
  double play_seconds = 0;  // a rewarded clip's length
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual const char* Name() const = 0;
  // The completion runs on the main thread on a later frame.
  virtual void Initialize(std::function<void()> on_complete) = 0;
  virtual void SetTestDeviceIds(const std::vector<std::string>& ids) = 0;
  virtual std::unique_ptr<AdObject> Create(AdKind kind, const std::string& unit_id) = 0;

  // The full-screen ad on screen, if any, and whether a banner is visible.
  virtual const HouseAdScreen* FullScreen() const = 0;
  virtual bool BannerVisible() const = 0;
  // The player closes the full-screen ad (a rewarded clip closed before its end grants nothing).
  virtual void CloseFullScreen() = 0;
  // Called once a frame on the main thread.
  virtual void Update(double /*unscaled_now*/) {}
};

struct LocalAdOptions {
  double latency_s = 0.5;       // from a load to its answer
  double play_seconds = 4.0;    // a rewarded clip plays this long, then grants its reward
  double interstitial_s = 5.0;  // a house interstitial closes itself after this long
};

// "none" (the default) or "local"; anything else is none with a log line by the caller.
std::unique_ptr<AdNetwork> MakeNoAdNetwork();
std::unique_ptr<AdNetwork> MakeLocalAdNetwork(Engine& engine, LocalAdOptions options);

// The local network's scripted answers per unit id; ids not set fill.
class LocalAdNetworkControl {
 public:
  static void SetOutcome(AdNetwork& network, const std::string& unit_id, AdOutcome outcome);
  // Every Load call so far, as "kind:unit_id", and every Destroy, as "destroy:kind:unit_id".
  static std::vector<std::string> History(const AdNetwork& network);
  static std::vector<std::string> TestDevices(const AdNetwork& network);
  static std::map<std::string, std::string> LastExtras(const AdNetwork& network);
};

}  // namespace mc
