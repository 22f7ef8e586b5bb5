// Web GET and POST on a worker thread, with timeouts and a body size limit; completions run on the main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/MainThreadQueue.h"

namespace mc {

struct WebRequestOptions {
  double connect_timeout_s = 10.0;  // name lookup, TCP and TLS handshake
  double total_timeout_s = 30.0;    // the whole transfer, redirects included
  std::size_t max_bytes = 1024 * 1024;
};

struct WebResponse {
  bool ok = false;    // a 2xx response whose whole body arrived within the limits
  long status = 0;    // last HTTP status received, 0 when none arrived
  std::string body;   // what arrived, also for a non-2xx status; empty when the transfer itself failed
  std::string error;  // empty when ok
};

using WebCallback = std::function<void(const WebResponse&)>;

// Requests run on one worker thread owned by the client (several may be in flight at once). Every callback is
// posted to `queue` and so runs on the main thread when the engine drains it, never inside Get. Destroying the
// client aborts transfers in flight, drops queued requests, and guarantees no callback runs afterwards, even
// for completions already posted. Construct, call and destroy on the main thread; `queue` must outlive the
// client.
class WebClient {
 public:
  explicit WebClient(MainThreadQueue& queue);
  ~WebClient();
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // Only absolute http and https URLs are fetched, and redirects (at most a few) must stay on them; anything
  // else fails with an error without touching the network.
  void Get(const std::string& url, const WebRequestOptions& options, WebCallback callback);

  // Sends `body` with the given Content-Type under the same URL rules and limits. Redirects are not followed
  // (a redirected POST would silently turn into a GET); a 3xx answer is reported like any other non-2xx.
  void Post(const std::string& url, std::string body, const std::string& content_type,
            const WebRequestOptions& options, WebCallback callback);

 private:
  struct Worker;
  void Submit(const std::string& url, const WebRequestOptions& options, WebCallback callback, bool post,
              std::string body, const std::string& content_type);
  std::unique_ptr<Worker> worker_;
};

}  // namespace mc
