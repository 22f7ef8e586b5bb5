// Web GET and POST against a canned HTTP server on the loopback interface: main-thread delivery, limits,
// timeouts, refused schemes and shutdown with transfers in flight.
#include "platform/net/WebClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace mc {
namespace {

using ::testing::HasSubstr;
using namespace std::chrono_literals;

// Sends real requests over TCP to a small server in the same process and checks what the callbacks
// receive. A request travels from Get or Post to a handler thread, which chooses its reply by
// path, and the outcome comes back as an entry in the queue that takes effect when the test thread
// drains it. Refused requests take the same way back without touching the network. Tests wait for
// a condition up to this deadline instead of sleeping for a fixed time, and learn from the
// server's counters whether connections were made or dropped.
constexpr auto kDeadline = 5s;  // only reached when something is broken

// Serves one canned response per connection, chosen by path. "/hold" and "/slow" never finish; they wait for
// the client to go away (or the server to stop) and count how many clients did.
class CannedHttpServer {
 public:
  CannedHttpServer() {
    listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so parallel runs do not collide. getsockname reads
    // the chosen one back after the bind.
    address.sin_port = 0;
    EXPECT_EQ(bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_EQ(listen(listen_fd_, 16), 0);
    socklen_t length = sizeof(address);
    EXPECT_EQ(getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length), 0);
    port_ = ntohs(address.sin_port);
    // Started last, when the socket is listening and the port is known.
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }

  // The order matters: the acceptor is joined first because it alone adds handlers, so the list
  // can no longer grow while it is walked. The socket is closed last, since the acceptor polls it
  // until it ends. Handlers notice the stop flag within one poll interval of 10 ms.
  ~CannedHttpServer() {
    stop_ = true;
    acceptor_.join();
    for (std::thread& handler : handlers_) handler.join();
    close(listen_fd_);
  }

  std::string Url(const std::string& path, const std::string& scheme = "http") const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
  }

  // The condition runs with the mutex held, so it may read the guarded fields directly but must
  // not call Connections, which locks the same mutex. Returns false when the deadline passes.
  bool WaitFor(const std::function<bool()>& condition) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kDeadline, condition);
  }
  bool WaitForRequest(const std::string& path) {
    return WaitFor([&] { return std::find(paths_.begin(), paths_.end(), path) != paths_.end(); });
  }
  bool WaitForClientsGone(int count) {
    return WaitFor([&] { return clients_gone_ >= count; });
  }
  int Connections() {
    std::lock_guard lock(mutex_);
    return connections_;
  }

 private:
  void AcceptLoop() {
    while (!stop_) {
      pollfd p{listen_fd_, POLLIN, 0};
      // The short timeout brings the loop back to the stop flag; a blocking accept would keep the
      // destructor waiting for one more client.
      if (poll(&p, 1, 10) <= 0) continue;
      int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      {
        std::lock_guard lock(mutex_);
        ++connections_;
      }
      // Each connection gets its own thread, because a held one would otherwise keep the server
      // from answering the next.
      handlers_.emplace_back([this, fd] {
        Serve(fd);
        close(fd);
      });
    }
  }

  // Returns false when the client closed or the server is stopping.
  bool WaitReadable(int fd) {
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      // poll also wakes for a hang-up, so true means only that recv will not block. Callers learn
      // from a recv result of 0 or less that the client has gone.
      if (poll(&p, 1, 10) > 0) return true;
    }
    return false;
  }

  void Send(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
      // A client that reaches its size limit hangs up in the middle of a body. Without
      // MSG_NOSIGNAL, writing on would raise SIGPIPE and end the whole test process.
      ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  // The extra text must consist of whole header lines that end in a line break, because the blank
  // line that closes the head follows directly.
  static std::string Reply(const char* status, const std::string& body, const std::string& extra = "") {
    return std::string("HTTP/1.1 ") + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extra + "\r\n" + body;
  }

  // Holds the connection open without answering until the client hangs up.
  void Hold(int fd) {
    char buffer[4096];
    while (WaitReadable(fd)) {
      // Whatever the client still sends is read and dropped; only the end of the connection
      // counts.
      if (recv(fd, buffer, sizeof(buffer), 0) <= 0) {
        std::lock_guard lock(mutex_);
        ++clients_gone_;
        changed_.notify_all();
        return;
      }
    }
  }

  void Serve(int fd) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      // A TLS handshake never completes a request head, so https clients are held here.
      if (!WaitReadable(fd)) return;
      ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
      if (n <= 0) {
        std::lock_guard lock(mutex_);
        ++clients_gone_;
        changed_.notify_all();
        return;
      }
      request.append(buffer, static_cast<std::size_t>(n));
    }
    // For "GET /ok HTTP/1.1" start is 4, so the method is the first three characters and the path
    // runs from there to the next space.
    std::size_t start = request.find(' ') + 1;
    std::string method = request.substr(0, start - 1);
    std::string path = request.substr(start, request.find(' ', start) - start);
    std::size_t head_end = request.find("\r\n\r\n") + 4;
    // The last read may have brought part of the body along with the head, so the loop below only
    // fetches the rest. A GET without a length falls back to 0 and skips it.
    std::string body = request.substr(head_end);
    std::size_t content_length = std::stoul(Header(request.substr(0, head_end), "content-length", "0"));
    while (body.size() < content_length) {
      if (!WaitReadable(fd)) return;
      ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
      if (n <= 0) return;
      body.append(buffer, static_cast<std::size_t>(n));
    }
    {
      std::lock_guard lock(mutex_);
      // Recorded once the request is complete but before any reply, so a test can wait for a path
      // that is never answered.
      paths_.push_back(path);
      changed_.notify_all();
    }
    if (path == "/echo") {
      // What the server saw, so a test can check method, type and body together.
      Send(fd, Reply("200 OK", method + " " + Header(request.substr(0, head_end), "content-type", "") + "\n" +
                                   body));
    } else if (path == "/ok") {
      Send(fd, Reply("200 OK", "hello"));
    } else if (path == "/missing") {
      Send(fd, Reply("404 Not Found", "not here"));
    } else if (path == "/exact") {
      Send(fd, Reply("200 OK", std::string(1024, 'x')));
    } else if (path == "/large") {
      Send(fd, Reply("200 OK", std::string(64 * 1024, 'x')));
    } else if (path == "/large-stream") {
      // No length up front: only counting the bytes as they arrive can stop this one.
      Send(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
      for (int i = 0; i < 64 && !stop_; ++i) Send(fd, std::string(1024, 'x'));
    } else if (path == "/redirect") {
      Send(fd, Reply("302 Found", "", "Location: /ok\r\n"));
    } else if (path == "/redirect-file") {
      Send(fd, Reply("302 Found", "", "Location: file:///etc/passwd\r\n"));
    } else if (path == "/redirect-ftp") {
      Send(fd, Reply("302 Found", "", "Location: " + Url("/", "ftp") + "\r\n"));
    } else if (path == "/loop") {
      Send(fd, Reply("302 Found", "", "Location: /loop\r\n"));
    } else if (path == "/slow") {
      // Promises 100 bytes and sends 3, which leaves the client in the middle of a body.
      Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc");
      Hold(fd);
    } else {
      Hold(fd);
    }
  }

  // The value of a request header, matched without regard to case.
  static std::string Header(const std::string& head, const std::string& name, const std::string& fallback) {
    // The lowered copy serves only for the search. The value is cut from the original head and
    // keeps its case, so the name has to be passed in lower case.
    std::string lower = head;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // The leading line break ties the match to the start of a line, so the name cannot be found
    // inside another header's value.
    std::size_t at = lower.find("\r\n" + name + ":");
    if (at == std::string::npos) return fallback;
    // The 3 skips the line break's two characters and the colon.
    std::size_t value = head.find_first_not_of(' ', at + name.size() + 3);
    return head.substr(value, head.find("\r\n", value) - value);
  }

  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread acceptor_;
  std::vector<std::thread> handlers_;  // acceptor thread only, then joined by the destructor
  // Guards the paths and both counters, which handler threads, the acceptor and the test thread
  // share.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> paths_;
  int connections_ = 0;
  int clients_gone_ = 0;
};

struct Delivery {
  std::optional<WebResponse> response;
  std::thread::id thread;
};

class WebClientTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A proxy from the environment must not see loopback test traffic.
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("NO_PROXY", "127.0.0.1", 1);
  }

  // The callback keeps a reference, so the delivery must live until the callback has run or can no
  // longer run.
  WebCallback Record(Delivery& delivery) {
    return [&delivery](const WebResponse& response) {
      delivery.response = response;
      delivery.thread = std::this_thread::get_id();
    };
  }

  // Drains the queue on this thread, as the engine does once a frame, until the callback ran.
  bool DrainUntil(const Delivery& delivery) {
    auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (!delivery.response && std::chrono::steady_clock::now() < deadline) {
      queue_.Drain();
      std::this_thread::sleep_for(1ms);
    }
    return delivery.response.has_value();
  }

  // Waits without draining, so a test can look at the moment when a result is queued but its
  // callback has not run.
  bool WaitForPosted() {
    auto deadline = std::chrono::steady_clock::now() + kDeadline;
    while (queue_.Empty() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    return !queue_.Empty();
  }

  WebResponse Fetch(const std::string& url, const WebRequestOptions& options) {
    Delivery delivery;
    client_->Get(url, options, Record(delivery));
    EXPECT_TRUE(DrainUntil(delivery)) << url;
    return delivery.response.value_or(WebResponse{});
  }

  static WebRequestOptions Options(double connect_s, double total_s, std::size_t max_bytes) {
    WebRequestOptions options;
    options.connect_timeout_s = connect_s;
    options.total_timeout_s = total_s;
    options.max_bytes = max_bytes;
    return options;
  }

  // Members are destroyed in reverse order: first the client, which works with the queue, then the
  // queue, and last the server, whose destructor joins its threads.
  CannedHttpServer server_;
  MainThreadQueue queue_;
  // Optional so that a test can destroy the client early and then look at the queue and the
  // server.
  std::optional<WebClient> client_{std::in_place, queue_};
};

TEST_F(WebClientTest, CallbackRunsOnlyWhenTheQueueIsDrainedOnThatThread) {
  Delivery delivery;
  client_->Get(server_.Url("/ok"), Options(2, 5, 1024), Record(delivery));
  ASSERT_TRUE(WaitForPosted());
  EXPECT_FALSE(delivery.response.has_value());
  queue_.Drain();
  ASSERT_TRUE(delivery.response.has_value());
  EXPECT_EQ(delivery.thread, std::this_thread::get_id());
  EXPECT_TRUE(delivery.response->ok);
  EXPECT_EQ(delivery.response->status, 200);
  EXPECT_EQ(delivery.response->body, "hello");
  EXPECT_EQ(delivery.response->error, "");
}

TEST_F(WebClientTest, ResponsesStatusesRedirectsAndSizeLimit) {
  struct Case {
    std::string url;
    bool ok;
    long status;
    std::string body;
    const char* error_fragment;
  };
  const std::vector<Case> cases = {
      {server_.Url("/missing"), false, 404, "not here", "HTTP status 404"},
      {server_.Url("/redirect"), true, 200, "hello", ""},
      {server_.Url("/ok", "HTTP"), true, 200, "hello", ""},
      {server_.Url("/exact"), true, 200, std::string(1024, 'x'), ""},
      {server_.Url("/large"), false, 200, "", "larger than the limit of 1024 bytes"},
      {server_.Url("/large-stream"), false, 200, "", "larger than the limit of 1024 bytes"},
      {server_.Url("/redirect-file"), false, 302, "", "refused a scheme other than http or https"},
      {server_.Url("/redirect-ftp"), false, 302, "", "refused a scheme other than http or https"},
      {server_.Url("/loop"), false, 302, "", "too many redirects"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    WebResponse response = Fetch(c.url, Options(2, 5, 1024));
    EXPECT_EQ(response.ok, c.ok) << response.error;
    // A redirect that is refused or goes on too long keeps the status of the last answer, 302,
    // while an oversized body keeps its 200.
    EXPECT_EQ(response.status, c.status);
    // The limit includes its own value: 1024 bytes pass under a limit of 1024. A 404 still hands
    // over its body, but a transfer that was cut off hands over none.
    EXPECT_EQ(response.body, c.body);
    EXPECT_THAT(response.error, HasSubstr(c.error_fragment));
  }
}

TEST_F(WebClientTest, PostSendsBodyAndTypeAndDoesNotFollowRedirects) {
  // Large enough that curl would otherwise wait for a 100 Continue the server never sends.
  const std::string body = "{\"events\":[" + std::string(4096, ' ') + "]}";
  Delivery echoed;
  client_->Post(server_.Url("/echo"), body, "application/json", Options(2, 5, 64 * 1024), Record(echoed));
  ASSERT_TRUE(DrainUntil(echoed));
  EXPECT_TRUE(echoed.response->ok) << echoed.response->error;
  EXPECT_EQ(echoed.response->body, "POST application/json\n" + body);

  Delivery redirected;
  client_->Post(server_.Url("/redirect"), "x", "text/plain", Options(2, 5, 1024), Record(redirected));
  ASSERT_TRUE(DrainUntil(redirected));
  EXPECT_FALSE(redirected.response->ok);
  // A POST ends at the redirect and reports it as a failed status, where a GET for the same path
  // goes on to "hello".
  EXPECT_EQ(redirected.response->status, 302);
  EXPECT_THAT(redirected.response->error, HasSubstr("HTTP status 302"));

  // The same URL rules as a GET, and a type that would smuggle a header is refused before connecting.
  Delivery refused;
  client_->Post("file:///etc/passwd", "x", "text/plain", Options(2, 5, 1024), Record(refused));
  Delivery smuggled;
  client_->Post(server_.Url("/echo"), "x", "text/plain\r\nX-Evil: 1", Options(2, 5, 1024), Record(smuggled));
  // Both are refused before any connection is made and their results are queued at once, so a
  // single drain without waiting finds the two.
  EXPECT_EQ(queue_.Drain(), 2);
  ASSERT_TRUE(refused.response && smuggled.response);
  EXPECT_THAT(refused.response->error, HasSubstr("refused"));
  EXPECT_THAT(smuggled.response->error, HasSubstr("refused a Content-Type"));
  EXPECT_EQ(server_.Connections(), 2);  // only the two POSTs above reached the server
}

TEST_F(WebClientTest, TotalTimeoutEndsAStalledResponse) {
  // The head and three bytes arrive at once, so the connection stands and only the total limit of
  // 0.3 s can end the transfer.
  WebResponse response = Fetch(server_.Url("/slow"), Options(2, 0.3, 1024));
  EXPECT_FALSE(response.ok);
  EXPECT_THAT(response.error, HasSubstr("timed out"));
  EXPECT_EQ(response.body, "");  // the partial body is not handed out
}

TEST_F(WebClientTest, ConnectTimeoutCoversAStalledTlsHandshake) {
  // The server accepts and never answers the handshake; the long total timeout shows which limit fired.
  WebResponse response = Fetch(server_.Url("/", "https"), Options(0.3, 5, 1024));
  EXPECT_FALSE(response.ok);
  EXPECT_THAT(response.error, HasSubstr("timed out"));
  // No HTTP answer was ever received, so there is no status to report.
  EXPECT_EQ(response.status, 0);
}

TEST_F(WebClientTest, NonWebUrlsAreRefusedThroughTheQueueWithoutConnecting) {
  struct Case {
    std::string url;
    const char* error_fragment;
  };
  const std::vector<Case> cases = {
      {"file:///etc/passwd", "scheme 'file' is not http or https"},
      {"ftp://127.0.0.1/", "scheme 'ftp'"},
      {"javascript:alert(1)", "scheme 'javascript'"},
      {"127.0.0.1/ok", "no scheme"},
      {"", "empty"},
      {"http://", "no host"},
      {server_.Url("/o k"), "space or control"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Delivery delivery;
    client_->Get(c.url, Options(2, 5, 1024), Record(delivery));
    EXPECT_FALSE(delivery.response.has_value()) << "called back inside Get";
    // Exactly one entry per refused request: the error arrives through the queue like any other
    // result, so callers never have to handle a callback from inside Get.
    EXPECT_EQ(queue_.Drain(), 1);
    ASSERT_TRUE(delivery.response.has_value());
    EXPECT_FALSE(delivery.response->ok);
    EXPECT_THAT(delivery.response->error, HasSubstr("refused"));
    EXPECT_THAT(delivery.response->error, HasSubstr(c.error_fragment));
  }
  EXPECT_EQ(server_.Connections(), 0);
}

TEST_F(WebClientTest, DestructionAbortsTransfersInFlightWithoutCallingBack) {
  Delivery held;
  Delivery second_held;
  // The total timeout of 30 s is far beyond the 5 s deadline, so clients that vanish in time were
  // aborted and did not simply time out.
  client_->Get(server_.Url("/hold"), Options(2, 30, 1024), Record(held));
  client_->Get(server_.Url("/hold2"), Options(2, 30, 1024), Record(second_held));
  // Both requests must have reached the server first, or the reset could come before there is a
  // connection to drop.
  ASSERT_TRUE(server_.WaitForRequest("/hold"));
  ASSERT_TRUE(server_.WaitForRequest("/hold2"));

  // A held transfer does not block others on the same worker.
  WebResponse quick = Fetch(server_.Url("/ok"), Options(2, 5, 1024));
  EXPECT_TRUE(quick.ok) << quick.error;

  client_.reset();
  EXPECT_TRUE(server_.WaitForClientsGone(2));  // the connections were dropped, not left to time out
  queue_.Drain();
  EXPECT_FALSE(held.response.has_value());
  EXPECT_FALSE(second_held.response.has_value());
}

TEST_F(WebClientTest, CompletionsPostedBeforeDestructionAreDropped) {
  Delivery fetched;
  Delivery refused;
  client_->Get(server_.Url("/ok"), Options(2, 5, 1024), Record(fetched));
  ASSERT_TRUE(WaitForPosted());  // the finished fetch is in the queue
  client_->Get("ftp://127.0.0.1/", Options(2, 5, 1024), Record(refused));
  client_.reset();
  // The entries outlive the client and are still counted by the drain, one for the fetch and one
  // for the refusal, but neither calls back any more.
  EXPECT_EQ(queue_.Drain(), 2);
  EXPECT_FALSE(fetched.response.has_value());
  EXPECT_FALSE(refused.response.has_value());
}

}  // namespace
}  // namespace mc
