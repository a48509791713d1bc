// The real room server (lanerush-roomd's RoomServer) inside a test process, on a free loopback
// port and a thread of its own, so that room clients of one or more worlds meet through it over
// real WebSockets:
//
//   rooms::TestRoomServer server;                       // listening once constructed
//   auto& a = engine::rooms::RoomClient::Of(worldA);
//   a.Connect(server.address(), "v1.0");                // "ws://127.0.0.1:<port>"
//   ASSERT_TRUE(rooms::PollUntil([&] { a.Poll(); }, [&] { return a.connected(); }));
//   ...
//   server.Stop();                                      // the server goes away: clients see
//                                                       // `disconnected` on their next polls
//
// Game tests that step worlds can pass `[&] { StepFrames(1); }` as the poll. The server's log
// lines are kept (Logged); counts() gives its peers, rooms and views at any moment.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "roomd/RoomServer.h"

namespace rooms {

class TestRoomServer {
 public:
  explicit TestRoomServer(roomd::HubLimits limits = {}) {
    roomd::RoomServerOptions options;
    options.host = "127.0.0.1";
    options.port = 0;
    options.limits = limits;
    options.log = [this](std::string_view line) {
      std::lock_guard lock(mutex_);
      log_.emplace_back(line);
    };
    server_ = std::make_unique<roomd::RoomServer>(std::move(options));
    server_->Start();
    address_ = server_->address();
  }

  const std::string& address() const { return address_; }
  roomd::HubCounts counts() const { return server_ ? server_->counts() : roomd::HubCounts{}; }
  // Stops the server and waits for its thread; every connection is cut.
  void Stop() { server_.reset(); }

  bool Logged(const std::string& text) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : log_)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> log_;
  std::unique_ptr<roomd::RoomServer> server_;
  std::string address_;
};

// Calls `poll` until `done` holds, at most `maxSeconds` of wall time (loopback answers come in
// milliseconds; the bound only keeps a broken test from hanging). Returns done().
inline bool PollUntil(const std::function<void()>& poll, const std::function<bool()>& done,
                      double maxSeconds = 5) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace rooms
