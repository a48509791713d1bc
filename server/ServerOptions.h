// The command line of lanerush-scored.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace scored {

struct ServerConfig {
  std::string db = "scores.sqlite";
  std::string host = "127.0.0.1";
  int port = 8630;
  std::string avatarFolder;
  std::string certFile;
  std::string keyFile;
  std::string logFile;  // empty: stderr
  // httplib serves one connection per thread, so the pool bounds the open connections served
  // at once; the rest wait in the listen queue.
  size_t threads = 128;
  size_t dbConnections = 8;
  // How long a board fetched here may be served again without a post of this server dropping
  // it: the delay after which posts made through other servers on the same database show.
  int boardCacheMs = 1000;
  // Requests per second from one client address, in bursts of up to 5 seconds' worth (a
  // leaderboard visit asks for two boards and up to 60 avatars at once). 0: no limit.
  double addressRate = 20;
  // Posts per minute from one device, in bursts of as many. 0: no limit.
  double devicePostsPerMinute = 10;
  std::vector<std::string> trustedProxies;
  // Posts whose replays wait to be checked at most (ReplayVerifier.h); 0: replays are not
  // checked and their scores are stored unverified. The command line's default is 64.
  size_t verifyQueue = 0;
};

struct CommandLine {
  ServerConfig config;
  std::string loadOffers;  // the offers file to load, instead of serving
  bool help = false;
};

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& error);
const char* HelpText();

}  // namespace scored
