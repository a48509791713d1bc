#include "server/ScoreServer.h"

#include <httplib.h>

#include <stdexcept>

namespace scored {

ScoreServer::ScoreServer(const ServerConfig& config, Now now)
    : config_(config),
      log_(config.logFile),
      pool_(StorePool::OpenerFor(config.db), config.dbConnections),
      addressLimit_(config.addressRate, config.addressRate * 5),
      deviceLimit_(config.devicePostsPerMinute / 60, config.devicePostsPerMinute),
      avatars_(config.avatarFolder) {
  context_.pool = &pool_;
  context_.addressLimit = &addressLimit_;
  context_.deviceLimit = &deviceLimit_;
  context_.avatars = &avatars_;
  context_.log = &log_;
  context_.now = std::move(now);
  context_.trustedProxies = config.trustedProxies;

  if (!config.certFile.empty()) {
    auto secure =
        std::make_unique<httplib::SSLServer>(config.certFile.c_str(), config.keyFile.c_str());
    if (!secure->is_valid())
      throw std::runtime_error("cannot use the certificate " + config.certFile + " with the key " +
                               config.keyFile);
    http_ = std::move(secure);
    tls_ = true;
  } else {
    http_ = std::make_unique<httplib::Server>();
  }
  size_t threads = config.threads;
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // Small answers go out at once instead of waiting for the next packet to fill.
  http_->set_tcp_nodelay(true);
  http_->set_payload_max_length(FormFields::maxBodyBytes);
  // A slow or idle client holds a thread: bound how long, and how many requests ride one
  // connection. A stop waits at most the idle time for kept connections.
  http_->set_read_timeout(5, 0);
  http_->set_write_timeout(5, 0);
  http_->set_keep_alive_timeout(2);
  http_->set_keep_alive_max_count(1000);
  http_->set_default_headers({{"X-Content-Type-Options", "nosniff"}});
  InstallScoreRoutes(*http_, context_);
}

ScoreServer::~ScoreServer() {
  Stop();
  log_.Flush();
}

int ScoreServer::Bind() {
  int port = config_.port == 0
                 ? http_->bind_to_any_port(config_.host)
                 : (http_->bind_to_port(config_.host, config_.port) ? config_.port : -1);
  if (port <= 0)
    throw std::runtime_error("cannot listen on " + config_.host + ":" +
                             std::to_string(config_.port));
  return port;
}

void ScoreServer::Run() {
  http_->listen_after_bind();
}

void ScoreServer::Stop() {
  http_->stop();
}

}  // namespace scored
