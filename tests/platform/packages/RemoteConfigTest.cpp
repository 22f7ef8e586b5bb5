// The remote configuration stand-in against a loopback server: fetch outcomes, activation, defaults, expiry.
#include "platform/packages/RemoteConfig.h"

#include <chrono>
#include <optional>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/LoopbackHttpServer.h"

namespace mc {
namespace {

using ::testing::HasSubstr;

// Runs RemoteConfig against a loopback HTTP server to check when a fetched document takes effect
// and what happens when a fetch fails. Make builds a service on the fixture's queue with a
// built-in default, and FetchAndWait starts a fetch and drains that queue until the callback has
// stored a result. Replies must be registered before a fetch starts, and the server's request list
// shows whether a completion cost a real request.
class RemoteConfigTest : public testing::Test {
 protected:
  std::unique_ptr<RemoteConfig> Make(const std::string& url) {
    auto config = std::make_unique<RemoteConfig>(queue_, log_, url);
    RemoteConfigSettings settings;
    // Short enough that an address the server never answers fails well inside the five seconds
    // FetchAndWait allows.
    settings.fetch_timeout_s = 0.3;
    config->SetConfigSettings(settings);
    config->SetDefaults({{"TavrinConfigData", "builtin"}});
    return config;
  }

  // Drains on this thread, as the engine does once a frame, until the fetch completed.
  std::optional<RemoteFetchResult> FetchAndWait(RemoteConfig& config, double expiry = 0.0) {
    std::optional<RemoteFetchResult> result;
    config.Fetch(expiry, [&](const RemoteFetchResult& r) { result = r; });
    // Completion has to arrive through the queue. A callback run inside Fetch would already have
    // filled result here, before the first Drain.
    EXPECT_FALSE(result.has_value()) << "completed inside Fetch";
    // The wait is bounded, so a lost completion comes back as an empty optional for the caller's
    // ASSERT_TRUE instead of hanging the run.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!result && std::chrono::steady_clock::now() < deadline) {
      queue_.Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return result;
  }

  test::LoopbackHttpServer server_;
  MainThreadQueue queue_;
  Log log_;
};

TEST_F(RemoteConfigTest, AFetchedDocumentBecomesCurrentOnlyWhenActivated) {
  server_.Reply("/config", 200, R"({"TavrinConfigData":"{\"PlayerHealth\":1200}","Nested":{"a":[1,2]}})");
  auto config = Make(server_.Url("/config"));
  auto result = FetchAndWait(*config);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, RemoteFetchStatus::Success) << result->error;
  // A successful fetch only stages the document; readers keep the default until Activate.
  EXPECT_EQ(config->GetString("TavrinConfigData"), "builtin");
  EXPECT_TRUE(config->Activate());
  // The value is a JSON string holding escaped JSON, so it comes back with one level of escaping
  // removed. The nested object below comes back as its JSON text.
  EXPECT_EQ(config->GetString("TavrinConfigData"), R"({"PlayerHealth":1200})");
  EXPECT_EQ(config->GetString("Nested"), R"({"a":[1,2]})");
  EXPECT_EQ(config->GetString("Unknown"), "");
  EXPECT_FALSE(config->Activate());  // nothing new since
}

TEST_F(RemoteConfigTest, FailedFetchesLeaveTheCurrentValuesAlone) {
  // The body is a well-formed document on purpose: only the status can make this case fail.
  server_.Reply("/error", 500, R"({"TavrinConfigData":"server error page"})");
  server_.Reply("/list", 200, "[1,2,3]");
  server_.Reply("/garbage", 200, "<html>");
  server_.Hold("/never");
  struct Case {
    std::string url;
    const char* error;
  };
  const std::vector<Case> cases = {
      {server_.Url("/error"), "HTTP status 500"},
      {server_.Url("/list"), "not a JSON object"},
      {server_.Url("/garbage"), "not a JSON object"},
      {server_.Url("/never"), "timed out"},
      {test::LoopbackHttpServer::RefusedUrl("/config"), "request failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto config = Make(c.url);
    auto result = FetchAndWait(*config);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, RemoteFetchStatus::Failed);
    EXPECT_THAT(result->error, HasSubstr(c.error));
    // A failed fetch stages nothing, so there is nothing to activate and the default survives.
    EXPECT_FALSE(config->Activate());
    EXPECT_EQ(config->GetString("TavrinConfigData"), "builtin");
  }
}

TEST_F(RemoteConfigTest, WithoutAnAddressTheFetchReportsNoNetworkWithoutConnecting) {
  auto config = Make("");
  auto result = FetchAndWait(*config);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, RemoteFetchStatus::NoNetwork);
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(RemoteConfigTest, ARecentFetchIsReusedWithinItsExpiryAndZeroAlwaysAsks) {
  server_.Reply("/config", 200, R"({"TavrinConfigData":"remote"})");
  auto config = Make(server_.Url("/config"));
  ASSERT_TRUE(FetchAndWait(*config));
  ASSERT_EQ(server_.Requests().size(), 1u);
  // The first fetch is moments old, far below 3600 seconds, so this one succeeds without a second
  // request.
  auto reused = FetchAndWait(*config, 3600.0);
  ASSERT_TRUE(reused);
  EXPECT_EQ(reused->status, RemoteFetchStatus::Success);
  EXPECT_EQ(server_.Requests().size(), 1u);
  ASSERT_TRUE(FetchAndWait(*config, 0.0));
  EXPECT_EQ(server_.Requests().size(), 2u);
}

TEST_F(RemoteConfigTest, AFetchAskedForWhileOneRunsCompletesWithIt) {
  server_.Reply("/config", 200, R"({"TavrinConfigData":"remote"})");
  auto config = Make(server_.Url("/config"));
  int first = 0;
  // Nothing drains the queue until FetchAndWait below, so this fetch is still pending when the
  // second starts. One request must then complete both callbacks.
  config->Fetch(0.0, [&](const RemoteFetchResult&) { ++first; });
  auto second = FetchAndWait(*config);
  ASSERT_TRUE(second);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(RemoteConfigTest, NothingCompletesAfterTheServiceIsDestroyed) {
  server_.Hold("/never");
  bool called = false;
  auto config = Make(server_.Url("/never"));
  config->Fetch(0.0, [&](const RemoteFetchResult&) { called = true; });
  // Waits until the request has reached the server, so the service is destroyed with a fetch truly
  // in flight.
  ASSERT_TRUE(server_.WaitForRequests(1));
  auto offline = Make("");
  offline->Fetch(0.0, [&](const RemoteFetchResult&) { called = true; });  // already posted when destroyed
  config.reset();
  offline.reset();
  // Runs whatever was posted before the two services went away; neither callback may fire.
  queue_.Drain();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace mc
