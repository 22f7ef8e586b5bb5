// myAnalyticsEvent: a content button's event goes through the running logger, and nowhere without one.
#include "services/myAnalyticsEvent.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/FbAnalytics.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// Presses one button before, during and after the life of a logger and records what the engine
// raises. The button exists before the logger does, so it cannot rely on one found at its
// creation.
TEST(myAnalyticsEvent, LogsThroughTheLoggerOnlyWhenThereIsOne) {
  std::vector<std::string> raised;
  test::HeadlessWorld world;
  world.engine.AnalyticsLogged.Add([&](const std::string& name) { raised.push_back(name); });
  myAnalyticsEvent& button = world.Create("Button").AddComponent<myAnalyticsEvent>();
  button.myEvent("ModeSelect");
  EXPECT_TRUE(raised.empty());

  GameObject& logger = world.Create("FbAnalytics");
  logger.AddComponent<FbAnalytics>();
  button.myEvent("ModeSelect");
  EXPECT_EQ(raised, (std::vector<std::string>{"ModeSelect"}));

  world.engine.Destroy(logger);
  // No frame runs after Destroy, so the logger must be out of reach at once.
  button.myEvent("RobotSelect");
  EXPECT_EQ(raised, (std::vector<std::string>{"ModeSelect"}));
}

}  // namespace
}  // namespace mc
