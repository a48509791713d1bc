// One score server: its database connections, rate limits, log and HTTP (or HTTPS) listener.
// main() runs one; tests run several in one process on free loopback ports.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "server/AvatarFolder.h"
#include "server/RateLimiter.h"
#include "server/RequestLog.h"
#include "server/ScoreRoutes.h"
#include "server/ServerOptions.h"
#include "server/StorePool.h"

namespace httplib {
class Server;
}

namespace scored {

class ScoreServer {
 public:
  using Now = std::function<std::chrono::system_clock::time_point()>;

  // Opens the log and the database and sets up the routes; throws std::runtime_error (a
  // StoreError for the database) when one of them cannot be used.
  explicit ScoreServer(const ServerConfig& config, Now now = std::chrono::system_clock::now);
  ~ScoreServer();
  ScoreServer(const ScoreServer&) = delete;
  ScoreServer& operator=(const ScoreServer&) = delete;

  // Takes the address; returns the port (the one picked for port 0). Throws when it is taken.
  int Bind();
  // Serves until Stop; the connections being served finish first.
  void Run();
  // From any thread, also before Run.
  void Stop();

  RequestLog& log() { return log_; }
  // The checks of posted replays, or null when they are off (ServerConfig::verifyQueue 0).
  ReplayVerifier* verifier() { return verifier_.get(); }
  bool tls() const { return tls_; }

 private:
  ServerConfig config_;
  RequestLog log_;
  StorePool pool_;
  BoardCache boards_;
  RateLimiter addressLimit_;
  RateLimiter deviceLimit_;
  AvatarFolder avatars_;
  std::unique_ptr<ReplayVerifier> verifier_;
  RouteContext context_;
  bool tls_ = false;
  std::unique_ptr<httplib::Server> http_;
};

}  // namespace scored
