// lanerush-roomd: the room server of online races. Reads the command line, serves on its own
// thread and stops cleanly on SIGTERM or SIGINT.
#include <pthread.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include "roomd/RoomServer.h"

namespace {

constexpr const char* kUsage =
    "usage: lanerush-roomd [--listen HOST:PORT] [--help]\n"
    "\n"
    "The realtime room server of Lanerush's online races, over WebSocket (binary messages).\n"
    "\n"
    "  --listen HOST:PORT  where to listen (default 127.0.0.1:8640); port 0 picks a free one.\n"
    "                      HOST is an IP address; listen beyond loopback only behind a\n"
    "                      proxy that adds TLS.\n"
    "  --help              this text\n"
    "\n"
    "Prints \"listening on ws://HOST:PORT\" on standard output once it listens, and one line\n"
    "per event (connections, rooms, drops) on standard error.\n";

// Runs on the server's thread through options.log and on the main thread at shutdown. Each line
// goes out in one fprintf, so lines from the two threads do not mix.
void LogLine(std::string_view line) {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  // The milliseconds are the remainder below a whole second, since strftime prints no fractions:
  // 1700000000123 ms gives 123, printed as ".123".
  int ms = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &tm);
  // A string_view need not end in a null byte, so the precision bounds what is printed.
  std::fprintf(stderr, "%s.%03dZ %.*s\n", stamp, ms, static_cast<int>(line.size()), line.data());
}

// Splits HOST:PORT and writes host and port only on success, so a refused text leaves the defaults
// alone. HOST is not checked here; Listen() rejects one that is not an IP address.
bool ParseListen(std::string_view text, std::string& host, uint16_t& port) {
  // The last colon separates the port, so "::1:8640" gives host "::1" and port 8640.
  size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size()) return false;
  unsigned long value = 0;
  for (char c : text.substr(colon + 1)) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned long>(c - '0');
    // Checking after each digit keeps value from overflowing however long the text is: "65536"
    // fails at its fifth digit.
    if (value > 65535) return false;
  }
  host = std::string(text.substr(0, colon));
  port = static_cast<uint16_t>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  roomd::RoomServerOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--listen" && i + 1 < argc) {
      if (!ParseListen(argv[++i], options.host, options.port)) {
        std::fprintf(stderr, "lanerush-roomd: --listen wants HOST:PORT, not \"%s\"\n", argv[i]);
        return 2;
      }
      continue;
    }
    std::fprintf(stderr, "lanerush-roomd: unknown argument \"%s\"\n\n%s", argv[i], kUsage);
    return 2;
  }
  options.log = LogLine;

  // The signals wait for this thread's sigwait; the server's thread inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  // This must come before Start() creates the thread: a thread that left these signals unblocked
  // could take one, and its default action would end the process without a clean stop.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  roomd::RoomServer server(options);
  try {
    // Start() binds before it returns, so a busy port throws here, and address() below already has
    // the real port when 0 was asked for.
    server.Start();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lanerush-roomd: %s\n", e.what());
    return 1;
  }
  std::printf("listening on %s\n", server.address().c_str());
  // Into a pipe or file stdout is fully buffered, so a parent waiting for this line would not see
  // it without the flush.
  std::fflush(stdout);

  int signal = 0;
  sigwait(&stopSignals, &signal);
  LogLine(std::string("stopping on ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT"));
  // Stop() only posts the shutdown to the server's loop; the destructor of server joins the thread
  // as main returns.
  server.Stop();
  return 0;
}
