// The WebSocket front of the room server: accepts connections, reads whole binary messages into
// the hub (RoomHub.h) and writes what the hub sends, all on one thread of its own event loop.
//
// Used by `lanerush-roomd` (main.cpp) and, in one process, by tests and benchmarks:
//   roomd::RoomServer server({.host = "127.0.0.1", .port = 0});  // 0: a free port
//   server.Start();                 // listens now, serves on a thread of its own
//   client.Connect(server.address(), "v1.0");   // "ws://127.0.0.1:<port>"
//   ...                             // server.counts() from any thread
// The destructor (or Stop) closes every connection and joins the thread. Run() instead serves on
// the calling thread until Stop() (from a signal handler's thread or any other).
//
// A connection must open a WebSocket on any path within handshakeSeconds and then send only
// binary messages of at most the protocol's kMaxMessageBytes; a text message, a larger one, or a
// peer silent beyond the hub's idleSeconds is closed and leaves its room as if it had left.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "roomd/RoomHub.h"

namespace roomd {

struct RoomServerOptions {
  std::string host = "127.0.0.1";
  uint16_t port = 8640;  // 0 picks a free port (see port())
  HubLimits limits;
  double handshakeSeconds = 10;  // silence afterwards: HubLimits::idleSeconds
  // One line per event, without a line feed; empty: no log.
  std::function<void(std::string_view)> log;
};

class RoomServer {
 public:
  explicit RoomServer(RoomServerOptions options);
  ~RoomServer();
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  // Binds and listens; throws std::runtime_error naming the address when it cannot.
  void Listen();
  // Listen() if needed, then serve on a thread of the server's own.
  void Start();
  // Serve on this thread until Stop(); Listen() if needed.
  void Run();
  // Closes the listener and every connection and ends Run (or the thread). Any thread; twice is
  // harmless.
  void Stop();

  uint16_t port() const;
  std::string address() const;  // "ws://host:port"
  HubCounts counts() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace roomd
