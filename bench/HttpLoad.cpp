/*
 * Drives many non-blocking loopback sockets from a few threads and times each HTTP answer. RunLoad
 * splits the connections among workers, each with its own thread and epoll instance, and merges
 * their results after joining them. Within a worker a connection goes from Open through Next and
 * Send to Receive, then back to Next, or to Open if the server closes. The workers share one
 * atomic count of issued requests and one deadline; whichever limit is reached first stops new
 * requests.
 */
#include "HttpLoad.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// State of one socket and of those that replace it after a reconnect; an fd of -1 means closed.
// Epoll holds this struct's address, so the vector must not be resized once sockets are open.
struct Connection {
  int index = 0;
  int fd = -1;
  bool connecting = false;
  bool busy = false;  // a request is out
  std::string out;
  size_t sent = 0;
  std::string in;
  Clock::time_point start;
};

class Worker {
 public:
  Worker(const LoadOptions& options, const RequestMaker& request, std::atomic<int64_t>& issued,
         Clock::time_point deadline)
      : options_(options), request_(request), issued_(issued), deadline_(deadline) {}

  void Run(int first, int count) {
    epoll_ = epoll_create1(0);
    connections_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      connections_[i].index = first + i;
      Open(connections_[i]);
    }
    epoll_event events[64];
    // Waiting at most 10 ms lets the loop notice the deadline even when no socket has news.
    while (Clock::now() < deadline_ && Active() > 0) {
      int n = epoll_wait(epoll_, events, 64, 10);
      for (int e = 0; e < n; ++e) {
        auto* c = static_cast<Connection*>(events[e].data.ptr);
        // An error that arrives with readable data is not failed here: once the request is fully
        // sent, Receive may still find a whole answer.
        if (events[e].events & (EPOLLERR | EPOLLHUP) && !(events[e].events & EPOLLIN))
          Fail(*c);
        else if (c->connecting || (c->busy && c->sent < c->out.size()))
          Send(*c);
        else if (events[e].events & EPOLLIN)
          Receive(*c);
      }
    }
    // Requests still out at the time limit are neither answered nor failed.
    for (Connection& c : connections_) Close(c);
    close(epoll_);
  }

  int64_t completed = 0;
  int64_t failed = 0;
  std::vector<uint32_t> latencies;

 private:
  int Active() const {
    return static_cast<int>(std::count_if(connections_.begin(), connections_.end(),
                                          [](const Connection& c) { return c.fd >= 0; }));
  }

  void Open(Connection& c) {
    c.fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    int one = 1;
    setsockopt(c.fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(options_.port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int rc = connect(c.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    c.connecting = rc != 0 && errno == EINPROGRESS;
    // A connect that fails at once leaves the connection closed for the rest of the run. One in
    // progress is finished by Send on the first EPOLLOUT.
    if (rc != 0 && !c.connecting) {
      close(c.fd);
      c.fd = -1;
      return;
    }
    epoll_event ev{};
    ev.events = EPOLLOUT;
    ev.data.ptr = &c;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, c.fd, &ev);
    if (!c.connecting) Next(c);
  }

  void Close(Connection& c) {
    if (c.fd < 0) return;
    epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
    close(c.fd);
    c.fd = -1;
  }

  void Watch(Connection& c, uint32_t events) {
    epoll_event ev{};
    ev.events = events;
    ev.data.ptr = &c;
    epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &ev);
  }

  // Starts the connection's next request while the budget and the time last.
  void Next(Connection& c) {
    c.busy = false;
    // fetch_add claims a slot across all workers: with maxRequests 3, the callers that get 0, 1
    // and 2 go on and later ones close. The counter can therefore end above the limit.
    if (Clock::now() >= deadline_ || issued_.fetch_add(1) >= options_.maxRequests) {
      Close(c);
      return;
    }
    c.out = request_(c.index, sequence_++);
    c.sent = 0;
    c.in.clear();
    c.busy = true;
    c.start = Clock::now();
    Watch(c, EPOLLOUT);
    Send(c);
  }

  void Send(Connection& c) {
    // The socket became writable because the connect ended, and SO_ERROR tells how. Fail does not
    // count an error here, as busy is still false.
    if (c.connecting) {
      int error = 0;
      socklen_t length = sizeof error;
      getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &error, &length);
      if (error != 0) return Fail(c);
      c.connecting = false;
      return Next(c);
    }
    while (c.sent < c.out.size()) {
      ssize_t n = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
      if (n <= 0) return Fail(c);
      c.sent += static_cast<size_t>(n);
    }
    // Epoll is level-triggered, so watching EPOLLOUT after the last byte would wake the loop
    // constantly.
    Watch(c, EPOLLIN);
  }

  void Receive(Connection& c) {
    char buffer[16384];
    bool closed = false;
    for (;;) {
      ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      if (n < 0) return Fail(c);
      if (n == 0) {
        closed = true;  // the answer may still be complete
        break;
      }
      c.in.append(buffer, static_cast<size_t>(n));
    }
    size_t headerEnd = c.in.find("\r\n\r\n");
    if (headerEnd == std::string::npos) return closed ? Fail(c) : void();
    std::string headText = c.in.substr(0, headerEnd);
    const char* head = headText.c_str();
    size_t length = 0;
    // The name is 15 characters long, and strtoull skips the space after it. Without this header
    // the length stays 0.
    if (const char* at = strcasestr(head, "content-length:"))
      length = std::strtoull(at + 15, nullptr, 10);
    // The 4 is the blank-line separator: 100 bytes of headers and a length of 20 need 124 bytes.
    // Until then the partial answer stays in c.in for the next event.
    if (c.in.size() < headerEnd + 4 + length) return closed ? Fail(c) : void();
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - c.start);
    if (std::strncmp(head, "HTTP/1.1 200", 12) == 0) {
      ++completed;
      latencies.push_back(static_cast<uint32_t>(us.count()));
    } else {
      ++failed;
    }
    c.busy = false;
    if (closed || strcasestr(head, "connection: close")) {
      Close(c);
      return Open(c);
    }
    Next(c);
  }

  // Counts a failure only if a request was out. That request keeps its slot in the budget and is
  // not sent again; the new socket claims another.
  void Fail(Connection& c) {
    if (c.busy) ++failed;
    c.busy = false;
    Close(c);
    if (Clock::now() < deadline_ && issued_.load() < options_.maxRequests) Open(c);
  }

  // The references stay valid because RunLoad joins the threads before it returns. Several threads
  // may call the request maker at once.
  const LoadOptions& options_;
  const RequestMaker& request_;
  std::atomic<int64_t>& issued_;
  Clock::time_point deadline_;
  int epoll_ = -1;
  int64_t sequence_ = 0;
  std::vector<Connection> connections_;
};

}  // namespace

double LoadResult::PercentileMs(double fraction) const {
  if (latenciesUs.empty()) return 0;
  // With 4 samples, 0.5 gives index 2, the third smallest; 1.0 would give 4 and is clamped to 3.
  // The samples must already be sorted.
  size_t at = std::min(latenciesUs.size() - 1,
                       static_cast<size_t>(fraction * static_cast<double>(latenciesUs.size())));
  return latenciesUs[at] / 1000.0;
}

LoadResult RunLoad(const LoadOptions& options, const RequestMaker& request) {
  std::atomic<int64_t> issued{0};
  auto begin = Clock::now();
  auto deadline = begin + std::chrono::duration_cast<Clock::duration>(
                              std::chrono::duration<double>(options.maxSeconds));
  int threads = std::max(1, std::min(options.threads, options.connections));
  std::vector<std::unique_ptr<Worker>> workers;
  std::vector<std::thread> running;
  int first = 0;
  for (int t = 0; t < threads; ++t) {
    // The first workers take the remainder: 10 connections on 4 threads give 3, 3, 2 and 2, with
    // first at 0, 3, 6 and 8.
    int count = options.connections / threads + (t < options.connections % threads ? 1 : 0);
    workers.push_back(std::make_unique<Worker>(options, request, issued, deadline));
    running.emplace_back([w = workers.back().get(), first, count] { w->Run(first, count); });
    first += count;
  }
  // After the joins the workers' plain counters and vectors can be read without a lock.
  for (std::thread& t : running) t.join();
  LoadResult result;
  result.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  for (const auto& w : workers) {
    result.completed += w->completed;
    result.failed += w->failed;
    result.latenciesUs.insert(result.latenciesUs.end(), w->latencies.begin(), w->latencies.end());
  }
  std::sort(result.latenciesUs.begin(), result.latenciesUs.end());
  return result;
}

std::string PostRequest(const std::string& path, const std::string& body) {
  return "POST " + path +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
         "Content-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string GetRequest(const std::string& path) {
  return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

}  // namespace bench
