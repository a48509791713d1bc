// A small HTTP/1.1 load generator for loopback benchmarks: a fixed number of keep-alive
// connections, each sending its next request as soon as the answer to the last one is in,
// driven by a few threads with epoll. Bounded by a request count and a time limit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct LoadOptions {
  int port = 0;
  int connections = 100;
  int threads = 4;
  int64_t maxRequests = 20000;
  double maxSeconds = 10;
};

struct LoadResult {
  int64_t completed = 0;  // answered 200
  int64_t failed = 0;     // other statuses, resets, timeouts
  double seconds = 0;
  std::vector<uint32_t> latenciesUs;  // of the completed requests, sorted

  double perSecond() const { return seconds > 0 ? completed / seconds : 0; }
  // The latency at `fraction` (0.5, 0.99) in milliseconds.
  double PercentileMs(double fraction) const;
};

// The raw bytes of request number `sequence` on connection `connection`.
using RequestMaker = std::function<std::string(int connection, int64_t sequence)>;

LoadResult RunLoad(const LoadOptions& options, const RequestMaker& request);

// "POST path" with a URL-encoded form body, or "GET path".
std::string PostRequest(const std::string& path, const std::string& body);
std::string GetRequest(const std::string& path);

}  // namespace bench
