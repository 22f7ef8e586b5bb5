// FbAnalytics: one instance per run; starts the analytics service and forwards named events to it.
#include "services/FbAnalytics.h"

#include <cstdlib>
#include <filesystem>

#include "platform/runtime/Engine.h"
#include "services/ServiceInstance.h"

namespace mc {
namespace {

// A positive whole number from the settings, or the fallback (with a log line when the text was unusable).
long SettingCount(const Settings& settings, const std::string& key, long fallback, Log& log) {
  // Unset text falls back silently; set but unusable text also logs a warning.
  const std::string text = settings.GetString(key);
  if (text.empty()) return fallback;
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  // The whole text must be the number: "12abc" stops at 'a' and falls back, as do "0" and "-5". A
  // value too big for long comes back from strtol as LONG_MAX, which the upper limit catches.
  if (end == text.c_str() || *end != '\0' || value <= 0 || value > 100000) {
    log.Warning(key + " '" + text + "' is not a positive whole number; using " + std::to_string(fallback));
    return fallback;
  }
  return value;
}

double SettingSeconds(const Settings& settings, const std::string& key, double fallback, Log& log) {
  const std::string text = settings.GetString(key);
  if (text.empty()) return fallback;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // Written as !(value >= 0.0) because strtod accepts "nan", which would slip past a value < 0.0
  // test; "inf" fails the upper limit. Zero is allowed here, unlike in SettingCount.
  if (end == text.c_str() || *end != '\0' || !(value >= 0.0) || value > 86400.0) {
    log.Warning(key + " '" + text + "' is not a number of seconds; using " + std::to_string(fallback));
    return fallback;
  }
  return value;
}

}  // namespace

FbAnalytics::FbAnalytics() = default;
FbAnalytics::~FbAnalytics() = default;

void FbAnalytics::OnCreate() {
  // Leaving here keeps service_ null, and the other methods test for that before they use it.
  if (!ClaimServiceInstance(*this, Instance, duplicate_)) return;

  Engine& engine = GetEngine();
  const Settings& settings = engine.GetSettings();
  AnalyticsOptions options;
  const std::string data_dir = settings.GetString("data_dir");
  if (!data_dir.empty()) {
    options.jsonl_path = (std::filesystem::path(data_dir) / "analytics.jsonl").string();
  } else {
    GetLog().Info("Analytics: no data_dir setting; events are not written to a file");
  }
  options.endpoint = settings.GetString("analytics.endpoint");
  // The default already in options serves as the fallback, so an unset or bad setting leaves it as
  // it was.
  options.batch_size = static_cast<std::size_t>(
      SettingCount(settings, "analytics.batch_size", static_cast<long>(options.batch_size), GetLog()));
  options.batch_interval_s =
      SettingSeconds(settings, "analytics.batch_interval_s", options.batch_interval_s, GetLog());
  // Only the exact text "false" counts; an unset value or "False" leaves the default readiness.
  if (settings.GetString("analytics.available") == "false")
    options.readiness = AnalyticsDependencyStatus::UnavailableDisabled;
  // The options are moved into the service, so every setting has to be filled in above this line.
  service_ = std::make_unique<AnalyticsService>(engine, std::move(options));
}

void FbAnalytics::OnStart() {
  if (duplicate_ || !service_) return;
  // The service owns the pending check, so the continuation cannot outlive this component.
  service_->CheckAndFixDependenciesAsync([this](AnalyticsDependencyStatus status) {
    // The status is stored for either outcome, but only Available goes on to switch collection on.
    dependencyStatus = status;
    if (status == AnalyticsDependencyStatus::Available) {
      InitializeAnalytics();
    } else {
      GetLog().Warning(std::string("Could not resolve all analytics dependencies: ") +
                       AnalyticsDependencyStatusName(status));
    }
  });
}

void FbAnalytics::OnUpdate() {
  if (service_) service_->Update();
}

// Destroying the service also drops a pending readiness check, whose continuation holds this
// object.
void FbAnalytics::OnDestroy() { service_.reset(); }

void FbAnalytics::InitializeAnalytics() {
  if (!service_) return;
  service_->SetAnalyticsCollectionEnabled(true);
  analyticsInitialized = true;
  service_->LogEvent(AnalyticsService::kEventLogin);
}

// Only this overload echoes the event to the game's log; the one with a parameter just forwards.
void FbAnalytics::LogEvent(const std::string& info) {
  if (!service_) return;
  service_->LogEvent(info);
  GetLog().Info("fb event " + info);
}

void FbAnalytics::LogEvent(const std::string& info, const std::string& paramenterName, int parameterValue) {
  if (!service_) return;
  service_->LogEvent(info, paramenterName, parameterValue);
}

void FbAnalytics::DebugLog(const std::string& /*s*/) {}

}  // namespace mc
