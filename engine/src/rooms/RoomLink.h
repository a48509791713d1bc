// One connection of the room client to the room server, as the client's logic sees it: binary
// messages out, whole binary messages in, and at most one failure, all moved on only inside
// Poll() (no thread of ours). The desktop's link runs on Boost.Beast (BeastRoomLink.cpp); the
// browser build has its own on the page's WebSocket (web/engine/rooms/BrowserRoomLink.cpp).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/rooms/RoomClient.h"

namespace engine::rooms {

struct RoomAddress {
  std::string host, port, path;
};

class RoomLink {
 public:
  // Starts connecting to the address; what happens shows in Poll().
  static std::unique_ptr<RoomLink> Open(const RoomAddress& address,
                                        const RoomClientSettings& settings);
  virtual ~RoomLink() = default;

  // Queues one message; only once opened (TakeOpened returned true), dropped after a failure.
  virtual void Send(std::vector<uint8_t> bytes) = 0;
  // Moves the connection on as far as it goes without waiting.
  virtual void Poll() = 0;
  // Abandons the connection: no message or failure is reported after this.
  virtual void Close() = 0;

  // True once, after the WebSocket handshake completed.
  bool TakeOpened() { return std::exchange(opened_, false); }
  // Messages that arrived, oldest first; the client takes them.
  std::deque<std::vector<uint8_t>>& received() { return received_; }
  // Why the connection ended, once it did (then nothing more arrives); empty while it lives.
  const std::string& failure() const { return failure_; }

 protected:
  void Opened() { opened_ = true; }
  void Received(std::vector<uint8_t> message) { received_.push_back(std::move(message)); }
  void Failed(std::string why) {
    if (failure_.empty()) failure_ = why.empty() ? "the room server is gone" : std::move(why);
  }

 private:
  bool opened_ = false;
  std::deque<std::vector<uint8_t>> received_;
  std::string failure_;
};

}  // namespace engine::rooms
