// The connectivity probe against a loopback server: 2xx is a network; an error status, a refused connection,
// a hang past the timeout and an oversized body are not; no address configured means no request at all.
#include "services/InternetChecker.h"

#include <algorithm>
#include <cctype>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/StepUntil.h"

namespace mc {
namespace {

// Feeds the connectivity probe a table of server behaviours and checks its one verdict, haveNet.
// Each row becomes an address on a loopback server that replies, stays silent or refuses. Address
// and timeout go into the settings before the component is created, since the request starts as it
// is added, and the world is stepped until Probing turns false. A separate test covers a component
// without an address and a second copy.
struct InternetProbeCase {
  const char* what;
  int status;       // 0: the path is held without an answer
  std::size_t body;  // bytes of body
  bool refused;
  bool expect_net;
};

class InternetCheckerProbe : public testing::TestWithParam<InternetProbeCase> {};

TEST_P(InternetCheckerProbe, OneRequestDecidesHaveNet) {
  const InternetProbeCase& c = GetParam();
  test::LoopbackHttpServer server;
  std::string url = server.Url("/probe");
  // Tested before the status, because the refused row also carries status 0 and would otherwise be
  // held.
  if (c.refused) {
    url = test::LoopbackHttpServer::RefusedUrl("/probe");
  } else if (c.status == 0) {
    server.Hold("/probe");
  } else {
    // Bodies are limited to 1 MiB here, so kBodyCap has to stay below that for the oversized row
    // to exceed it.
    server.Reply("/probe", c.status, std::string(std::min<std::size_t>(c.body, 1u << 20), 'x'));
  }
  test::HeadlessWorld world;
  world.engine.GetSettings().Set("connectivity.probe_url", url);
  world.engine.GetSettings().Set("connectivity.timeout_s", "0.3");
  InternetChecker& probe = world.Create("InternetChecker").AddComponent<InternetChecker>();
  // The 200 row, for example, starts at false and passes only if the probe sets true.
  probe.haveNet = !c.expect_net;  // so the verdict must be written
  EXPECT_TRUE(probe.Probing());
  ASSERT_TRUE(test::StepUntil(world, [&] { return !probe.Probing(); })) << c.what;
  EXPECT_EQ(probe.haveNet, c.expect_net) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Answers, InternetCheckerProbe,
                         testing::Values(InternetProbeCase{"200", 200, 2, false, true},
                                         InternetProbeCase{"204", 204, 0, false, true},
                                         InternetProbeCase{"503", 503, 10, false, false},
                                         InternetProbeCase{"refused", 0, 0, true, false},
                                         InternetProbeCase{"hang", 0, 0, false, false},
                                         InternetProbeCase{"body over the cap", 200, InternetChecker::kBodyCap + 1, false,
                                                   false}),
                         [](const testing::TestParamInfo<InternetProbeCase>& info) {
                           // GoogleTest accepts no spaces in parameter names, so only letters and
                           // digits are kept: "body over the cap" becomes "bodyoverthecap". The
                           // results must stay distinct.
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

TEST(InternetCheckerTest, WithoutAnAddressNothingIsRequestedAndASecondCopyGoes) {
  test::HeadlessWorld world;
  InternetChecker& probe = world.Create("InternetChecker").AddComponent<InternetChecker>();
  EXPECT_FALSE(probe.Probing());
  EXPECT_FALSE(probe.haveNet);
  EXPECT_TRUE(world.log.Contains("not probing"));
  world.Create("InternetChecker2").AddComponent<InternetChecker>();
  world.Step();
  EXPECT_EQ(InternetChecker::Instance.Get(), &probe);
  EXPECT_EQ(world.engine.FindObject("InternetChecker2"), nullptr);
}

}  // namespace
}  // namespace mc
