// Web GET and POST over libcurl: one worker thread drives a curl multi handle; results are posted to the main thread.
#include "platform/net/WebClient.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>

#include <curl/curl.h>

#include "platform/net/WebUrl.h"

namespace mc {

// One request and what came back; shared by the worker and curl's callbacks.
struct WebTransfer {
  std::string url;
  WebRequestOptions options;
  WebCallback callback;
  // Points at the worker's flag, which outlives the transfer. Submit sets it before queueing, and
  // OnProgress reads it without a null check.
  const std::atomic<bool>* stop = nullptr;
  CURL* easy = nullptr;
  bool post = false;
  std::string post_body;  // must stay alive while curl sends it
  // Owned here: curl keeps the pointer and does not copy the list.
  curl_slist* headers = nullptr;
  std::string body;
  // Set by OnBody, because curl itself reports a refused chunk only as a write error; Response
  // uses it to name the real cause.
  bool over_limit = false;
  char error[CURL_ERROR_SIZE] = {};

  ~WebTransfer() {
    // The handle goes first, since it still refers to the headers, the post body and the error
    // buffer. It must have left the multi handle by now; Collect and Run see to that.
    if (easy != nullptr) curl_easy_cleanup(easy);
    if (headers != nullptr) curl_slist_free_all(headers);
  }
};

namespace {

constexpr long kMaxRedirects = 3;
constexpr long kWaitMs = 1000;  // upper bound only: curl shortens the wait to its own next timeout

// curl's process-wide state is set up once, by whichever client comes first; it is never torn down because
// other clients may still be running.
bool CurlReady() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

// Seconds to the milliseconds curl wants, without an out-of-range cast; a bad value gets the default.
long Millis(double seconds, double fallback) {
  // Written as a negated comparison so that NaN takes the fallback as well as zero and negative
  // values.
  if (!(seconds > 0.0) || !std::isfinite(seconds)) seconds = fallback;
  seconds = std::min(seconds, 24.0 * 3600.0);
  // Rounding up keeps a tiny timeout from becoming 0, which curl does not read as an immediate
  // timeout: 0.0004 s is 0.4 ms and becomes 1.
  return std::max(1L, static_cast<long>(std::ceil(seconds * 1000.0)));
}

// Refuses the byte that would cross the limit, so the body is never buffered past it.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<WebTransfer*>(user);
  size_t bytes = size * count;
  // Subtracting avoids the overflow a sum could have, and cannot wrap because this check keeps the
  // body within the limit. With a limit of 100 and 90 bytes held, a chunk of 10 fits and one of 11
  // is refused.
  if (bytes > transfer->options.max_bytes - transfer->body.size()) {
    transfer->over_limit = true;
    // Returning fewer bytes than were offered makes curl abort the transfer.
    return 0;
  }
  transfer->body.append(data, bytes);
  return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<WebTransfer*>(user);
  // A nonzero result aborts the transfer, so shutdown need not wait for a download to finish.
  return transfer->stop->load() ? 1 : 0;
}

}  // namespace

// Takes a request from the calling thread to its callback. Submit puts a transfer in pending under
// the mutex, Run hands it to Start, which moves it to active, and Collect turns the finished
// transfer into a response that Deliver posts to the main thread's queue. While the thread runs,
// only it drives the multi handle; other threads just call curl_multi_wakeup, which curl allows
// from any thread.
struct WebClient::Worker {
  MainThreadQueue& queue;
  // Cleared by the client's destructor; completions already in the queue check it before calling back.
  std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
  std::atomic<bool> stop{false};
  // Null when curl could not start; then there is no thread, and Submit fails its requests instead
  // of queueing them.
  CURLM* multi = nullptr;
  std::mutex mutex;
  std::deque<std::unique_ptr<WebTransfer>> pending;  // guarded by mutex
  // Keyed by easy handle, because that is how curl names a finished transfer.
  std::unordered_map<CURL*, std::unique_ptr<WebTransfer>> active;  // worker thread only
  std::thread thread;

  explicit Worker(MainThreadQueue& q) : queue(q) {
    if (CurlReady()) multi = curl_multi_init();
    if (multi != nullptr) thread = std::thread([this] { Run(); });
  }

  ~Worker() {
    alive->store(false);
    stop.store(true);
    if (multi != nullptr) {
      // The stop flag must be set before this call, or the woken loop could find it clear and go
      // back to sleep.
      curl_multi_wakeup(multi);
      thread.join();
      // Only after the join: Run uses the multi handle until it has removed its last transfer.
      // Requests still in pending are destroyed without a callback.
      curl_multi_cleanup(multi);
    }
  }

  void Deliver(WebCallback callback, WebResponse response) {
    if (!callback) return;
    // The lambda holds its own reference to the flag, since the queue may run it after this worker
    // is gone.
    queue.Post([alive = alive, callback = std::move(callback), response = std::move(response)] {
      if (alive->load()) callback(response);
    });
  }

  // Called from Submit on the caller's thread and from Start on the worker's. Both go through the
  // queue, like a normal result. The callback is moved out, so a transfer can fail only once.
  void Fail(WebTransfer& transfer, std::string error) {
    WebResponse response;
    response.error = std::move(error);
    Deliver(std::move(transfer.callback), std::move(response));
  }

  void Run() {
    while (!stop.load()) {
      std::deque<std::unique_ptr<WebTransfer>> jobs;
      {
        std::lock_guard lock(mutex);
        // Swapping keeps the lock short, so Submit does not wait while handles are being set up.
        jobs.swap(pending);
      }
      for (auto& job : jobs) Start(std::move(job));
      int running = 0;
      curl_multi_perform(multi, &running);
      Collect();
      if (stop.load()) break;
      // A wakeup sent before this call is remembered by curl and ends the wait at once, so a
      // request queued just after the swap above is not held up for the full wait.
      curl_multi_poll(multi, nullptr, 0, kWaitMs, nullptr);
    }
    // Removing a handle aborts its transfer; nothing is delivered for it.
    for (auto& [easy, transfer] : active) curl_multi_remove_handle(multi, easy);
    // Destroying the transfers cleans up their easy handles, which is why they were removed from
    // the multi handle first.
    active.clear();
  }

  void Start(std::unique_ptr<WebTransfer> transfer) {
    CURL* easy = curl_easy_init();
    if (easy == nullptr) return Fail(*transfer, "could not create a web request");
    transfer->easy = easy;
    const WebRequestOptions defaults;
    const WebRequestOptions& options = transfer->options;
    // Curl keeps this pointer for its callbacks. It stays valid when the unique_ptr moves into
    // active, because the transfer itself does not move.
    WebTransfer* t = transfer.get();
    // The chain stops at the first option curl rejects. A POST does not follow redirects, so a 302
    // reply to one ends as an HTTP status error. The file size option refuses a body whose
    // announced length is too large; OnBody catches those that announce none.
    bool set = curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_URL, t->url.c_str()) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, t->post ? 0L : 1L) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                                Millis(options.connect_timeout_s, defaults.connect_timeout_s)) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                                Millis(options.total_timeout_s, defaults.total_timeout_s)) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                                static_cast<curl_off_t>(std::min<std::size_t>(
                                    options.max_bytes, static_cast<std::size_t>(INT64_MAX)))) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_USERAGENT, "mechcity") == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_WRITEDATA, t) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &OnProgress) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_XFERINFODATA, t) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
               curl_easy_setopt(easy, CURLOPT_PRIVATE, t) == CURLE_OK;
    if (set && t->post) {
      // Curl reads the body in place, and the explicit size lets it contain NUL bytes.
      set = curl_easy_setopt(easy, CURLOPT_POST, 1L) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->post_body.data()) == CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->post_body.size())) ==
                CURLE_OK &&
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers) == CURLE_OK;
    }
    // The protocol restriction is a safety property, so a curl that cannot apply it gets no request.
    if (!set) return Fail(*transfer, "could not set up the web request");
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) return Fail(*transfer, "could not start the web request");
    // Ownership moves only once curl has accepted the handle; on the failures above, the transfer
    // is destroyed on return and cleans up after itself.
    active.emplace(easy, std::move(transfer));
  }

  void Collect() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      // Copied out now, because the message is no longer valid after curl_multi_remove_handle.
      CURLcode code = message->data.result;
      auto it = active.find(easy);
      if (it == active.end()) continue;
      // Taken out of the map before the erase, so the easy handle lives until Response has queried
      // it and is cleaned up after its removal from the multi handle.
      std::unique_ptr<WebTransfer> transfer = std::move(it->second);
      active.erase(it);
      curl_multi_remove_handle(multi, easy);
      if (!stop.load()) Deliver(std::move(transfer->callback), Response(*transfer, code));
    }
  }

  static WebResponse Response(WebTransfer& transfer, CURLcode code) {
    WebResponse response;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
    std::string detail = transfer.error[0] != '\0' ? transfer.error : curl_easy_strerror(code);
    // Tested before the other codes, as an overrun caught by OnBody would otherwise read as a
    // general failure.
    if (transfer.over_limit || code == CURLE_FILESIZE_EXCEEDED) {
      response.error = "response body is larger than the limit of " + std::to_string(transfer.options.max_bytes) +
                       " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      response.error = "request timed out: " + detail;
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
      response.error = "refused a scheme other than http or https: " + detail;
    } else if (code == CURLE_TOO_MANY_REDIRECTS) {
      response.error = "too many redirects (at most " + std::to_string(kMaxRedirects) + ")";
    } else if (code != CURLE_OK) {
      response.error = "request failed: " + detail;
    } else if (response.status < 200 || response.status > 299) {
      response.error = "HTTP status " + std::to_string(response.status);
      // The body is kept for statuses such as 404, so the caller can read the server's
      // explanation; transport errors drop whatever had arrived.
      response.body = std::move(transfer.body);
    } else {
      response.ok = true;
      response.body = std::move(transfer.body);
    }
    return response;
  }
};

WebClient::WebClient(MainThreadQueue& queue) : worker_(std::make_unique<Worker>(queue)) {}

// Defined here, where Worker is a complete type. It blocks until the worker thread has ended.
WebClient::~WebClient() = default;

void WebClient::Get(const std::string& url, const WebRequestOptions& options, WebCallback callback) {
  Submit(url, options, std::move(callback), false, {}, {});
}

void WebClient::Post(const std::string& url, std::string body, const std::string& content_type,
                     const WebRequestOptions& options, WebCallback callback) {
  Submit(url, options, std::move(callback), true, std::move(body), content_type);
}

// Runs on the caller's thread and checks everything before queueing. Once the transfer is in
// pending the worker may take it at any moment, so nothing here touches it afterwards.
void WebClient::Submit(const std::string& url, const WebRequestOptions& options, WebCallback callback, bool post,
                       std::string body, const std::string& content_type) {
  auto transfer = std::make_unique<WebTransfer>();
  transfer->callback = std::move(callback);
  if (std::string refused = CheckWebUrl(url); !refused.empty()) {
    return worker_->Fail(*transfer, "refused " + UrlForLog(url) + ": " + refused);
  }
  // A line break would let the value start a header of its own. The explicit length 3 keeps the
  // NUL in the set, where a plain literal would end before it.
  if (post && content_type.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    return worker_->Fail(*transfer, "refused a Content-Type with a line break or NUL");
  }
  if (worker_->multi == nullptr) return worker_->Fail(*transfer, "web requests are unavailable (curl did not start)");
  transfer->url = url;
  transfer->options = options;
  transfer->stop = &worker_->stop;
  if (post) {
    transfer->post = true;
    transfer->post_body = std::move(body);
    // An empty "Expect:" stops curl from waiting for a 100 Continue that small servers never send.
    const std::string type = "Content-Type: " + (content_type.empty() ? std::string("application/octet-stream")
                                                                       : content_type);
    for (const std::string& header : {type, std::string("Expect:")}) {
      // A failed append returns null and leaves the old list intact, so headers is overwritten
      // only on success and the destructor can still free it.
      curl_slist* next = curl_slist_append(transfer->headers, header.c_str());
      if (next == nullptr) return worker_->Fail(*transfer, "could not set up the web request");
      transfer->headers = next;
    }
  }
  {
    std::lock_guard lock(worker_->mutex);
    worker_->pending.push_back(std::move(transfer));
  }
  curl_multi_wakeup(worker_->multi);
}

}  // namespace mc
