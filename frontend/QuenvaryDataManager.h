// QuenvaryDataManager: owns the remote game data for the whole run (built-in, cached or fetched record).
#pragma once

#include <memory>
#include <string>

#include "core/GuardedEvent.h"
#include "frontend/ServerGameData.h"
#include "platform/runtime/Component.h"

namespace mc {

class RemoteConfig;
struct RemoteFetchResult;

// Settings read before the first frame: "remote_config.url" (empty: offline, nothing is asked) and
// "remote_config.timeout_s" (seconds for the whole fetch, 10 by default).
class QuenvaryDataManager : public Component {
 public:
  enum class DataSource { BuiltIn, Cached, Fetched };

  // The remote configuration key, which is also the preference key of the cached text.
  static constexpr char TavrinConfigData[] = "TavrinConfigData";
  static constexpr double kDefaultFetchTimeout = 10.0;

  // The last text obtained (fetched or cached), empty until one is.
  std::string TavrinDataString;
  // The current record; content sets the built-in one before start-up. Readers look it up each time.
  ServerGameData serverGameData;

  // Reads as none once the manager is destroyed.
  inline static Ref<QuenvaryDataManager> Instance;
  // Raised after a fetch has completed and its outcome was applied.
  inline static GuardedEvent<QuenvaryDataManager> RemoteConfigDataFetchedEvent;

  QuenvaryDataManager();
  ~QuenvaryDataManager() override;

  void OnEnable() override;
  void OnStart() override;
  void OnDestroy() override;

  DataSource Source() const { return source_; }
  bool FetchPending() const { return fetch_pending_; }

 private:
  void OnFetchCompleted(const RemoteFetchResult& result);
  void UseCachedText();
  // Parses TavrinDataString over the built-in record; false when the text was unusable (record kept).
  bool Apply(DataSource source);

  ServerGameData builtin_;
  std::unique_ptr<RemoteConfig> fetchTask;  // the service and its pending fetch
  bool fetch_pending_ = false;
  DataSource source_ = DataSource::BuiltIn;
};

}  // namespace mc
