// Opening web pages: which URLs reach the launcher, and with what arguments.
#include "platform/net/WebPage.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mc {
namespace {

using ::testing::ElementsAre;

// Runs OpenWebPage over a table of URLs with a fake launcher that records its arguments, then
// checks the failure path and SpawnDetached, which starts real programs. An accepted URL must give
// one launch and a true result. A refused one must give no launch, a false result and a log entry
// naming the reason.
TEST(WebPageTest, OnlyPlainHttpAndHttpsUrlsReachTheLauncher) {
  struct Case {
    std::string url;
    bool opens;
    const char* reason;  // logged fragment when refused
  };
  // The NUL row passes its length, 15, because a plain literal would end at the NUL; the last row
  // is 14 + 9000 = 9014 characters long.
  const std::vector<Case> cases = {
      {"http://example.com", true, ""},
      {"https://example.com/path?q=1&r=%20#frag", true, ""},
      {"HTTPS://EXAMPLE.COM", true, ""},
      {"hTtP://host:8080/", true, ""},
      {"", false, "empty"},
      {"file:///etc/passwd", false, "scheme 'file'"},
      {"ftp://host/", false, "scheme 'ftp'"},
      {"javascript:alert(1)", false, "scheme 'javascript'"},
      {"JavaScript:alert(1)", false, "scheme 'javascript'"},
      {"data:text/html,<b>x</b>", false, "scheme 'data'"},
      {"mailto:a@b.c", false, "scheme 'mailto'"},
      {"httpx://example.com", false, "scheme 'httpx'"},
      {"//example.com", false, "no scheme"},
      {"example.com", false, "no scheme"},
      {"-http://example.com", false, "no scheme"},
      {"--help", false, "no scheme"},
      {"http:/example.com", false, "no host"},
      {"http://", false, "no host"},
      {"https:///path", false, "no host"},
      {"http://exa mple.com", false, "space or control"},
      {" http://example.com", false, "space or control"},
      {"http://example.com/\n", false, "space or control"},
      {"https://a.com/\t", false, "space or control"},
      {"http://a.com/\x7f", false, "space or control"},
      {std::string("http://a.com/\0x", 15), false, "space or control"},
      {"http://ex\xc3\xa4mple.com", false, "non-ASCII"},
      {"https://a.com/\xe2\x80\xae", false, "non-ASCII"},
      {"https://a.com/" + std::string(9000, 'a'), false, "longer than"},
  };
  for (const Case& c : cases) {
    // Cutting at 40 characters keeps the 9014-character row from flooding a failure message.
    SCOPED_TRACE(testing::PrintToString(c.url.substr(0, 40)));
    // A fresh log for each row, so a reason logged for an earlier URL cannot satisfy a later
    // check.
    Log log;
    LogCapture capture(log);
    std::vector<std::vector<std::string>> launches;
    bool opened = OpenWebPage(c.url, log, [&](const std::vector<std::string>& argv) {
      launches.push_back(argv);
      return true;
    });
    EXPECT_EQ(opened, c.opens);
    if (c.opens) {
      EXPECT_THAT(launches, ElementsAre(ElementsAre("xdg-open", c.url)));
    } else {
      EXPECT_TRUE(launches.empty());
      EXPECT_TRUE(capture.Contains("OpenWebPage: refused"));
      EXPECT_TRUE(capture.Contains(c.reason));
      // The refused text is escaped in the log, so it cannot forge or split log lines.
      for (const LogRecord& record : capture.Records()) {
        for (unsigned char ch : record.text) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << record.text;
      }
    }
  }
}

TEST(WebPageTest, LauncherFailureIsReportedAndLogged) {
  Log log;
  LogCapture capture(log);
  // The URL itself is acceptable, so the false result can only come from the launcher.
  EXPECT_FALSE(OpenWebPage("https://example.com", log, [](const std::vector<std::string>&) { return false; }));
  EXPECT_TRUE(capture.Contains("OpenWebPage: could not open https://example.com"));
}

TEST(WebPageTest, SpawnDetachedStartsProgramsFromPathAndReportsMissingOnes) {
  Log log;
  LogCapture capture(log);
  // A bare name without a slash has to be found through PATH.
  EXPECT_TRUE(SpawnDetached({"true"}, log));
  EXPECT_FALSE(SpawnDetached({"/nonexistent/mechcity-no-such-program"}, log));
  EXPECT_TRUE(capture.Contains("could not start /nonexistent/mechcity-no-such-program"));
  // An empty list names no program, so it must be answered with false.
  EXPECT_FALSE(SpawnDetached({}, log));
}

}  // namespace
}  // namespace mc
