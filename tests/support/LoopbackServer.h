/*
 * Listens on a loopback port and answers each request from a table keyed by path, on a background
 * thread that starts in the constructor and ends in the destructor. Tests fill the table with
 * Answer, fetch from Url and read the request count with Hits. The table and the counts are shared
 * between the test's thread and the server's, under one mutex. A slow answer holds up later
 * connections, since they are served in turn.
 */
#pragma once
// A tiny HTTP/1.0 server on 127.0.0.1 for download tests: one thread, one connection at a time, canned
// answers by path. Enough to be down, slow, wrong or short on purpose.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace test_support {

struct CannedAnswer {
  int status = 200;
  std::string body;
  std::string extraHeaders;  // e.g. "Location: file:///etc/passwd\r\n"
  int delayMs = 0;           // before anything is sent
  long claimedLength = -1;   // Content-Length to announce; -1: the body's size (more than sent = truncated)
};

inline CannedAnswer Canned(int status, std::string body, std::string extraHeaders = "", int delayMs = 0,
                           long claimedLength = -1) {
  return CannedAnswer{status, std::move(body), std::move(extraHeaders), delayMs, claimedLength};
}

class LoopbackServer {
 public:
  LoopbackServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname reads it back below.
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, as Loop and Url need the listener and port in place.
    thread_ = std::thread([this] { Loop(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    // Joined before the close, so Loop never polls a closed descriptor.
    thread_.join();
    ::close(listener_);
  }

  void Answer(const std::string& path, CannedAnswer answer) {
    std::lock_guard lock(mutex_);
    answers_[path] = std::move(answer);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int Hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    // An unseen path gets a zero entry here, so this can't be const.
    return hits_[path];
  }

 private:
  void Loop() {
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      // The 20 ms timeout lets an idle loop notice stop_.
      if (::poll(&waiting, 1, 20) <= 0) continue;
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      Serve(client);
      ::close(client);
    }
  }

  void Serve(int client) {
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
      pollfd waiting{client, POLLIN, 0};
      // A client silent for a second is dropped, unanswered and uncounted.
      if (::poll(&waiting, 1, 1000) <= 0) return;
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    // "GET /a HTTP/1.0" gives start 4 and a next space at 6, so the path is "/a".
    const std::size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    CannedAnswer answer{404, "not here", "", 0, -1};
    {
      std::lock_guard lock(mutex_);
      ++hits_[path];
      // Copied, so the lock isn't held through the delay and the send.
      if (auto found = answers_.find(path); found != answers_.end()) answer = found->second;
    }
    // Sleeps in 10 ms slices so that stop_ can cut it short; 25 rounds up to three slices.
    for (int waited = 0; waited < answer.delayMs && !stop_; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // A 5-byte body with claimedLength 10 announces 10, sends 5 and closes.
    const long length = answer.claimedLength >= 0 ? answer.claimedLength : static_cast<long>(answer.body.size());
    const std::string head = "HTTP/1.0 " + std::to_string(answer.status) + " X\r\nContent-Length: " +
                             std::to_string(length) + "\r\n" + answer.extraHeaders + "Connection: close\r\n\r\n";
    const std::string all = head + answer.body;
    ::send(client, all.data(), all.size(), MSG_NOSIGNAL);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  // Guards answers_ and hits_.
  std::mutex mutex_;
  std::map<std::string, CannedAnswer> answers_;
  std::map<std::string, int> hits_;
  std::thread thread_;
};

}  // namespace test_support
