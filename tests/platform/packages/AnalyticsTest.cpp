// The analytics stand-in: asynchronous readiness, early events held until collection, file lines, batches.
#include "platform/packages/Analytics.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/HeadlessWorld.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/StepUntil.h"

namespace mc {
namespace {

// Drives AnalyticsService inside a headless world and reads its results back from three places:
// the engine's AnalyticsLogged event, the JSON-lines file and the requests received by a loopback
// HTTP server. Events are raised at once but held back from the file until collection is switched
// on. Uploads go out in batches from Update, which the tests call themselves, while stepping the
// world lets replies come in.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
  std::vector<nlohmann::json> lines;
  // A file that does not exist yet just yields no lines, so callers may read before anything has
  // been written.
  std::ifstream in(path);
  // parse throws on a blank or half-written line, which fails the test.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

std::vector<std::string> Names(const std::vector<nlohmann::json>& events) {
  std::vector<std::string> names;
  for (const nlohmann::json& e : events) names.push_back(e.at("name").get<std::string>());
  return names;
}

class AnalyticsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The directory carries the test's name, so tests running side by side do not share a file.
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("Analytics_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, since old lines would spoil the exact
    // comparisons.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    options_.jsonl_path = (dir_ / "analytics.jsonl").string();
    world_.engine.AnalyticsLogged.Add([this](const std::string& name) { raised_.push_back(name); });
  }
  // Services are locals of the test bodies, so they are gone before their directory is removed.
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
  AnalyticsOptions options_;
  std::vector<std::string> raised_;
  test::LoopbackHttpServer server_;
  test::HeadlessWorld world_;
};

TEST_F(AnalyticsTest, ReadinessCompletesOnTheMainThreadOnALaterFrame) {
  AnalyticsService service(world_.engine, options_);
  std::vector<AnalyticsDependencyStatus> statuses;
  service.CheckAndFixDependenciesAsync([&](AnalyticsDependencyStatus s) { statuses.push_back(s); });
  // The callback must not run inside the call itself, even when the answer is already known.
  EXPECT_TRUE(statuses.empty());
  world_.Step();
  EXPECT_EQ(statuses, (std::vector<AnalyticsDependencyStatus>{AnalyticsDependencyStatus::Available}));

  options_.readiness = AnalyticsDependencyStatus::UnavailableDisabled;
  AnalyticsService unavailable(world_.engine, options_);
  // The check inside the callback proves nothing if the callback never runs, hence the flag.
  bool called = false;
  unavailable.CheckAndFixDependenciesAsync([&](AnalyticsDependencyStatus s) {
    called = true;
    EXPECT_EQ(s, AnalyticsDependencyStatus::UnavailableDisabled);
  });
  world_.Step();
  EXPECT_TRUE(called);
}

TEST_F(AnalyticsTest, EventsAreRaisedAtOnceAndWrittenInOrderOnceCollectionIsOn) {
  AnalyticsService service(world_.engine, options_);
  world_.Step(3);
  service.LogEvent("SplashScreen");
  service.LogEvent("PlayMins", "minutes", 5);
  EXPECT_EQ(raised_, (std::vector<std::string>{"SplashScreen", "PlayMins"}));
  // Raising does not wait for collection, but writing does.
  EXPECT_TRUE(ReadLines(options_.jsonl_path).empty());

  service.SetAnalyticsCollectionEnabled(true);
  // Logged after the switch, so it must land behind the two held events.
  service.LogEvent(AnalyticsService::kEventLogin);
  std::vector<nlohmann::json> lines = ReadLines(options_.jsonl_path);
  EXPECT_EQ(Names(lines), (std::vector<std::string>{"SplashScreen", "PlayMins", "login"}));
  // Stops here on a wrong count, because the lines are indexed below.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].at("frame"), 3);  // stamped when logged, not when written
  // An event without parameters has no params key at all, rather than an empty object.
  EXPECT_FALSE(lines[0].contains("params"));
  EXPECT_EQ(lines[1].at("params"), (nlohmann::json{{"minutes", 5}}));
}

TEST_F(AnalyticsTest, EventsHeldTooLongLoseTheOldestWithOneWarning) {
  // With room for three, d pushes out a and e pushes out b: two drops, yet one warning.
  options_.max_pending = 3;
  options_.batch_size = 1;
  AnalyticsService service(world_.engine, options_);
  for (const char* name : {"a", "b", "c", "d", "e"}) service.LogEvent(name);
  service.SetAnalyticsCollectionEnabled(true);
  EXPECT_EQ(Names(ReadLines(options_.jsonl_path)), (std::vector<std::string>{"c", "d", "e"}));
  EXPECT_EQ(world_.log.Count("dropping the oldest"), 1);
}

TEST_F(AnalyticsTest, BatchesArePostedWhenFullOrDueAndRetriedAfterAFailure) {
  server_.Reply("/collect", 500, "down");
  options_.endpoint = server_.Url("/collect");
  // Two events fill a batch; a smaller one has to wait for the one-second interval.
  options_.batch_size = 2;
  options_.batch_interval_s = 1.0;
  AnalyticsService service(world_.engine, options_);
  service.SetAnalyticsCollectionEnabled(true);
  service.LogEvent("Gameplay");
  service.Update();
  EXPECT_FALSE(service.UploadInFlight());  // one event and the interval has not passed
  service.LogEvent("PlayerDead");
  service.Update();
  ASSERT_TRUE(service.UploadInFlight());
  // The reply comes over a real socket, so the world is stepped until it has been handled.
  ASSERT_TRUE(test::StepUntil(world_, [&] { return !service.UploadInFlight(); }));
  EXPECT_EQ(service.PendingUploads(), 2u);  // the failed batch is kept
  EXPECT_TRUE(world_.log.Contains("failed: HTTP status 500; will retry"));

  server_.Reply("/collect", 200, "");
  service.LogEvent("TutorialStart");
  world_.StepSeconds(1.0);
  service.Update();
  // Three events are pending; the successful retry removes its batch of two and leaves
  // TutorialStart.
  ASSERT_TRUE(test::StepUntil(world_, [&] { return service.PendingUploads() == 1; }));
  service.Update();  // the rest goes after the interval, not at once
  EXPECT_FALSE(service.UploadInFlight());
  world_.StepSeconds(1.0);
  service.Update();
  ASSERT_TRUE(test::StepUntil(world_, [&] { return service.PendingUploads() == 0; }));

  std::vector<test::LoopbackHttpServer::Request> requests = server_.Requests();
  // The failed post, its retry and the remainder.
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& r : requests) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.content_type, "application/json");
  }
  // The retry carries the same two events, without the third that was already waiting.
  EXPECT_EQ(Names(nlohmann::json::parse(requests[1].body).at("events")),
            (std::vector<std::string>{"Gameplay", "PlayerDead"}));
  EXPECT_EQ(Names(nlohmann::json::parse(requests[2].body).at("events")),
            (std::vector<std::string>{"TutorialStart"}));
  EXPECT_TRUE(world_.log.Contains("uploads work again"));
}

TEST_F(AnalyticsTest, ARefusedEndpointIsReportedAndNothingIsSent) {
  options_.endpoint = "file:///tmp/collect";
  AnalyticsService service(world_.engine, options_);
  service.SetAnalyticsCollectionEnabled(true);
  service.LogEvent("Gameplay");
  service.Update();
  EXPECT_FALSE(service.UploadInFlight());
  // With a refused endpoint, events are not even queued for upload, though the file below still
  // receives them.
  EXPECT_EQ(service.PendingUploads(), 0u);
  EXPECT_TRUE(world_.log.Contains("events are not uploaded"));
  EXPECT_EQ(Names(ReadLines(options_.jsonl_path)), (std::vector<std::string>{"Gameplay"}));
}

}  // namespace
}  // namespace mc
