// The room server's rules under any sequence of messages from four peers: the input is cut into
// messages (peer, length, bytes; peer 255 ends a connection, 254 moves the clock), fed to the
// hub, and afterwards nothing may be left behind once every peer is gone.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "roomd/RoomHub.h"

namespace {

struct Link : roomd::PeerLink {
  void Send(const roomd::Bytes& b) override {
    namespace proto = engine::rooms::protocol;
    // Everything the hub sends must be readable by a client.
    if (!proto::Decode(*b, proto::Direction::FromServer).message) std::abort();
  }
  size_t queuedBytes() const override { return 0; }
  void Drop(const std::string&) override { open = false; }
  bool open = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  double now = 0;
  roomd::HubLimits limits;
  limits.maxPeers = 4;
  roomd::RoomHub hub(limits, {}, [&] { return now; });
  Link links[4];
  size_t pos = 0;
  while (pos + 2 <= size) {
    uint8_t who = data[pos];
    size_t len = data[pos + 1];
    pos += 2;
    if (who == 254) {
      now += len * 0.1;
      hub.Tick();
      continue;
    }
    if (who == 255) {
      hub.Close(len % 4, "gone");
      links[len % 4].open = false;
      hub.Tick();
      continue;
    }
    Link& link = links[who % 4];
    if (!link.open) link.open = hub.Open(who % 4, &link, "fuzz");
    len = std::min(len, size - pos);
    hub.Receive(who % 4, std::span<const uint8_t>(data + pos, len));
    pos += len;
  }
  for (int i = 0; i < 4; ++i) hub.Close(i, "end");
  auto counts = hub.counts();
  if (counts.peers != 0 || counts.rooms != 0 || counts.views != 0) std::abort();
  return 0;
}
