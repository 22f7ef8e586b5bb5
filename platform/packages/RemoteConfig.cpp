// Remote configuration over WebClient: one GET per fetch, the document read on the main thread.
#include "platform/packages/RemoteConfig.h"

#include <chrono>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/json/JsonParse.h"
#include "platform/net/WebClient.h"
#include "platform/net/WebUrl.h"

namespace mc {
namespace {

// Fetches one JSON document over HTTP and serves its members as strings by key. Fetch queues each
// callback in waiting_, and every outcome, a cached answer included, ends in Complete, which
// empties that list and calls back. A good document lands in fetched_ and stays invisible to
// GetString until Activate copies it to active_. Ages are measured on the steady clock, so a
// change of the wall clock does not disturb cache expiry.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

RemoteConfig::RemoteConfig(MainThreadQueue& queue, Log& log, std::string url)
    : queue_(queue), log_(log), url_(std::move(url)) {}

// Posted lambdas hold their own share of this flag, so they can still read it after the object is
// gone and then skip Complete.
RemoteConfig::~RemoteConfig() { *alive_ = false; }

void RemoteConfig::Fetch(double cache_expiry_s, RemoteFetchCallback done) {
  // Must be read before the push below, because a non-empty waiting_ is what counts as a running
  // fetch.
  const bool running = FetchInProgress();
  waiting_.push_back(std::move(done));
  if (running) return;

  auto post = [this, alive = alive_](RemoteFetchResult result) {
    queue_.Post([this, alive, result = std::move(result)] {
      if (*alive) Complete(result);
    });
  };
  if (url_.empty()) {
    post({RemoteFetchStatus::NoNetwork, "no remote configuration address is set"});
    return;
  }
  // With a success at 100 s and an expiry of 60 s, a call at 130 s succeeds without a request and
  // one at 170 s asks again. A negative last_success_ means none has succeeded yet.
  if (last_success_ >= 0.0 && cache_expiry_s > 0.0 && SteadySeconds() - last_success_ < cache_expiry_s) {
    post({RemoteFetchStatus::Success, ""});
    return;
  }
  if (!client_) client_ = std::make_unique<WebClient>(queue_);
  WebRequestOptions options;
  options.connect_timeout_s = settings_.fetch_timeout_s;
  options.total_timeout_s = settings_.fetch_timeout_s;
  options.max_bytes = settings_.max_document_bytes;
  // The client is owned here, so its callback cannot outlive this object.
  client_->Get(url_, options, [this](const WebResponse& response) {
    if (!response.ok) return Complete({RemoteFetchStatus::Failed, response.error});
    nlohmann::json document;
    JsonLimits limits;
    limits.max_bytes = settings_.max_document_bytes;
    JsonResult parsed = ParseJsonObject(response.body, document, limits);
    if (!parsed.ok) return Complete({RemoteFetchStatus::Failed, "the document is not a JSON object: " + parsed.error});
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : document.items())
      values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    // Replaces the whole map only after the document was read, so a failure keeps the earlier
    // values and a key absent from the new document disappears.
    fetched_ = std::move(values);
    has_fetched_ = true;
    last_success_ = SteadySeconds();
    Complete({RemoteFetchStatus::Success, ""});
  });
}

void RemoteConfig::Complete(const RemoteFetchResult& result) {
  if (result.status == RemoteFetchStatus::Failed)
    log_.Warning("Remote config: fetch from " + UrlForLog(url_) + " failed: " + result.error);
  else if (result.status == RemoteFetchStatus::Success)
    log_.Info("Remote config: fetched " + UrlForLog(url_));
  // The list is emptied before the callbacks run, so a callback that calls Fetch starts a new
  // fetch instead of joining the finished one.
  std::vector<RemoteFetchCallback> waiting = std::move(waiting_);
  waiting_.clear();
  for (RemoteFetchCallback& done : waiting)
    if (done) done(result);
}

bool RemoteConfig::Activate() {
  if (!has_fetched_) return false;
  active_ = fetched_;
  has_fetched_ = false;
  return true;
}

std::string RemoteConfig::GetString(const std::string& key) const {
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return "";
}

}  // namespace mc
