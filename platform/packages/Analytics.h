// Analytics service stand-in: readiness check, collection switch and named events, written to a JSON-lines
// file and optionally posted to an endpoint in batches.
#pragma once

#include <cstddef>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/WebClient.h"

namespace mc {

class Engine;

enum class AnalyticsDependencyStatus { Available, UnavailableDisabled, UnavailableOther };

const char* AnalyticsDependencyStatusName(AnalyticsDependencyStatus status);

struct AnalyticsOptions {
  std::string jsonl_path;  // empty: events are not written to a file
  std::string endpoint;    // empty: events are not uploaded
  std::size_t batch_size = 20;
  double batch_interval_s = 30.0;  // real time; a smaller batch goes out once this has passed
  std::size_t max_pending = 1000;  // events kept while collection is off or uploads fail; oldest dropped
  WebRequestOptions request{5.0, 10.0, 64 * 1024};
  // What the readiness check reports, so a build or a test can run without the service.
  AnalyticsDependencyStatus readiness = AnalyticsDependencyStatus::Available;
};

// Main thread only. Every logged event is raised on engine.AnalyticsLogged at once, for traces and tests.
// Delivery (the file and the endpoint) waits until collection is enabled; events logged earlier are kept
// and delivered then, in order. No callback runs after the service is destroyed.
class AnalyticsService {
 public:
  static constexpr char kEventLogin[] = "login";

  AnalyticsService(Engine& engine, AnalyticsOptions options);
  ~AnalyticsService();
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  // Completes on the main thread on a later frame, never inside the call.
  void CheckAndFixDependenciesAsync(std::function<void(AnalyticsDependencyStatus)> done);
  void SetAnalyticsCollectionEnabled(bool enabled);
  bool CollectionEnabled() const { return collecting_; }

  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const std::string& parameter, int value);

  // Sends a batch when one is due. Call once a frame.
  void Update();

  std::size_t PendingUploads() const { return upload_.size() + sending_.size(); }
  bool UploadInFlight() const { return !sending_.empty(); }

 private:
  struct Record {
    std::string json;  // one line, the event as it is written and sent
  };

  void Accept(const std::string& name, Record record);
  void Deliver(const Record& record);
  void Write(const Record& record);
  void SendBatch();
  void Keep(std::deque<Record>& queue, Record record, const char* what);
  void Trim(std::deque<Record>& queue, const char* what);

  Engine& engine_;
  AnalyticsOptions options_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool collecting_ = false;
  std::deque<Record> held_;    // logged before collection was enabled
  std::deque<Record> upload_;  // delivered, waiting for the endpoint
  std::deque<Record> sending_;  // the batch in flight
  double last_send_ = 0.0;
  bool upload_failing_ = false;
  bool warned_dropped_ = false;
  bool file_failed_ = false;
  std::ofstream file_;
  std::unique_ptr<WebClient> client_;
};

}  // namespace mc
