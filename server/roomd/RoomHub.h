// The room server's logic, without a transport: peers, the lobby of each version tag, rooms,
// networked views and the routing of calls and state. The WebSocket front (RoomServer.h) feeds it
// the bytes of each message; tests feed it directly through their own PeerLink.
//
// One thread: every method runs on the thread that owns the hub (the server's event loop); only
// counts() may be read from any thread.
//
// What a peer may do: after its Hello, create, join or leave a room of its own lobby (peers of
// other version tags never meet), and inside its room only: close it (master), create and destroy
// its own views, call on views of the room, write the state of its own views (scene views: the
// master). A request that the room's state refuses (full, closed, a name taken) is answered with
// Refused; a request that is out of place but can happen by timing (state for a view that was
// just destroyed, a close after the master changed) is ignored with a log line. A peer that
// breaks the protocol (bytes that do not decode, anything before Hello, a second Hello, a view id
// of another actor), floods (over its message or byte rate) or stops reading (its queue over
// the bound) is dropped: the hub forgets it at once, as if it had left, and tells the link. A
// peer silent for idleSeconds is dropped the same way (Tick looks once a second).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/rooms/RoomProtocol.h"

namespace roomd {

using PeerId = uint64_t;
using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

// The transport's side of one peer.
class PeerLink {
 public:
  virtual ~PeerLink() = default;
  // Queues one whole message; the bytes are shared by every peer that gets them.
  virtual void Send(const Bytes& message) = 0;
  // Bytes queued and not yet written to the socket.
  virtual size_t queuedBytes() const = 0;
  // The hub has forgotten this peer: send `reason` as the last message if possible, then close.
  virtual void Drop(const std::string& reason) = 0;
};

struct HubLimits {
  double messagesPerSecond = 120;  // steady rate per peer; bursts up to 2 seconds' worth
  double bytesPerSecond = 512 * 1024;
  size_t maxQueuedBytes = 4u << 20;  // a peer that lets more pile up is not reading
  size_t maxPeers = 20000;
  size_t maxViewsPerPeer = 16;
  size_t maxSceneStatesPerRoom = 16;
  // The newest state item of each view is kept for players who join later, up to this many
  // bytes over all rooms; beyond it items are still passed on, only not kept.
  size_t maxKeptStateBytes = 256u << 20;
  double roomListIntervalSeconds = 0.5;  // lobby peers get the changed list at most this often
  // A peer not heard from for this long is gone (a client pings every second or so).
  double idleSeconds = 15;
};

struct HubCounts {
  size_t peers = 0;  // connected, with or without Hello
  size_t rooms = 0;
  size_t views = 0;
  uint64_t dropped = 0;  // peers dropped for a fault of theirs since the start
};

class RoomHub {
 public:
  using Clock = std::function<double()>;  // seconds, steady
  using LogLine = std::function<void(std::string_view)>;

  explicit RoomHub(HubLimits limits = {}, LogLine log = {}, Clock clock = {});
  ~RoomHub();
  RoomHub(const RoomHub&) = delete;
  RoomHub& operator=(const RoomHub&) = delete;

  // A new connection; false (and nothing kept) when the server is full. `link` must stay valid
  // until Close(peer) or its Drop.
  bool Open(PeerId peer, PeerLink* link, std::string_view address);
  // One whole message from the peer. Unknown peers (already dropped) are ignored.
  void Receive(PeerId peer, std::span<const uint8_t> bytes);
  // The connection is gone (closed, reset, timed out): the peer leaves its room.
  void Close(PeerId peer, std::string_view why);
  // Sends changed room lists to lobby peers; call every few tens of milliseconds.
  void Tick();

  HubCounts counts() const;

 private:
  struct Peer;
  struct View;
  struct Room;
  struct Lobby;

  void Handle(Peer& p, engine::rooms::protocol::Message& m);
  void OnHello(Peer& p, engine::rooms::protocol::Hello& m);
  void OnCreate(Peer& p, engine::rooms::protocol::CreateRoom& m);
  void OnJoin(Peer& p, const std::string& name);
  void OnJoinRandom(Peer& p);
  void OnClose(Peer& p);
  void OnCreateView(Peer& p, engine::rooms::protocol::CreateView& m);
  void OnDestroyView(Peer& p, int viewId);
  void OnCall(Peer& p, engine::rooms::protocol::Call& m);
  void OnState(Peer& p, engine::rooms::protocol::State& m);

  void Enter(Peer& p, Room& room, bool created);
  void LeaveRoom(Peer& p, bool toLobby);
  void Forget(PeerId peer);
  void Fault(Peer& p, const std::string& why);
  bool Admit(Peer& p, size_t bytes);
  void Reap();
  void Keep(std::vector<uint8_t>& kept, std::vector<uint8_t>&& item);

  void SendTo(Peer& p, const engine::rooms::protocol::Message& m);
  void SendBytes(Peer& p, const Bytes& b);
  void SendRoomList(Peer& p, Lobby& lobby);
  void Broadcast(Room& room, const engine::rooms::protocol::Message& m, const Peer* except);
  void Refuse(Peer& p, engine::rooms::protocol::Refusal r, std::string reason);
  Bytes Pack(const engine::rooms::protocol::Message& m);
  std::string FreshRoomName(Lobby& lobby);
  int FreshActor();
  void Log(const std::string& line);
  void UpdateCounts();

  HubLimits limits_;
  LogLine log_;
  Clock clock_;
  std::unordered_map<PeerId, std::unique_ptr<Peer>> peers_;
  std::unordered_map<int, PeerId> actors_;
  std::map<std::string, std::unique_ptr<Lobby>, std::less<>> lobbies_;  // by version tag
  std::vector<PeerId> doomed_;  // dropped while their own message was being handled
  std::vector<PeerId> idle_;
  int nextActor_ = 1;
  uint64_t nextRoomSerial_ = 1;
  std::vector<uint8_t> scratch_;
  std::atomic<size_t> peerCount_{0}, roomCount_{0}, viewCount_{0};
  std::atomic<uint64_t> dropped_{0};
  size_t keptStateBytes_ = 0;
  double lastIdleCheck_ = 0;
};

}  // namespace roomd
