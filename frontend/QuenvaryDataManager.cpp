// QuenvaryDataManager: registers the built-in record, fetches the live one, caches it for offline starts.
#include "frontend/QuenvaryDataManager.h"

#include <cstdlib>

#include "core/PlayerPrefsKeys.h"
#include "platform/packages/RemoteConfig.h"
#include "platform/runtime/Engine.h"
#include "services/FbAnalytics.h"

namespace mc {

namespace keys = PlayerPrefsKeys;

namespace {

// Accepts the setting only if strtod reads it to its end: "2.5" gives 2.5, while "5s" falls back
// to the default with a warning. An unset value falls back silently.
double ReadTimeout(const Settings& settings, Log& log) {
  const std::string text = settings.GetString("remote_config.timeout_s");
  if (text.empty()) return QuenvaryDataManager::kDefaultFetchTimeout;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // Written as a negated comparison so that NaN, which strtod returns for "nan", is refused too.
  if (end == text.c_str() || *end != '\0' || !(value > 0.0) || value > 3600.0) {
    log.Warning("remote_config.timeout_s '" + text + "' is not a number of seconds in (0, 3600]; using 10");
    return QuenvaryDataManager::kDefaultFetchTimeout;
  }
  return value;
}

}  // namespace

QuenvaryDataManager::QuenvaryDataManager() = default;
QuenvaryDataManager::~QuenvaryDataManager() = default;

void QuenvaryDataManager::OnEnable() {
  Instance = RefTo(this);
  GetEngine().DontDestroyOnLoad(GetTransform().Root().Owner());
}

void QuenvaryDataManager::OnStart() {
  Engine& engine = GetEngine();
  // Copied before any cached or fetched text can replace serverGameData. Apply parses over this
  // copy and not over the current record, so values from an earlier text do not leak into a later
  // one.
  builtin_ = serverGameData;
  fetchTask = std::make_unique<RemoteConfig>(engine.MainThread(), GetLog(),
                                             engine.GetSettings().GetString("remote_config.url"));
  RemoteConfigSettings settings;
  settings.fetch_timeout_s = ReadTimeout(engine.GetSettings(), GetLog());
  fetchTask->SetConfigSettings(settings);
  fetchTask->SetDefaults({{TavrinConfigData, ServerGameDataToJson(builtin_)}});

  if (FbAnalytics* analytics = FbAnalytics::Instance.Get()) analytics->LogEvent("SplashScreen");

  // Without an address the fetch completes as "no network" on a later frame, without connecting.
  fetch_pending_ = true;
  // The callback holds a bare this, which is why OnDestroy has to drop the service together with
  // its fetch.
  fetchTask->Fetch(0.0, [this](const RemoteFetchResult& result) { OnFetchCompleted(result); });
}

void QuenvaryDataManager::OnDestroy() {
  // Drops a fetch in flight; its completion never arrives.
  fetchTask.reset();
  fetch_pending_ = false;
}

// The NoNetwork branch returns before the event is raised, so listeners hear only of fetches that
// failed or delivered.
void QuenvaryDataManager::OnFetchCompleted(const RemoteFetchResult& result) {
  fetch_pending_ = false;
  if (result.status == RemoteFetchStatus::NoNetwork) {
    UseCachedText();
    return;
  }
  if (result.status == RemoteFetchStatus::Failed) {
    // The service would now report the built-in default; caching that would overwrite a good earlier text.
    GetLog().Warning("QuenvaryDataManager: the fetch failed; using the cached record");
    UseCachedText();
  } else {
    fetchTask->Activate();
    TavrinDataString = fetchTask->GetString(TavrinConfigData);
    // Only text that parsed is cached, so an unusable reply leaves the earlier stored text in
    // place.
    if (Apply(DataSource::Fetched)) {
      PrefStore& prefs = GetEngine().Prefs();
      prefs.SetString(keys::kTavrinConfigData, TavrinDataString);
      prefs.Flush();
    }
  }
  RemoteConfigDataFetchedEvent.Raise();
}

void QuenvaryDataManager::UseCachedText() {
  TavrinDataString = GetEngine().Prefs().GetString(keys::kTavrinConfigData, "");
  // On a first start the text is empty, Apply returns false, and the built-in record stays in use.
  Apply(DataSource::Cached);
}

// Parses into a local and moves it over only on success, so a bad text changes neither the record,
// source_ nor the stored quest order.
bool QuenvaryDataManager::Apply(DataSource source) {
  if (TavrinDataString.empty()) return false;
  ServerGameData parsed;
  if (!ReadServerGameData(TavrinDataString, builtin_, parsed, GetLog())) return false;
  serverGameData = std::move(parsed);
  source_ = source;
  PrefStore& prefs = GetEngine().Prefs();
  // Quest keys count from 1: QuestOrder[0] is stored under QuestNumber(1).
  for (std::size_t i = 0; i < serverGameData.QuestOrder.size(); ++i)
    prefs.SetInt(keys::QuestNumber(static_cast<int>(i) + 1), serverGameData.QuestOrder[i]);
  return true;
}

}  // namespace mc
