// A score server inside the test process, on a free loopback port, serving on a thread of its
// own until the object goes.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "server/ScoreServer.h"

namespace scored_test {

// Settings for a test: loopback, a port picked by the system, few threads, limits off.
scored::ServerConfig TestConfig(const std::string& db, const std::string& logFile);

class LocalServer {
 public:
  explicit LocalServer(const scored::ServerConfig& config,
                       scored::ScoreServer::Now now = std::chrono::system_clock::now);
  ~LocalServer();
  LocalServer(const LocalServer&) = delete;
  LocalServer& operator=(const LocalServer&) = delete;

  int port() const { return port_; }
  scored::ScoreServer& server() { return *server_; }

 private:
  std::unique_ptr<scored::ScoreServer> server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace scored_test
