// Analytics stand-in: events to the engine's analytics event, a JSON-lines file and batched uploads.
#include "platform/packages/Analytics.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/net/WebUrl.h"
#include "platform/runtime/Engine.h"

namespace mc {

// Turns each logged event into one JSON line stamped with its time and frame, and announces its
// name through the engine. While collection is off, lines wait in held_; while it is on, they go
// to the file and, given an accepted endpoint, into upload_. Update has to be called regularly: it
// moves a batch from upload_ to sending_ and posts it, one batch at a time. A failed batch returns
// to the front of upload_. The waiting queues are bounded by max_pending and lose their oldest
// events first.
const char* AnalyticsDependencyStatusName(AnalyticsDependencyStatus status) {
  switch (status) {
    case AnalyticsDependencyStatus::Available: return "available";
    case AnalyticsDependencyStatus::UnavailableDisabled: return "unavailable (disabled)";
    case AnalyticsDependencyStatus::UnavailableOther: return "unavailable (other)";
  }
  return "unknown";
}

AnalyticsService::AnalyticsService(Engine& engine, AnalyticsOptions options)
    : engine_(engine), options_(std::move(options)) {
  // With a batch size of 0 SendBatch would take nothing, and max_pending must cover a full batch
  // or the unsigned subtraction in Trim could wrap around.
  if (options_.batch_size == 0) options_.batch_size = 1;
  if (options_.max_pending < options_.batch_size) options_.max_pending = options_.batch_size;
  if (!options_.endpoint.empty()) {
    if (std::string refused = CheckWebUrl(options_.endpoint); !refused.empty()) {
      engine_.GetLog().Error("Analytics: endpoint " + UrlForLog(options_.endpoint) + " refused (" + refused +
                             "); events are not uploaded");
      options_.endpoint.clear();
    } else {
      client_ = std::make_unique<WebClient>(engine_.MainThread());
    }
  }
  // Starting the clock here makes the first partial batch wait a whole interval from construction.
  last_send_ = engine_.GetTime().RealTime();
}

AnalyticsService::~AnalyticsService() { *alive_ = false; }

void AnalyticsService::CheckAndFixDependenciesAsync(std::function<void(AnalyticsDependencyStatus)> done) {
  // Posted although the status is already known, so `done` does not run inside this call. The
  // shared flag stays readable after the service is destroyed.
  engine_.MainThread().Post([alive = alive_, done = std::move(done), status = options_.readiness] {
    if (*alive && done) done(status);
  });
}

void AnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
  collecting_ = enabled;
  if (!collecting_) return;
  // Held events go out in the order logged and keep their original times. AnalyticsLogged was
  // raised when they were logged and is not raised again.
  std::deque<Record> held = std::move(held_);
  held_.clear();
  for (const Record& record : held) Deliver(record);
}

namespace {

// One event as it is written and sent. Names come from game code and content; invalid UTF-8 is replaced rather
// than allowed to throw.
std::string EventLine(const std::string& name, const nlohmann::json* params, const Time& time) {
  nlohmann::json line = nlohmann::json::object();
  line["name"] = name;
  if (params != nullptr) line["params"] = *params;
  line["time"] = time.RealTime();
  line["frame"] = time.FrameCount();
  // No indentation is used and line breaks inside strings are escaped, so a record is one line in
  // the file and can be joined into a batch as it stands.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void AnalyticsService::LogEvent(const std::string& name) {
  Accept(name, Record{EventLine(name, nullptr, engine_.GetTime())});
}

void AnalyticsService::LogEvent(const std::string& name, const std::string& parameter, int value) {
  nlohmann::json params = nlohmann::json::object();
  params[parameter] = value;
  Accept(name, Record{EventLine(name, &params, engine_.GetTime())});
}

void AnalyticsService::Accept(const std::string& name, Record record) {
  engine_.AnalyticsLogged.Raise(name);
  if (collecting_) {
    Deliver(record);
  } else {
    Keep(held_, std::move(record), "before collection was enabled");
  }
}

void AnalyticsService::Deliver(const Record& record) {
  Write(record);
  if (client_) Keep(upload_, record, "while uploads were failing");
}

void AnalyticsService::Write(const Record& record) {
  if (options_.jsonl_path.empty() || file_failed_) return;
  if (!file_.is_open()) {
    file_.open(options_.jsonl_path, std::ios::app);
    if (!file_) {
      file_failed_ = true;
      engine_.GetLog().Warning("Analytics: cannot open " + options_.jsonl_path + "; events are not written to it");
      return;
    }
  }
  // Flushed per line, so a crash keeps what was logged before it.
  file_ << record.json << '\n';
  file_.flush();
}

void AnalyticsService::Keep(std::deque<Record>& queue, Record record, const char* what) {
  queue.push_back(std::move(record));
  Trim(queue, what);
}

void AnalyticsService::Trim(std::deque<Record>& queue, const char* what) {
  // The batch in flight counts against the upload limit, since it may come back. With max_pending
  // 3 and two events in sending_, upload_ may hold one, and a failure then gives three again.
  const std::size_t limit = options_.max_pending - (&queue == &upload_ ? sending_.size() : 0);
  if (queue.size() <= limit) return;
  if (!warned_dropped_) {
    engine_.GetLog().Warning(std::string("Analytics: more than ") + std::to_string(options_.max_pending) +
                             " events kept " + what + "; dropping the oldest");
    warned_dropped_ = true;
  }
  while (queue.size() > limit) queue.pop_front();
}

void AnalyticsService::Update() {
  if (!client_ || !sending_.empty() || upload_.empty()) return;
  const double now = engine_.GetTime().RealTime();
  // Only a partial batch waits for the interval; a full one goes on the next Update.
  if (upload_.size() < options_.batch_size && now - last_send_ < options_.batch_interval_s) return;
  last_send_ = now;
  SendBatch();
}

void AnalyticsService::SendBatch() {
  std::string body = "{\"events\":[";
  while (!upload_.empty() && sending_.size() < options_.batch_size) {
    if (!sending_.empty()) body += ',';
    body += upload_.front().json;
    sending_.push_back(std::move(upload_.front()));
    upload_.pop_front();
  }
  body += "]}";
  // The client is owned here, so its callback cannot outlive this service.
  client_->Post(options_.endpoint, std::move(body), "application/json", options_.request,
                [this](const WebResponse& response) {
                  // Emptied on success and failure alike, since Update sends nothing while
                  // sending_ holds events, and before Trim so that the returned batch is not
                  // counted twice.
                  std::deque<Record> sent = std::move(sending_);
                  sending_.clear();
                  if (response.ok) {
                    if (upload_failing_) engine_.GetLog().Info("Analytics: uploads work again");
                    upload_failing_ = false;
                    return;
                  }
                  // The batch goes back to the front and is sent again after the interval.
                  if (!upload_failing_)
                    engine_.GetLog().Warning("Analytics: upload to " + UrlForLog(options_.endpoint) +
                                             " failed: " + response.error + "; will retry");
                  upload_failing_ = true;
                  // Prepending keeps events in order; if the queue is then too long, Trim drops
                  // from this older end.
                  upload_.insert(upload_.begin(), std::make_move_iterator(sent.begin()),
                                 std::make_move_iterator(sent.end()));
                  Trim(upload_, "while uploads were failing");
                });
}

}  // namespace mc
