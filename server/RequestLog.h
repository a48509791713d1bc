// The server's log: one line per request (and a few lines at start and stop), written to a
// file or to stderr. Lines are gathered in memory and written at least every 200 ms, so a busy
// server does not make one system call per request; Flush and the destructor write the rest.
//
// A request line reads
//   2025-06-01T12:00:00.123Z 203.0.113.9 POST /PostScoreZV.php 400 22B 310us bad name
// with the reason of a refusal at the end. Form values never appear (the device secret is one
// of them); the path is cut short and its unprintable bytes escaped, so a request cannot
// forge log lines.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace scored {

class RequestLog {
 public:
  // An empty path logs to stderr. Throws std::runtime_error when the file cannot be opened.
  explicit RequestLog(const std::string& path);
  ~RequestLog();
  RequestLog(const RequestLog&) = delete;
  RequestLog& operator=(const RequestLog&) = delete;

  // `line` without its line feed; the time stamp goes in front.
  void Write(std::string_view line);
  void Flush();

  // Printable ASCII of at most `maxBytes`; other bytes (and spaces unless kept) as \xHH.
  static std::string Printable(std::string_view text, size_t maxBytes, bool keepSpaces = false);
  static std::string TimeStamp(std::chrono::system_clock::time_point time);

 private:
  std::FILE* file_;
  bool ownsFile_;
  std::string pending_;
  std::mutex mutex_;
  std::mutex fileMutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread flusher_;
};

// What the log line of the request that a thread serves needs to know besides the request and
// its answer: when it started and why it was refused. A request is served by one thread from
// start to answer.
struct RequestNote {
  std::chrono::steady_clock::time_point start;
  bool started = false;
  std::string reason;
  static RequestNote& Current();
};

}  // namespace scored
