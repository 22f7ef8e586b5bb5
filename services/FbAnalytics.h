// FbAnalytics: the one persistent analytics logger; every subsystem reports what the player does through it.
#pragma once

#include <memory>
#include <string>

#include "platform/packages/Analytics.h"
#include "platform/runtime/Component.h"

namespace mc {

// Settings read on creation: "data_dir" (analytics.jsonl goes there; empty: no file), "analytics.endpoint"
// (batches are posted there; empty: no upload), "analytics.batch_size", "analytics.batch_interval_s" and
// "analytics.available" ("false" makes the readiness check report the service unavailable).
class FbAnalytics : public Component {
 public:
  AnalyticsDependencyStatus dependencyStatus = AnalyticsDependencyStatus::UnavailableOther;
  bool analyticsInitialized = false;
  bool IsLogEnabled = true;  // kept for content; logging does not read it

  // Reads as none once the logger is destroyed.
  inline static Ref<FbAnalytics> Instance;

  FbAnalytics();
  ~FbAnalytics() override;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  void InitializeAnalytics();
  // Does not wait for readiness: the service keeps early events and delivers them once collection is on.
  void LogEvent(const std::string& info);
  void LogEvent(const std::string& info, const std::string& paramenterName, int parameterValue);
  void DebugLog(const std::string& s);

 private:
  bool duplicate_ = false;
  std::unique_ptr<AnalyticsService> service_;
};

}  // namespace mc
