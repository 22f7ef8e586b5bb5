// The remote-data manager in a headless world against a loopback server: fetched, cached and built-in records.
#include "frontend/QuenvaryDataManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/PlayerPrefsKeys.h"
#include "services/FbAnalytics.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/StepUntil.h"

namespace mc {
namespace {

namespace keys = PlayerPrefsKeys;

// Checks which record the manager ends up with: the fetched text, the text cached in preferences,
// or the built-in values given here. A test prepares the server's replies, the address and the
// cached text first, because StartManager creates the component and steps until its fetch is over.
// The outcome is then read from the record, its source, the preferences and a count of the static
// fetched event. The built-in numbers differ from those in the fetched and cached texts, so a
// value shows where it came from.
ServerGameData QuenvaryBuiltin() {
  ServerGameData d;
  d.PlayerHealth = 1500;
  d.SecretModeTimer = 300;
  d.QuestOrder = {0, 1, 2, 3, 4, 5, 6};
  return d;
}

// The remote document carries the record as the string value of its key.
std::string Document(const std::string& record_json) {
  // Quotes and backslashes get a backslash in front, so {"a":1} travels as {\"a\":1} inside the
  // outer string. Control characters are not escaped, so records must be written without line
  // breaks.
  std::string escaped;
  for (char c : record_json) {
    if (c == '"' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return R"({"TavrinConfigData":")" + escaped + "\"}";
}

// Health 1100 and timer 120 differ from the built-in 1500 and 300, and the left-out members show
// that gaps are filled from the built-in record.
const char* kCachedText = R"({"PlayerHealth":1100,"SecretModeTimer":120,"QuestOrder":[3,2]})";

class QuenvaryDataManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Keeps the tests that wait on a held request short: it fails after 0.3 s.
    world_.engine.GetSettings().Set("remote_config.timeout_s", "0.3");
    fetched_handle_ = QuenvaryDataManager::RemoteConfigDataFetchedEvent.Add([this] { ++fetched_events_; });
  }
  // The event is static and outlives the fixture, so a handler left behind would write to a
  // destroyed object in a later test.
  void TearDown() override { QuenvaryDataManager::RemoteConfigDataFetchedEvent.Remove(fetched_handle_); }

  void UseUrl(const std::string& url) { world_.engine.GetSettings().Set("remote_config.url", url); }

  // The splash scene's manager with its built-in record, stepped until its fetch has completed.
  QuenvaryDataManager& StartManager() {
    GameObject& object = world_.Create("QuenvaryDataManager");
    // The object stays inactive until its record is set, so the manager does not start with an
    // empty record.
    object.SetActive(false);
    QuenvaryDataManager& manager = object.AddComponent<QuenvaryDataManager>();
    manager.serverGameData = QuenvaryBuiltin();
    object.SetActive(true);
    world_.Step();
    // Without an address no fetch is pending, so this returns without waiting for the network.
    EXPECT_TRUE(test::StepUntil(world_, [&] { return !manager.FetchPending(); }));
    return manager;
  }

  PrefStore& Prefs() { return world_.engine.Prefs(); }

  // Declared before the world and therefore destroyed after it, so the server is still there while
  // the engine shuts down.
  test::LoopbackHttpServer server_;
  test::HeadlessWorld world_;
  EventHandle fetched_handle_ = 0;
  int fetched_events_ = 0;
};

TEST_F(QuenvaryDataManagerTest, AGoodTextIsAppliedCachedAndCopiesTheQuestOrder) {
  const std::string record = R"({"TimeToForceDisplayAd":60,"SecretModeTimer":900,"PlayerHealth":2000,)"
                             R"("EnemyDifficulty":1,"firstCallTime":15,"SecondCallTime":40,)"
                             R"("TimeAfterCutSceneSkippable":3,"TransformationVideoValue":0,"QuestOrder":[2,0,1]})";
  server_.Reply("/config", 200, Document(record));
  UseUrl(server_.Url("/config"));
  // The new order has three entries and writes quest numbers 1 to 3; the fourth key is expected to
  // keep its 9.
  Prefs().SetInt(keys::QuestNumber(4), 9);  // from an older, longer order
  QuenvaryDataManager& manager = StartManager();

  EXPECT_EQ(QuenvaryDataManager::Instance.Get(), &manager);
  EXPECT_EQ(manager.Source(), QuenvaryDataManager::DataSource::Fetched);
  EXPECT_EQ(manager.serverGameData.PlayerHealth, 2000);
  EXPECT_EQ(manager.serverGameData.SecretModeTimer, 900);
  EXPECT_EQ(manager.serverGameData.TransformationVideoValue, 0);
  // The text is kept exactly as it was before escaping, not written out anew from the parsed
  // record.
  EXPECT_EQ(manager.TavrinDataString, record);
  EXPECT_EQ(Prefs().GetString(keys::kTavrinConfigData), record);
  // Quest numbers count from 1 while the list counts from 0, so the first entry of [2,0,1] lands
  // under number 1.
  EXPECT_EQ(Prefs().GetInt(keys::QuestNumber(1)), 2);
  EXPECT_EQ(Prefs().GetInt(keys::QuestNumber(2)), 0);
  EXPECT_EQ(Prefs().GetInt(keys::QuestNumber(3)), 1);
  EXPECT_EQ(Prefs().GetInt(keys::QuestNumber(4)), 9);
  EXPECT_EQ(fetched_events_, 1);
  ASSERT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(server_.Requests()[0].method, "GET");
}

TEST_F(QuenvaryDataManagerTest, MissingMembersKeepTheBuiltinValues) {
  server_.Reply("/config", 200, Document(R"({"SecretModeTimer":900})"));
  UseUrl(server_.Url("/config"));
  QuenvaryDataManager& manager = StartManager();
  EXPECT_EQ(manager.serverGameData.SecretModeTimer, 900);
  EXPECT_EQ(manager.serverGameData.PlayerHealth, 1500);  // not 0
  EXPECT_TRUE(world_.log.Contains("'PlayerHealth' is missing; keeping the built-in value"));
}

TEST_F(QuenvaryDataManagerTest, AMalformedTextKeepsTheRecordAndIsNotCached) {
  // The outer document is valid and the status is 200; just the inner record breaks off after its
  // comma.
  server_.Reply("/config", 200, Document(R"({"PlayerHealth":2000,)"));
  UseUrl(server_.Url("/config"));
  // A bad text does not fall back to the cache: health stays at the built-in 1500, not the cached
  // 1100, and the cached text is left as it was.
  Prefs().SetString(keys::kTavrinConfigData, kCachedText);
  QuenvaryDataManager& manager = StartManager();
  EXPECT_EQ(manager.serverGameData, QuenvaryBuiltin());
  EXPECT_EQ(Prefs().GetString(keys::kTavrinConfigData), kCachedText);
  EXPECT_TRUE(world_.log.Contains("not a JSON object"));
  // The event reports that the fetch completed, even though its text could not be used.
  EXPECT_EQ(fetched_events_, 1);
}

TEST_F(QuenvaryDataManagerTest, AFailedFetchFallsBackToTheCachedTextAndKeepsIt) {
  // The error reply carries a readable record with health 1, so using the body despite status 500
  // would show.
  server_.Reply("/error", 500, Document(R"({"PlayerHealth":1})"));
  server_.Hold("/never");
  // Three ways to fail: an error status, no answer before the timeout, and a refused connection.
  const std::vector<std::string> urls = {server_.Url("/error"), server_.Url("/never"),
                                         test::LoopbackHttpServer::RefusedUrl("/config")};
  for (const std::string& url : urls) {
    SCOPED_TRACE(url);
    UseUrl(url);
    Prefs().SetString(keys::kTavrinConfigData, kCachedText);
    fetched_events_ = 0;
    QuenvaryDataManager& manager = StartManager();
    EXPECT_EQ(manager.Source(), QuenvaryDataManager::DataSource::Cached);
    EXPECT_EQ(manager.serverGameData.PlayerHealth, 1100);
    EXPECT_EQ(manager.serverGameData.QuestOrder, (std::vector<int>{3, 2}));
    EXPECT_EQ(Prefs().GetString(keys::kTavrinConfigData), kCachedText);
    EXPECT_TRUE(world_.log.Contains("the fetch failed; using the cached record"));
    EXPECT_EQ(fetched_events_, 1);
    // The manager is removed before the next address is tried, so each pass starts with a single
    // one.
    world_.engine.Destroy(manager.Owner());
    world_.Step();
  }
}

TEST_F(QuenvaryDataManagerTest, OfflineUsesTheCacheOrElseTheBuiltinWithoutConnecting) {
  QuenvaryDataManager& first = StartManager();  // no address is set: offline
  EXPECT_EQ(first.Source(), QuenvaryDataManager::DataSource::BuiltIn);
  EXPECT_EQ(first.serverGameData, QuenvaryBuiltin());
  // Built-in values are not copied to the quest preferences, although the built-in order has seven
  // entries.
  EXPECT_FALSE(Prefs().HasKey(keys::QuestNumber(1)));

  Prefs().SetString(keys::kTavrinConfigData, kCachedText);
  QuenvaryDataManager& second = StartManager();
  EXPECT_EQ(second.Source(), QuenvaryDataManager::DataSource::Cached);
  EXPECT_EQ(second.serverGameData.PlayerHealth, 1100);
  EXPECT_EQ(second.serverGameData.firstCallTime, QuenvaryBuiltin().firstCallTime);
  EXPECT_EQ(Prefs().GetInt(keys::QuestNumber(1)), 3);
  EXPECT_EQ(Prefs().GetInt(keys::QuestNumber(2)), 2);
  EXPECT_EQ(QuenvaryDataManager::Instance.Get(), &second);  // the later one took over
  EXPECT_TRUE(server_.Requests().empty());
  // Offline there is no fetch to complete, so the event stays silent even when the cache is
  // applied.
  EXPECT_EQ(fetched_events_, 0);
}

TEST_F(QuenvaryDataManagerTest, TheInstanceReadsAsNoneOnceDestroyedEvenWithAFetchInFlight) {
  server_.Hold("/never");
  UseUrl(server_.Url("/never"));
  GameObject& object = world_.Create("QuenvaryDataManager");
  QuenvaryDataManager& manager = object.AddComponent<QuenvaryDataManager>();
  world_.Step();
  ASSERT_TRUE(manager.FetchPending());
  // Waits until the request has really reached the server, so the object is destroyed with the
  // fetch under way and not before it began.
  ASSERT_TRUE(server_.WaitForRequests(1));
  world_.engine.Destroy(object);
  // A few more frames give a late completion the chance to run; it must neither restore the
  // instance nor raise the event.
  world_.Step(3);
  EXPECT_FALSE(QuenvaryDataManager::Instance);
  EXPECT_EQ(fetched_events_, 0);
}

TEST_F(QuenvaryDataManagerTest, StartingLogsTheSplashScreenEvent) {
  std::vector<std::string> events;
  world_.engine.AnalyticsLogged.Add([&](const std::string& name) { events.push_back(name); });
  // Created before the manager, so it is present when the manager starts and logs its event.
  world_.Create("FbAnalytics").AddComponent<FbAnalytics>();
  StartManager();
  EXPECT_NE(std::find(events.begin(), events.end(), "SplashScreen"), events.end());
}

}  // namespace
}  // namespace mc
