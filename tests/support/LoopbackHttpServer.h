// A small HTTP/1.1 server on the loopback interface for tests: canned replies by path, paths that never
// answer, and a record of what clients sent.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace mc::test {

// Serves canned HTTP replies over real loopback sockets. The constructor opens a port and starts
// an accepting thread, which gives each connection its own handler thread; a handler reads one
// request, records it, then answers by its path's route or holds. The test and the handlers share
// routes_ and requests_ under mutex_. A route is looked up once per request, so it must be set
// before the client sends. All waits poll stop_, which lets the destructor join every thread.
class LoopbackHttpServer {
 public:
  struct Request {
    std::string method;
    std::string path;
    std::string content_type;
    std::string body;
  };

  LoopbackHttpServer() {
    // A proxy from the environment must not see loopback test traffic.
    setenv("no_proxy", "127.0.0.1", 1);
    // Clients differ in which spelling they read, so both are set. The change affects the whole
    // process and remains after the server is gone.
    setenv("NO_PROXY", "127.0.0.1", 1);
    listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the system pick a free port, which getsockname reads back below, so servers
    // running side by side do not collide.
    sockaddr_in address = Loopback(0);
    EXPECT_EQ(bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_EQ(listen(listen_fd_, 16), 0);
    socklen_t length = sizeof(address);
    EXPECT_EQ(getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length), 0);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }

  ~LoopbackHttpServer() {
    // The order matters: once the acceptor has been joined nothing adds to handlers_, so the loop
    // can walk it, and the listening socket is closed only when no thread polls it.
    stop_ = true;
    acceptor_.join();
    for (std::thread& handler : handlers_) handler.join();
    close(listen_fd_);
  }

  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // Unknown paths answer 404.
  void Reply(const std::string& path, int status, std::string body) {
    std::lock_guard lock(mutex_);
    routes_[path] = Route{status, std::move(body), false};
  }
  // Reads the request and never answers, until the client hangs up or the server stops.
  void Hold(const std::string& path) {
    std::lock_guard lock(mutex_);
    routes_[path] = Route{0, "", true};
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // An address on which nothing listens, so connecting is refused at once.
  static std::string RefusedUrl(const std::string& path) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = Loopback(0);
    // Binding picks a free port, and closing without listen leaves it with no listener. The port
    // is not reserved afterwards, so the address is meant for prompt use.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + path;
  }

  std::vector<Request> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // Counts all requests since the server started, including those that arrived before the call.
  // Returns false if the count is not reached within 5 seconds.
  bool WaitForRequests(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return requests_.size() >= count; });
  }

 private:
  struct Route {
    int status = 404;
    std::string body;
    bool hold = false;
  };

  static sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
  }

  // The name must be given in lower case, because only the head is lowered for the search. The
  // value keeps its original case, and a missing header gives an empty string.
  static std::string HeaderValue(const std::string& head, const std::string& name) {
    std::string lower = head;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::size_t at = lower.find("\r\n" + name + ":");
    if (at == std::string::npos) return "";
    // The 3 covers the line break and the colon around the name: for content-type, 12 characters
    // long, the search for the value starts at at + 15.
    std::size_t value = head.find_first_not_of(' ', at + name.size() + 3);
    return head.substr(value, head.find("\r\n", value) - value);
  }

  void AcceptLoop() {
    while (!stop_) {
      pollfd p{listen_fd_, POLLIN, 0};
      // The 10 ms limit bounds how long a stop request goes unnoticed.
      if (poll(&p, 1, 10) <= 0) continue;
      int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      // The handler owns the descriptor, so it is closed whichever way Serve returns.
      handlers_.emplace_back([this, fd] {
        Serve(fd);
        close(fd);
      });
    }
  }

  // True also when the peer has hung up, since poll reports that too; the recv in ReadMore then
  // tells data from an end.
  bool WaitReadable(int fd) {
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 10) > 0) return true;
    }
    return false;
  }

  // Appends what arrives; false when the client closed or the server is stopping.
  bool ReadMore(int fd, std::string& into) {
    char buffer[4096];
    if (!WaitReadable(fd)) return false;
    ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
    if (n <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  void Serve(int fd) {
    std::string data;
    while (data.find("\r\n\r\n") == std::string::npos)
      if (!ReadMore(fd, data)) return;
    // The 4 steps past the blank line, so head keeps the line breaks HeaderValue searches for, and
    // whatever follows is the start of the body.
    const std::size_t head_end = data.find("\r\n\r\n") + 4;
    const std::string head = data.substr(0, head_end);
    Request request;
    // For "POST /x HTTP/1.1" the first space is at 4, so start is 5, the method is the 4
    // characters before the space, and the path runs to the next space at 7.
    std::size_t start = head.find(' ') + 1;
    request.method = head.substr(0, start - 1);
    request.path = head.substr(start, head.find(' ', start) - start);
    request.content_type = HeaderValue(head, "content-type");
    request.body = data.substr(head_end);
    const std::string length = HeaderValue(head, "content-length");
    // Without a Content-Length no further body is waited for.
    const std::size_t expected = length.empty() ? 0 : std::stoul(length);
    while (request.body.size() < expected)
      if (!ReadMore(fd, request.body)) return;

    Route route;
    {
      // The route is copied so that sending or holding happens outside the lock. Recording comes
      // before the reply, so a client that has its answer finds its request in Requests, and held
      // requests are recorded as well.
      std::lock_guard lock(mutex_);
      if (auto it = routes_.find(request.path); it != routes_.end()) route = it->second;
      requests_.push_back(request);
      changed_.notify_all();
    }
    // Reading on is how a hang-up is noticed; whatever arrives is dropped.
    if (route.hold) {
      std::string ignored;
      while (ReadMore(fd, ignored)) ignored.clear();
      return;
    }
    std::string reply = "HTTP/1.1 " + std::to_string(route.status) + " Canned\r\nContent-Length: " +
                        std::to_string(route.body.size()) + "\r\nConnection: close\r\n\r\n" + route.body;
    std::size_t sent = 0;
    while (sent < reply.size()) {
      // A send may take only part of the reply, hence the loop. MSG_NOSIGNAL turns a client that
      // has already gone into an error return instead of a signal that would end the test process.
      ssize_t n = send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  int listen_fd_ = -1;
  int port_ = 0;
  // Atomic because the acceptor and the handlers read it without taking mutex_.
  std::atomic<bool> stop_{false};
  std::thread acceptor_;
  std::vector<std::thread> handlers_;  // acceptor thread only, then joined by the destructor
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::string, Route> routes_;
  std::vector<Request> requests_;
};

}  // namespace mc::test
