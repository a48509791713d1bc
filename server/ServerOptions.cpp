#include "server/ServerOptions.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

namespace scored {
namespace {

template <typename Number>
bool ReadNumber(std::string_view text, Number min, Number max, Number& out) {
  Number value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max)
    return false;
  out = value;
  return true;
}

bool ReadListen(std::string_view text, ServerConfig& config) {
  size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  std::string_view host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  if (host.empty()) return false;
  int port = 0;
  if (!ReadNumber(text.substr(colon + 1), 0, 65535, port)) return false;
  config.host = std::string(host);
  config.port = port;
  return true;
}

}  // namespace

const char* HelpText() {
  return R"(lanerush-scored: the Lanerush score server (scores, leaderboards, offers of the day,
avatar pictures) over HTTP.

usage: lanerush-scored [options]
       lanerush-scored --db DB --load-offers FILE

  --db DB               an SQLite file (default scores.sqlite, made when missing), or a
                        PostgreSQL address postgresql://user[:password]@host[:port]/database;
                        several servers may share one PostgreSQL database
  --listen HOST:PORT    address to serve on (default 127.0.0.1:8630; 0 picks a free port)
  --avatars DIR         serve the pictures of DIR as /avatars/<name>.png|.jpg|.jpeg
  --cert FILE --key FILE
                        serve HTTPS with this PEM certificate (chain) and private key
  --log FILE            append the log there (default: stderr)
  --threads N           connections served at once (default 128)
  --db-connections N    database connections of this process (default 8)
  --board-cache-ms N    keep boards in memory up to N ms (default 1000; 0: off); posts made
                        through this server refresh them at once, those of other servers
                        sharing the database show within N ms
  --address-rate N      requests per second from one client address, bursts of 5 s worth
                        (default 20; 0 turns the limit off)
  --device-rate N       score posts per minute from one device (default 10; 0: off)
  --trusted-proxy ADDR  a proxy in front of the server (repeatable): for its requests the
                        client address is the last entry of X-Forwarded-For
  --verify-queue N      posted replays waiting to be played again at most (default 64); 0
                        stores the scores of replays unchecked, as unverified
  --load-offers FILE    replace the offers of the day with those of a JSON file, then exit
  --help                this text

The server stops cleanly on SIGTERM or SIGINT.
)";
}

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& error) {
  ServerConfig& c = line.config;
  c.verifyQueue = 64;
  for (int i = 1; i < argc; ++i) {
    std::string_view option = argv[i];
    if (option == "--help" || option == "-h") {
      line.help = true;
      continue;
    }
    static constexpr std::string_view withValue[] = {"--db",
                                                     "--listen",
                                                     "--avatars",
                                                     "--cert",
                                                     "--key",
                                                     "--log",
                                                     "--threads",
                                                     "--db-connections",
                                                     "--board-cache-ms",
                                                     "--address-rate",
                                                     "--device-rate",
                                                     "--trusted-proxy",
                                                     "--verify-queue",
                                                     "--load-offers"};
    if (std::find(std::begin(withValue), std::end(withValue), option) == std::end(withValue)) {
      error = "unknown option " + std::string(option);
      return false;
    }
    if (i + 1 >= argc) {
      error = "missing value of " + std::string(option);
      return false;
    }
    std::string_view value = argv[++i];
    auto bad = [&] {
      error = "bad value of " + std::string(option) + ": " + std::string(value);
      return false;
    };
    if (option == "--db") {
      if (value.empty()) return bad();
      c.db = value;
    } else if (option == "--listen") {
      if (!ReadListen(value, c)) return bad();
    } else if (option == "--avatars") {
      c.avatarFolder = value;
    } else if (option == "--cert") {
      c.certFile = value;
    } else if (option == "--key") {
      c.keyFile = value;
    } else if (option == "--log") {
      c.logFile = value;
    } else if (option == "--threads") {
      if (!ReadNumber<size_t>(value, 1, 4096, c.threads)) return bad();
    } else if (option == "--db-connections") {
      if (!ReadNumber<size_t>(value, 1, 256, c.dbConnections)) return bad();
    } else if (option == "--board-cache-ms") {
      if (!ReadNumber(value, 0, 3600000, c.boardCacheMs)) return bad();
    } else if (option == "--address-rate") {
      if (!ReadNumber<double>(value, 0, 1e6, c.addressRate)) return bad();
    } else if (option == "--device-rate") {
      if (!ReadNumber<double>(value, 0, 1e6, c.devicePostsPerMinute)) return bad();
    } else if (option == "--verify-queue") {
      if (!ReadNumber<size_t>(value, 0, 4096, c.verifyQueue)) return bad();
    } else if (option == "--trusted-proxy") {
      c.trustedProxies.emplace_back(value);
    } else if (option == "--load-offers") {
      line.loadOffers = value;
    }
  }
  if (c.certFile.empty() != c.keyFile.empty()) {
    error = "--cert and --key go together";
    return false;
  }
  return true;
}

}  // namespace scored
