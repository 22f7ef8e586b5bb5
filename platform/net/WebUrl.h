// Checks that a URL from outside is a plain absolute http(s) URL before it reaches curl or a browser.
#pragma once

#include <string>
#include <string_view>

namespace mc {

// Empty when `url` is an absolute http:// or https:// URL (scheme in any case) made only of printable ASCII
// with no spaces; otherwise why it was refused. Non-ASCII is refused too: it must arrive percent-encoded,
// which also keeps look-alike and right-to-left characters out of what the player is sent to.
std::string CheckWebUrl(std::string_view url);

// A URL made safe to put in a log line: non-printable bytes escaped, long ones cut.
std::string UrlForLog(std::string_view url);

}  // namespace mc
