#include "server/ScoreServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace scored {
namespace {

// The library listens with a backlog of 5: a burst of new connections (a hundred players
// opening the leaderboard at once) has its SYNs dropped and retried one and three seconds
// later. Listening again on the bound socket raises the queue to the system's limit.
template <typename Base>
class Listener : public Base {
 public:
  using Base::Base;
  bool RaiseBacklog() { return ::listen(this->svr_sock_, SOMAXCONN) == 0; }
};

}  // namespace

ScoreServer::ScoreServer(const ServerConfig& config, Now now)
    : config_(config),
      log_(config.logFile),
      pool_(StorePool::OpenerFor(config.db), config.dbConnections),
      boards_(std::chrono::milliseconds(config.boardCacheMs)),
      addressLimit_(config.addressRate, config.addressRate * 5),
      deviceLimit_(config.devicePostsPerMinute / 60, config.devicePostsPerMinute),
      avatars_(config.avatarFolder) {
  context_.pool = &pool_;
  context_.boards = &boards_;
  context_.addressLimit = &addressLimit_;
  context_.deviceLimit = &deviceLimit_;
  context_.avatars = &avatars_;
  context_.log = &log_;
  context_.now = std::move(now);
  context_.trustedProxies = config.trustedProxies;
  if (config.verifyQueue > 0) {
    std::error_code ec;
    const std::filesystem::path scratch = std::filesystem::temp_directory_path(ec) /
                                          ("lanerush-scored-check-" + std::to_string(::getpid()) +
                                           "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    verifier_ = std::make_unique<ReplayVerifier>(
        config.verifyQueue, scratch,
        [this](const ReplayVerifier::Job& job, const ReplayCheck& check) {
          pool_.Take()->RecordCheck(check);
          if (check.verified) {
            boards_.Posted(job.record);
            log_.Write("replay of " + job.record.idUser + ": score " + std::to_string(check.score) +
                       " verified");
          } else {
            log_.Write(
                "replay of " + job.record.idUser + ": score " + std::to_string(check.score) +
                " not verified, kept apart: " + RequestLog::Printable(check.reason, 300, true));
          }
        });
    context_.verifier = verifier_.get();
  }

  if (!config.certFile.empty()) {
    auto secure = std::make_unique<Listener<httplib::SSLServer>>(config.certFile.c_str(),
                                                                 config.keyFile.c_str());
    if (!secure->is_valid())
      throw std::runtime_error("cannot use the certificate " + config.certFile + " with the key " +
                               config.keyFile);
    http_ = std::move(secure);
    tls_ = true;
  } else {
    http_ = std::make_unique<Listener<httplib::Server>>();
  }
  size_t threads = config.threads;
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // Small answers go out at once instead of waiting for the next packet to fill.
  http_->set_tcp_nodelay(true);
  // The library's default adds SO_REUSEPORT, with which a second server (a stale one, another
  // game's) would share the port unnoticed; a taken port must fail the start instead.
  http_->set_socket_options([](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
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
  verifier_.reset();  // its last check writes through the pool and the log
  log_.Flush();
}

int ScoreServer::Bind() {
  int port = config_.port == 0
                 ? http_->bind_to_any_port(config_.host)
                 : (http_->bind_to_port(config_.host, config_.port) ? config_.port : -1);
  if (port <= 0)
    throw std::runtime_error("cannot listen on " + config_.host + ":" +
                             std::to_string(config_.port));
  // Both listeners derive from Listener<httplib::Server> in their own way; ask the one made.
  bool raised = tls_ ? static_cast<Listener<httplib::SSLServer>&>(*http_).RaiseBacklog()
                     : static_cast<Listener<httplib::Server>&>(*http_).RaiseBacklog();
  if (!raised) log_.Write("could not raise the listen backlog; bursts of connections may wait");
  return port;
}

void ScoreServer::Run() {
  http_->listen_after_bind();
}

void ScoreServer::Stop() {
  http_->stop();
}

}  // namespace scored
