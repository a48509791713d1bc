/*
 * Gathers stamped lines in pending_ and lets a background thread write them out in batches. Write
 * only appends under mutex_, while Flush swaps the buffer out and writes it under fileMutex_.
 * Flush takes fileMutex_ first and mutex_ second, so no caller may hold mutex_ when calling it.
 */
#include "server/RequestLog.h"

#include <ctime>
#include <stdexcept>

namespace scored {

RequestLog::RequestLog(const std::string& path) {
  if (path.empty()) {
    file_ = stderr;
    ownsFile_ = false;
  } else {
    file_ = std::fopen(path.c_str(), "a");
    if (!file_) throw std::runtime_error("cannot open the log file " + path);
    ownsFile_ = true;
  }
  flusher_ = std::thread([this] {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
      // No predicate is needed: an early or spurious wake merely flushes sooner.
      wake_.wait_for(lock, std::chrono::milliseconds(200));
      lock.unlock();
      Flush();
      lock.lock();
    }
  });
}

RequestLog::~RequestLog() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  flusher_.join();
  // Picks up lines added after the thread's last flush, and must come before the file is closed.
  Flush();
  if (ownsFile_) std::fclose(file_);
}

void RequestLog::Write(std::string_view line) {
  // Stamped before the lock to keep it short, so lines from racing threads may land slightly out
  // of time order.
  std::string stamped = TimeStamp(std::chrono::system_clock::now());
  stamped += ' ';
  stamped += line;
  stamped += '\n';
  std::lock_guard<std::mutex> lock(mutex_);
  pending_ += stamped;
  // A flood of requests must not grow the buffer without end between two flushes.
  if (pending_.size() > (1u << 20)) wake_.notify_one();
}

void RequestLog::Flush() {
  // The file is written outside the buffer's lock so that request threads never wait for the
  // disk; the file's own lock keeps two flushes in order.
  std::lock_guard<std::mutex> fileLock(fileMutex_);
  std::string batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    batch.swap(pending_);
  }
  if (batch.empty()) return;
  std::fwrite(batch.data(), 1, batch.size(), file_);
  std::fflush(file_);
}

std::string RequestLog::Printable(std::string_view text, size_t maxBytes, bool keepSpaces) {
  std::string out;
  for (char c : text.substr(0, maxBytes)) {
    auto b = static_cast<unsigned char>(c);
    // The backslash is escaped as well, so a literal \x0a in the input cannot pass for an escaped
    // line feed. Byte 0x0A gives digits 0 and a. maxBytes counts input bytes; the output can be
    // four times as long, plus the dots.
    if ((b > 0x20 || (keepSpaces && b == 0x20)) && b < 0x7F && c != '\\') {
      out += c;
    } else {
      static constexpr char hex[] = "0123456789abcdef";
      out += "\\x";
      out += hex[b >> 4];
      out += hex[b & 15];
    }
  }
  if (text.size() > maxBytes) out += "...";
  return out;
}

std::string RequestLog::TimeStamp(std::chrono::system_clock::time_point time) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch());
  std::time_t seconds = static_cast<std::time_t>(ms.count() / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(ms.count() % 1000));
  return text;
}

RequestNote& RequestNote::Current() {
  // One note per thread, reused by its later requests, so it has to be cleared between them.
  thread_local RequestNote note;
  return note;
}

}  // namespace scored
