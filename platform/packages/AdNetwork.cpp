// The two ad networks: one that never fills, and the in-process house-ad network with its timing worker.
#include "platform/packages/AdNetwork.h"

#include <chrono>
#include <condition_variable>
#include <thread>

#include "platform/runtime/Engine.h"

namespace mc {

// Provides two interchangeable ad networks: one whose ads never load, and one that plays out
// loads, shows and closes with timers. In the second, the network and its ads share a core that
// holds the scripted outcomes, the history and which ads are on screen. Loads and full-screen
// shows hand delayed tasks to the core's worker thread, which posts them to the main-thread queue,
// where ad state changes and callbacks run. A task is dropped when its ad is gone, and show timers
// also compare a serial number.
const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
    case AdKind::Banner: return "banner";
    case AdKind::AppOpen: return "appopen";
  }
  return "unknown";
}

namespace {

// ---- none ----

class NoAdObject : public AdObject {
 public:
  NoAdObject(AdKind kind, std::string unit_id) : kind_(kind), unit_id_(std::move(unit_id)) {}
  void Load(const AdRequest&) override {}  // never answers: nothing ever fills
  void Show() override {}
  void Hide() override {}
  void Destroy() override {}
  bool IsLoaded() const override { return false; }
  AdKind Kind() const override { return kind_; }
  const std::string& UnitId() const override { return unit_id_; }

 private:
  AdKind kind_;
  std::string unit_id_;
};

class NoAdNetwork : public AdNetwork {
 public:
  const char* Name() const override { return "none"; }
  // Completes at once: there is nothing to set up, and nothing will ever load.
  void Initialize(std::function<void()> on_complete) override {
    if (on_complete) on_complete();
  }
  void SetTestDeviceIds(const std::vector<std::string>&) override {}
  std::unique_ptr<AdObject> Create(AdKind kind, const std::string& unit_id) override {
    return std::make_unique<NoAdObject>(kind, unit_id);
  }
  const HouseAdScreen* FullScreen() const override { return nullptr; }
  bool BannerVisible() const override { return false; }
  void CloseFullScreen() override {}
};

// ---- local ----

// Runs tasks at their due real time on one thread; each task only posts to the main-thread queue.
class AdTimingWorker {
 public:
  AdTimingWorker() : thread_([this] { Run(); }) {}
  // Tasks not yet due are dropped, while one already running is finished first, because join waits
  // for Run to return. stop_ is set under the mutex so that Run cannot miss it between its test
  // and its wait.
  ~AdTimingWorker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void After(double seconds, std::function<void()> task) {
    auto due = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                      std::chrono::duration<double>(seconds < 0.0 ? 0.0 : seconds));
    {
      std::lock_guard lock(mutex_);
      tasks_.emplace(due, std::move(task));
    }
    // Needed even when Run is already waiting: with one task due in 4 s and a new one due in 0.5
    // s, it has to start over and wait for the new front of the map.
    wake_.notify_all();
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
      if (tasks_.empty()) {
        wake_.wait(lock);
        continue;
      }
      auto first = tasks_.begin();
      if (std::chrono::steady_clock::now() < first->first) {
        wake_.wait_until(lock, first->first);
        continue;
      }
      std::function<void()> task = std::move(first->second);
      tasks_.erase(first);
      // The task runs without the lock, so a call to After is not held up by it and a task may
      // itself call After without deadlock.
      lock.unlock();
      task();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> tasks_;
  bool stop_ = false;
  // Declared last, because Run starts at once and uses the members above.
  std::thread thread_;
};

class LocalAdObject;

// Shared between the network and its objects; main thread only, except the worker and the queue.
struct LocalAdCore {
  LocalAdCore(Engine& e, LocalAdOptions o) : engine(e), queue(e.MainThread()), options(o) {}
  Engine& engine;
  MainThreadQueue& queue;
  LocalAdOptions options;
  std::map<std::string, AdOutcome> outcomes;
  std::vector<std::string> history;
  std::vector<std::string> test_devices;
  std::map<std::string, std::string> last_extras;
  // Neither this nor full_owner owns its ad. Destroy, which the ad's destructor also calls, clears
  // whichever points at it, so no deleted ad stays here.
  LocalAdObject* banner_on_screen = nullptr;
  LocalAdObject* full_owner = nullptr;
  HouseAdScreen full;
  int show_serial = 0;  // a newer show or a close cancels what an older show scheduled
  int next_poster = 0;
  // Declared last so that it is destroyed first: its thread is joined while the rest of the core
  // still exists.
  AdTimingWorker worker;

  // Runs `task` on the main thread after `seconds` of real time, if `alive` still holds then.
  void Later(double seconds, std::weak_ptr<bool> alive, std::function<void()> task) {
    // The worker's task carries the queue pointer and not the core. `alive` is tested only inside
    // the posted task, on the main thread where ads are also destroyed, so the ad cannot vanish
    // between the test and the start of `task`.
    MainThreadQueue* q = &queue;
    worker.After(seconds, [q, alive = std::move(alive), task = std::move(task)]() mutable {
      q->Post([alive, task = std::move(task)] {
        if (alive.lock()) task();
      });
    });
  }
};

class LocalAdObject : public AdObject {
 public:
  LocalAdObject(std::shared_ptr<LocalAdCore> core, AdKind kind, std::string unit_id)
      : core_(std::move(core)), kind_(kind), unit_id_(std::move(unit_id)) {}
  ~LocalAdObject() override { Destroy(); }

  void Load(const AdRequest& request) override {
    if (!alive_) return;
    core_->history.push_back(std::string(AdKindName(kind_)) + ":" + unit_id_);
    core_->last_extras = request.extras;
    auto found = core_->outcomes.find(unit_id_);
    // The outcome is fixed when Load is called, so a later SetOutcome affects only later loads.
    const AdOutcome outcome = found == core_->outcomes.end() ? AdOutcome::Fill : found->second;
    core_->Later(core_->options.latency_s, alive_, [this, outcome] {
      if (outcome == AdOutcome::Fill) {
        loaded_ = true;
        // A banner goes on screen as soon as it loads, without Show, unless Hide was called first.
        if (kind_ == AdKind::Banner && !hidden_) core_->banner_on_screen = this;
        if (auto done = OnLoaded) done();
      } else if (auto failed = OnFailedToLoad) {
        failed(outcome == AdOutcome::NoFill ? "No fill" : "Internal error");
      }
    });
  }

  void Show() override {
    if (!alive_ || !loaded_) return;
    if (kind_ == AdKind::Banner) {
      hidden_ = false;
      core_->banner_on_screen = this;
      return;
    }
    // A refused Show leaves loaded_ set, so the same ad can still be shown once the screen is
    // free.
    if (core_->full_owner) return;  // one full-screen ad at a time
    loaded_ = false;  // a full-screen ad is shown once
    core_->full_owner = this;
    // Posters cycle 0, 1, 2, 0 over successive full-screen shows, counted across the network's ads
    // and not per ad.
    core_->full = HouseAdScreen{kind_, unit_id_, core_->next_poster++ % 3, core_->engine.GetTime().UnscaledTime(),
                                kind_ == AdKind::Rewarded ? core_->options.play_seconds : 0.0};
    // The timer below remembers this number. If a 4 s clip is shown with serial 1 and the player
    // closes it after 2 s, the serial becomes 2, so the timer finds a mismatch at 4 s and grants
    // no reward.
    const int serial = ++core_->show_serial;
    if (kind_ == AdKind::Rewarded) {
      core_->Later(core_->options.play_seconds, alive_, [this, serial] {
        if (serial != core_->show_serial) return;
        if (auto reward = OnEarnedReward) reward();
        Close();
      });
    } else {
      core_->Later(core_->options.interstitial_s, alive_, [this, serial] {
        if (serial == core_->show_serial) Close();
      });
    }
  }

  void Hide() override {
    if (kind_ != AdKind::Banner) return;
    hidden_ = true;
    if (core_->banner_on_screen == this) core_->banner_on_screen = nullptr;
  }

  // A second call, such as the one from the destructor, returns at once and adds no second history
  // line. Resetting alive_ silences the ad's pending tasks. If the ad held the screen, it is freed
  // without OnClosed.
  void Destroy() override {
    if (!alive_) return;
    core_->history.push_back(std::string("destroy:") + AdKindName(kind_) + ":" + unit_id_);
    alive_.reset();
    loaded_ = false;
    if (core_->banner_on_screen == this) core_->banner_on_screen = nullptr;
    if (core_->full_owner == this) {
      core_->full_owner = nullptr;
      ++core_->show_serial;
    }
  }

  bool IsLoaded() const override { return loaded_; }
  AdKind Kind() const override { return kind_; }
  const std::string& UnitId() const override { return unit_id_; }

  // The player or the clock ends the full-screen ad.
  void Close() {
    if (core_->full_owner != this) return;
    core_->full_owner = nullptr;
    ++core_->show_serial;
    // A copy: the handler may destroy this ad.
    if (auto closed = OnClosed) closed();
  }
  // Used when the player closes the ad: the screen is freed at once, so FullScreen already returns
  // null, but OnClosed goes through the queue and does not run inside CloseFullScreen. Close calls
  // it directly, since it already runs from a queued task.
  void CloseLater() {
    if (core_->full_owner != this) return;
    core_->full_owner = nullptr;
    ++core_->show_serial;
    core_->Later(0.0, alive_, [this] {
      if (auto closed = OnClosed) closed();
    });
  }

 private:
  std::shared_ptr<LocalAdCore> core_;
  AdKind kind_;
  std::string unit_id_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool loaded_ = false;
  bool hidden_ = false;
};

class LocalAdNetwork : public AdNetwork {
 public:
  LocalAdNetwork(Engine& engine, LocalAdOptions options)
      : core_(std::make_shared<LocalAdCore>(engine, options)) {}
  const char* Name() const override { return "local"; }
  void Initialize(std::function<void()> on_complete) override {
    core_->Later(core_->options.latency_s, alive_, [on_complete = std::move(on_complete)] {
      if (on_complete) on_complete();
    });
  }
  void SetTestDeviceIds(const std::vector<std::string>& ids) override { core_->test_devices = ids; }
  std::unique_ptr<AdObject> Create(AdKind kind, const std::string& unit_id) override {
    return std::make_unique<LocalAdObject>(core_, kind, unit_id);
  }
  // Points at the core's single screen record, which the next full-screen show overwrites.
  const HouseAdScreen* FullScreen() const override { return core_->full_owner ? &core_->full : nullptr; }
  bool BannerVisible() const override { return core_->banner_on_screen != nullptr; }
  void CloseFullScreen() override {
    if (core_->full_owner) core_->full_owner->CloseLater();
  }

  LocalAdCore& Core() const { return *core_; }

 private:
  std::shared_ptr<LocalAdCore> core_;
  // Ends with the network, so an Initialize completion still waiting is dropped. Ads have their
  // own flag and share ownership of the core, so they can outlive the network.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Null for a network other than the local one; the control functions then ignore the change or
// return an empty result.
LocalAdCore* LocalAdCoreOf(const AdNetwork& network) {
  auto* local = dynamic_cast<const LocalAdNetwork*>(&network);
  return local ? &local->Core() : nullptr;
}

}  // namespace

std::unique_ptr<AdNetwork> MakeNoAdNetwork() { return std::make_unique<NoAdNetwork>(); }
std::unique_ptr<AdNetwork> MakeLocalAdNetwork(Engine& engine, LocalAdOptions options) {
  return std::make_unique<LocalAdNetwork>(engine, options);
}

void LocalAdNetworkControl::SetOutcome(AdNetwork& network, const std::string& unit_id, AdOutcome outcome) {
  if (LocalAdCore* core = LocalAdCoreOf(network)) core->outcomes[unit_id] = outcome;
}
std::vector<std::string> LocalAdNetworkControl::History(const AdNetwork& network) {
  LocalAdCore* core = LocalAdCoreOf(network);
  return core ? core->history : std::vector<std::string>{};
}
std::vector<std::string> LocalAdNetworkControl::TestDevices(const AdNetwork& network) {
  LocalAdCore* core = LocalAdCoreOf(network);
  return core ? core->test_devices : std::vector<std::string>{};
}
std::map<std::string, std::string> LocalAdNetworkControl::LastExtras(const AdNetwork& network) {
  LocalAdCore* core = LocalAdCoreOf(network);
  return core ? core->last_extras : std::map<std::string, std::string>{};
}

}  // namespace mc
