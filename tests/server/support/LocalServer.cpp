#include "LocalServer.h"

namespace scored_test {

scored::ServerConfig TestConfig(const std::string& db, const std::string& logFile) {
  scored::ServerConfig config;
  config.db = db;
  config.host = "127.0.0.1";
  config.port = 0;
  config.logFile = logFile;
  config.threads = 8;
  config.dbConnections = 2;
  config.addressRate = 0;
  config.devicePostsPerMinute = 0;
  return config;
}

LocalServer::LocalServer(const scored::ServerConfig& config, scored::ScoreServer::Now now)
    : server_(std::make_unique<scored::ScoreServer>(config, std::move(now))) {
  // Bound before the thread starts: connections made from here on wait in the backlog.
  port_ = server_->Bind();
  thread_ = std::thread([this] { server_->Run(); });
}

LocalServer::~LocalServer() {
  server_->Stop();
  thread_.join();
}

}  // namespace scored_test
