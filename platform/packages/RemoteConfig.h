// Remote configuration service stand-in: string values by key, fetched as one JSON document over HTTP.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Log.h"
#include "platform/runtime/MainThreadQueue.h"

namespace mc {

class WebClient;

struct RemoteConfigSettings {
  double fetch_timeout_s = 10.0;                // connect and total limit of one fetch
  std::size_t max_document_bytes = 64 * 1024;   // the whole document, every key included
};

enum class RemoteFetchStatus {
  Success,    // the document arrived and was read; Activate makes its values current
  NoNetwork,  // no address is configured, so nothing was asked
  Failed,     // the request or the document was bad; the active values are untouched
};

struct RemoteFetchResult {
  RemoteFetchStatus status = RemoteFetchStatus::Failed;
  std::string error;  // empty on success
};

using RemoteFetchCallback = std::function<void(const RemoteFetchResult&)>;

// The document at `url` is a JSON object; each member is one key. A string member is the key's value as it
// stands; any other member is taken as its compact JSON text, so a hand-written document may nest the record.
// An empty url means there is no network to ask. Main thread only; completions arrive through `queue`,
// never inside the call, and none arrives once the service is destroyed.
class RemoteConfig {
 public:
  RemoteConfig(MainThreadQueue& queue, Log& log, std::string url);
  ~RemoteConfig();
  RemoteConfig(const RemoteConfig&) = delete;
  RemoteConfig& operator=(const RemoteConfig&) = delete;

  void SetConfigSettings(const RemoteConfigSettings& settings) { settings_ = settings; }
  const RemoteConfigSettings& ConfigSettings() const { return settings_; }
  void SetDefaults(std::map<std::string, std::string> defaults) { defaults_ = std::move(defaults); }

  // Fetches unless a successful fetch is younger than cache_expiry_s (0: always ask). A fetch asked for while
  // one is running completes with it.
  void Fetch(double cache_expiry_s, RemoteFetchCallback done);
  bool FetchInProgress() const { return !waiting_.empty(); }

  // Makes the last fetched values current. False when there was nothing new to activate.
  bool Activate();
  // The current value, else the default, else empty.
  std::string GetString(const std::string& key) const;

 private:
  void Complete(const RemoteFetchResult& result);

  MainThreadQueue& queue_;
  Log& log_;
  std::string url_;
  RemoteConfigSettings settings_;
  std::unique_ptr<WebClient> client_;  // made on the first real fetch
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::vector<RemoteFetchCallback> waiting_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> fetched_;
  std::map<std::string, std::string> active_;
  bool has_fetched_ = false;  // fetched_ holds values not yet activated
  double last_success_ = -1.0;  // steady-clock seconds
};

}  // namespace mc
