/*
 * Relays messages between peers that share a room and keeps enough state to bring later joiners up
 * to date. Receive charges a message to the peer's rate budget, decodes it and lets Handle pick
 * the handler, which changes the room and broadcasts the result. Peers, rooms and lobbies point at
 * each other with raw pointers, so a peer is destroyed only through Forget, which unlinks it
 * first. A peer whose queue overflows during a send is only marked, and Reap removes it once no
 * broadcast is running. Tick drops silent peers and sends out changed room lists.
 */
#include "roomd/RoomHub.h"

#include <algorithm>
#include <chrono>

namespace roomd {

namespace proto = engine::rooms::protocol;
using engine::rooms::RoomInfo;
using engine::rooms::Target;

namespace {

// Names come from players: keep log lines one line each and printable.
std::string Quoted(std::string_view text) {
  // A newline becomes \x0a and a quote \x22, so a name cannot end the quoted text early. Bytes
  // from 0x80 up pass unchanged, which keeps UTF-8 names readable.
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct RoomHub::View {
  int id = 0;
  int owner = 0;  // 0: a scene view
  std::string templateName;
  std::vector<uint8_t> lastState;  // replayed to later joiners
  bool hasState = false;
};

struct RoomHub::Room {
  std::string name;
  Lobby* lobby = nullptr;
  uint64_t serial = 0;
  int maxPlayers = 2;
  bool open = true;
  std::vector<Peer*> players;  // join order; the master is players[masterIndex]
  // Null only until the first peer enters. After that it is one of players, because LeaveRoom
  // hands it on before the old master is gone.
  Peer* master = nullptr;
  // Holds only views owned by current players: LeaveRoom removes those of the peer that leaves.
  std::map<int, View> views;  // by id: creation order within an actor, ids grow
  // The newest state of each scene view and the master who wrote it, for later joiners.
  std::map<int, std::pair<int, std::vector<uint8_t>>> sceneStates;
};

struct RoomHub::Lobby {
  std::string versionTag;
  std::map<std::string, std::unique_ptr<Room>, std::less<>> rooms;
  std::vector<Peer*> members;  // in the lobby, not in a room
  bool listChanged = false;
  // Far in the past, so the first change is sent at the next Tick.
  double lastListSent = -1e9;
};

struct RoomHub::Peer {
  PeerId id = 0;
  PeerLink* link = nullptr;
  std::string address;
  int actor = 0;  // 0 until Hello
  Lobby* lobby = nullptr;
  Room* room = nullptr;
  // Views this peer owns in its present room, checked against maxViewsPerPeer.
  size_t views = 0;
  // Token buckets of messages and bytes.
  double messageTokens = 0, byteTokens = 0, lastRefill = 0;  // also when last heard
  // Set once the peer is to be removed. SendBytes skips it from then on, and no second path starts
  // removing it.
  bool dropped = false;
};

RoomHub::RoomHub(HubLimits limits, LogLine log, Clock clock)
    : limits_(limits), log_(std::move(log)), clock_(clock ? std::move(clock) : SteadySeconds) {}

RoomHub::~RoomHub() = default;

HubCounts RoomHub::counts() const {
  return {peerCount_.load(), roomCount_.load(), viewCount_.load(), dropped_.load()};
}

// Counts afresh from the maps instead of adjusting totals, so it must run after each change to
// peers, rooms or views. counts() then reads the stored numbers without walking the maps.
void RoomHub::UpdateCounts() {
  size_t rooms = 0, views = 0;
  for (auto& [tag, lobby] : lobbies_) {
    rooms += lobby->rooms.size();
    for (auto& [name, room] : lobby->rooms) views += room->views.size();
  }
  peerCount_ = peers_.size();
  roomCount_ = rooms;
  viewCount_ = views;
}

void RoomHub::Log(const std::string& line) {
  if (log_) log_(line);
}

bool RoomHub::Open(PeerId id, PeerLink* link, std::string_view address) {
  if (peers_.size() >= limits_.maxPeers) {
    Log("refused " + std::string(address) + ": server full");
    return false;
  }
  auto peer = std::make_unique<Peer>();
  peer->id = id;
  peer->link = link;
  peer->address = address;
  peer->lastRefill = clock_();
  // Both buckets start full, at two seconds' worth, so a burst right after connecting is allowed.
  peer->messageTokens = limits_.messagesPerSecond * 2;
  peer->byteTokens = limits_.bytesPerSecond * 2;
  peers_[id] = std::move(peer);
  peerCount_ = peers_.size();
  Log("peer " + std::to_string(id) + " connected from " + std::string(address));
  return true;
}

void RoomHub::Close(PeerId id, std::string_view why) {
  auto it = peers_.find(id);
  // An id already forgotten is ignored, so a Close that follows a drop does nothing.
  if (it == peers_.end()) return;
  Log("peer " + std::to_string(id) + " gone: " + std::string(why));
  Forget(id);
  Reap();
}

// Unlinks the peer from its room, lobby and actor number, then destroys it. References to the peer
// are dead afterwards, so callers that still need the link copy it first.
void RoomHub::Forget(PeerId id) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  Peer& p = *it->second;
  if (p.room) LeaveRoom(p, false);
  if (p.lobby) std::erase(p.lobby->members, &p);
  if (p.actor) actors_.erase(p.actor);
  peers_.erase(it);
  UpdateCounts();
}

// Ends the connection for a breach of the protocol or the rate limits. The peer is destroyed here,
// so a handler must return at once after calling this.
void RoomHub::Fault(Peer& p, const std::string& why) {
  if (p.dropped) return;
  p.dropped = true;
  ++dropped_;
  Log("peer " + std::to_string(p.id) + " dropped: " + why);
  PeerLink* link = p.link;
  Forget(p.id);
  link->Drop(why);
}

// Refills both buckets for the time passed, caps them at two seconds' worth, then charges this
// message. At 10 messages per second a full bucket holds 20: 20 messages at one instant bring it
// to 0 and pass, the 21st makes it -1 and fails.
bool RoomHub::Admit(Peer& p, size_t bytes) {
  double now = clock_();
  // Never negative, so a clock that steps back takes no tokens away.
  double dt = std::max(0.0, now - p.lastRefill);
  p.lastRefill = now;
  p.messageTokens =
      std::min(limits_.messagesPerSecond * 2, p.messageTokens + dt * limits_.messagesPerSecond);
  p.byteTokens = std::min(limits_.bytesPerSecond * 2, p.byteTokens + dt * limits_.bytesPerSecond);
  p.messageTokens -= 1;
  p.byteTokens -= static_cast<double>(bytes);
  return p.messageTokens >= 0 && p.byteTokens >= 0;
}

void RoomHub::Receive(PeerId id, std::span<const uint8_t> bytes) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  Peer& p = *it->second;
  if (!Admit(p, bytes.size())) return Fault(p, "flooding");
  proto::Decoded d = proto::Decode(bytes, proto::Direction::FromClient);
  if (!d.message) return Fault(p, "malformed message: " + d.error);
  Handle(p, *d.message);
  // The handler may have destroyed p. Reap works from ids and looks each one up again.
  Reap();
}

void RoomHub::Handle(Peer& p, proto::Message& m) {
  if (auto* hello = std::get_if<proto::Hello>(&m)) return OnHello(p, *hello);
  // The other handlers rely on p.lobby, which OnHello sets together with the actor number.
  if (!p.actor) return Fault(p, "a request before hello");
  std::visit(
      [&](auto& msg) {
        using M = std::decay_t<decltype(msg)>;
        if constexpr (std::is_same_v<M, proto::CreateRoom>)
          OnCreate(p, msg);
        else if constexpr (std::is_same_v<M, proto::JoinRoom>)
          OnJoin(p, msg.name);
        else if constexpr (std::is_same_v<M, proto::JoinRandom>)
          OnJoinRandom(p);
        else if constexpr (std::is_same_v<M, proto::LeaveRoom>) {
          // Leaving when in no room is ignored, not a fault.
          if (p.room) LeaveRoom(p, true);
        } else if constexpr (std::is_same_v<M, proto::CloseRoom>)
          OnClose(p);
        else if constexpr (std::is_same_v<M, proto::CreateView>)
          OnCreateView(p, msg);
        else if constexpr (std::is_same_v<M, proto::DestroyView>)
          OnDestroyView(p, msg.viewId);
        else if constexpr (std::is_same_v<M, proto::Call>)
          OnCall(p, msg);
        else if constexpr (std::is_same_v<M, proto::State>)
          OnState(p, msg);
        else if constexpr (std::is_same_v<M, proto::Ping>)
          SendTo(p, proto::Pong{msg.token});
      },
      m);
}

// ---- sending ----

Bytes RoomHub::Pack(const proto::Message& m) {
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  proto::EncodeInto(m, *bytes);
  return bytes;
}

// Queues the message unless the peer is on its way out. With a bound of 1000 bytes and 900 queued,
// 100 more still fit and 101 doom the peer.
void RoomHub::SendBytes(Peer& p, const Bytes& b) {
  if (p.dropped) return;
  if (p.link->queuedBytes() + b->size() > limits_.maxQueuedBytes) {
    // Dropping here would change the room under a broadcast that is still running; the peer is
    // marked and forgotten once the message in hand is done.
    p.dropped = true;
    doomed_.push_back(p.id);
    return;
  }
  p.link->Send(b);
}

void RoomHub::SendTo(Peer& p, const proto::Message& m) {
  SendBytes(p, Pack(m));
}

// Encodes once and shares the same buffer among all receivers. Sending never alters room.players,
// which keeps this loop valid.
void RoomHub::Broadcast(Room& room, const proto::Message& m, const Peer* except) {
  Bytes b = Pack(m);
  for (Peer* q : room.players)
    if (q != except) SendBytes(*q, b);
}

// Answers a request that cannot be met; unlike Fault, it leaves the peer connected and where it
// was.
void RoomHub::Refuse(Peer& p, proto::Refusal r, std::string reason) {
  Log("peer " + std::to_string(p.id) + " refused: " + reason);
  SendTo(p, proto::Refused{r, std::move(reason)});
}

void RoomHub::SendRoomList(Peer& p, Lobby& lobby) {
  std::vector<Room*> rooms;
  for (auto& [name, room] : lobby.rooms) rooms.push_back(room.get());
  // Oldest first: the rooms that have waited longest for a second player come first.
  std::sort(rooms.begin(), rooms.end(), [](Room* a, Room* b) { return a->serial < b->serial; });
  proto::RoomList list;
  // Full and closed rooms are listed too, with their player count and open flag.
  for (Room* r : rooms) {
    if (list.rooms.size() == proto::kMaxListedRooms) break;
    list.rooms.push_back({r->name, static_cast<int>(r->players.size()), r->maxPlayers, r->open});
  }
  SendTo(p, list);
}

void RoomHub::Tick() {
  double now = clock_();
  if (now - lastIdleCheck_ >= 1) {
    lastIdleCheck_ = now;
    // Only collects ids, since Forget erases from peers_ and would break this loop. Admit updates
    // lastRefill on each message, so a ping is enough to stay connected.
    for (auto& [id, peer] : peers_)
      if (!peer->dropped && now - peer->lastRefill > limits_.idleSeconds) {
        peer->dropped = true;
        idle_.push_back(id);
      }
    // All silent peers are marked by now, so the departure of one sends nothing to the others.
    for (PeerId id : idle_) {
      auto it = peers_.find(id);
      if (it == peers_.end()) continue;
      Log("peer " + std::to_string(id) + " dropped: silent for " +
          std::to_string(static_cast<int>(limits_.idleSeconds)) + " s");
      PeerLink* link = it->second->link;
      Forget(id);
      link->Drop("silent too long");
    }
    idle_.clear();
  }
  for (auto& [tag, lobby] : lobbies_) {
    // Changes within the interval are merged. With an interval of 2 s and a list sent at 10 s,
    // changes at 10.5 s and 11 s go out together at the first Tick from 12 s on; listChanged stays
    // set until then.
    if (!lobby->listChanged || now - lobby->lastListSent < limits_.roomListIntervalSeconds)
      continue;
    lobby->listChanged = false;
    lobby->lastListSent = now;
    for (Peer* p : lobby->members) SendRoomList(*p, *lobby);
  }
  Reap();
}

void RoomHub::Reap() {
  // Forgetting a peer can doom another (a leave that overfills a queue), so take turns.
  while (!doomed_.empty()) {
    PeerId id = doomed_.back();
    doomed_.pop_back();
    auto it = peers_.find(id);
    // The peer may have been closed since it was marked.
    if (it == peers_.end()) continue;
    ++dropped_;
    Log("peer " + std::to_string(id) + " dropped: not reading (queue over its bound)");
    PeerLink* link = it->second->link;
    Forget(id);
    link->Drop("not reading");
  }
}

// ---- lobby and rooms ----

int RoomHub::FreshActor() {
  // Hands out numbers in turn and wraps from kMaxActor - 1 to 1, skipping those in use; 0 stays
  // reserved for a peer without Hello. Cycling delays the reuse of a number that was just given
  // up. At least one number must be free, or the loop does not end.
  for (;;) {
    int a = nextActor_;
    nextActor_ = nextActor_ + 1 >= engine::rooms::kMaxActor ? 1 : nextActor_ + 1;
    if (!actors_.count(a)) return a;
  }
}

// A player may have chosen such a name already. If the serial is 7 and "Room7" exists, this
// returns "Room8" and leaves the serial at 8; OnCreate then gives the room serial 8 and moves on
// to 9.
std::string RoomHub::FreshRoomName(Lobby& lobby) {
  for (;;) {
    std::string name = "Room" + std::to_string(nextRoomSerial_);
    if (!lobby.rooms.count(name)) return name;
    ++nextRoomSerial_;
  }
}

void RoomHub::OnHello(Peer& p, proto::Hello& m) {
  if (p.actor) return Fault(p, "hello twice");
  if (m.protocol != proto::kProtocolVersion)
    return Fault(p, "protocol " + std::to_string(m.protocol) + " is not spoken here (" +
                        std::to_string(proto::kProtocolVersion) + " is)");
  p.actor = FreshActor();
  actors_[p.actor] = p.id;
  // Peers meet only within the lobby of their version tag, so room names need to be unique only
  // there. The lobby sits behind a unique_ptr, so pointers to it survive growth of the map.
  auto& lobby = lobbies_[m.versionTag];
  if (!lobby) {
    lobby = std::make_unique<Lobby>();
    lobby->versionTag = m.versionTag;
  }
  p.lobby = lobby.get();
  lobby->members.push_back(&p);
  Log("peer " + std::to_string(p.id) + " is actor " + std::to_string(p.actor) + " in lobby " +
      Quoted(m.versionTag));
  SendTo(p, proto::Welcome{p.actor});
  SendRoomList(p, *lobby);
}

void RoomHub::OnCreate(Peer& p, proto::CreateRoom& m) {
  if (p.room) return Refuse(p, proto::Refusal::NotInLobby, "already in a room");
  Lobby& lobby = *p.lobby;
  std::string name = m.name.empty() ? FreshRoomName(lobby) : m.name;
  if (lobby.rooms.count(name))
    return Refuse(p, proto::Refusal::NameTaken, "a room named " + Quoted(name) + " exists");
  auto room = std::make_unique<Room>();
  room->name = name;
  room->lobby = &lobby;
  room->serial = nextRoomSerial_++;
  room->maxPlayers = m.maxPlayers;
  // Taken before the move: room is null afterwards, while the Room itself stays at the same
  // address.
  Room& r = *room;
  lobby.rooms[name] = std::move(room);
  Log("actor " + std::to_string(p.actor) + " created room " + Quoted(name) + " for " +
      std::to_string(m.maxPlayers));
  Enter(p, r, true);
}

void RoomHub::OnJoin(Peer& p, const std::string& name) {
  if (p.room) return Refuse(p, proto::Refusal::NotInLobby, "already in a room");
  auto it = p.lobby->rooms.find(name);
  if (it == p.lobby->rooms.end())
    return Refuse(p, proto::Refusal::NoSuchRoom, "no room named " + Quoted(name));
  Room& r = *it->second;
  if (!r.open) return Refuse(p, proto::Refusal::RoomClosed, "room " + Quoted(name) + " is closed");
  if (static_cast<int>(r.players.size()) >= r.maxPlayers)
    return Refuse(p, proto::Refusal::RoomFull, "room " + Quoted(name) + " is full");
  Enter(p, r, false);
}

void RoomHub::OnJoinRandom(Peer& p) {
  if (p.room) return Refuse(p, proto::Refusal::NotInLobby, "already in a room");
  Room* best = nullptr;
  // The map is ordered by name, where "Room10" comes before "Room9", so the oldest room is found
  // by its serial.
  for (auto& [name, room] : p.lobby->rooms) {
    if (!room->open || static_cast<int>(room->players.size()) >= room->maxPlayers) continue;
    if (!best || room->serial < best->serial) best = room.get();
  }
  if (!best) return Refuse(p, proto::Refusal::NoRandomRoom, "no open room");
  Enter(p, *best, false);
}

// Moves a peer from the lobby into a room that has a free place, which the callers have checked.
// The newcomer gets RoomJoined first, then the kept states and views, so it knows the room before
// anything in it.
void RoomHub::Enter(Peer& p, Room& r, bool created) {
  std::erase(p.lobby->members, &p);
  // Sent before p is added: the others learn of the newcomer, which instead gets the full list of
  // actors, itself included, in RoomJoined.
  Broadcast(r, proto::OtherJoined{p.actor}, nullptr);
  r.players.push_back(&p);
  if (!r.master) r.master = &p;
  p.room = &r;
  r.lobby->listChanged = true;
  if (!created)
    Log("actor " + std::to_string(p.actor) + " joined room " + Quoted(r.name) + " (" +
        std::to_string(r.players.size()) + "/" + std::to_string(r.maxPlayers) + ")");
  proto::RoomJoined joined{created, r.name,          static_cast<uint8_t>(r.maxPlayers),
                           r.open,  r.master->actor, {}};
  for (Peer* q : r.players) joined.actors.push_back(q->actor);
  SendTo(p, joined);
  for (auto& [id, state] : r.sceneStates)
    SendTo(p, proto::StateFrom{id, state.first, state.second});
  // The view comes before its state, so that the receiver has something to apply the state to.
  for (auto& [id, view] : r.views) {
    SendTo(p, proto::ViewCreated{id, view.owner, view.templateName});
    if (view.hasState) SendTo(p, proto::StateFrom{id, view.owner, view.lastState});
  }
  UpdateCounts();
}

void RoomHub::LeaveRoom(Peer& p, bool toLobby) {
  Room& r = *p.room;
  // Removed first, so none of the broadcasts below reach the one who leaves.
  std::erase(r.players, &p);
  p.room = nullptr;
  p.views = 0;
  for (auto it = r.views.begin(); it != r.views.end();) {
    if (it->second.owner == p.actor) {
      // keptStateBytes_ covers the whole hub, so each kept state must be subtracted before it is
      // erased.
      keptStateBytes_ -= it->second.lastState.size();
      Broadcast(r, proto::ViewDestroyed{it->first}, nullptr);
      it = r.views.erase(it);
    } else {
      ++it;
    }
  }
  Log("actor " + std::to_string(p.actor) + " left room " + Quoted(r.name));
  Lobby& lobby = *r.lobby;
  lobby.listChanged = true;
  if (r.players.empty()) {
    // A copy, because the room's own name is destroyed with it while the erase is still using the
    // key.
    std::string name = r.name;
    for (auto& [id, state] : r.sceneStates) keptStateBytes_ -= state.second.size();
    Log("room " + Quoted(name) + " closed: empty");
    lobby.rooms.erase(name);  // r is gone from here on
  } else {
    Broadcast(r, proto::OtherLeft{p.actor}, nullptr);
    if (r.master == &p) {
      // Players stand in join order, so the longest present takes over. OtherLeft has gone out
      // already: clients hear of the departure before the new master.
      r.master = r.players.front();
      Log("room " + Quoted(r.name) + ": actor " + std::to_string(r.master->actor) + " is master");
      Broadcast(r, proto::MasterChanged{r.master->actor}, nullptr);
    }
  }
  // Forget passes false, as a peer about to be destroyed must not be put back among the members.
  if (toLobby) {
    SendTo(p, proto::RoomLeft{});
    lobby.members.push_back(&p);
    SendRoomList(p, lobby);
  }
  UpdateCounts();
}

void RoomHub::OnClose(Peer& p) {
  if (!p.room || p.room->master != &p) {
    Log("actor " + std::to_string(p.actor) + ": close ignored (not the master of a room)");
    return;
  }
  // Closing is final, since nothing sets open again. Those inside stay and play on; only joins are
  // refused.
  Room& r = *p.room;
  if (!r.open) return;
  r.open = false;
  r.lobby->listChanged = true;
  Log("room " + Quoted(r.name) + " closed to joins");
  Broadcast(r, proto::RoomClosed{}, nullptr);
}

// ---- views, calls, state ----

void RoomHub::Keep(std::vector<uint8_t>& kept, std::vector<uint8_t>&& item) {
  keptStateBytes_ -= kept.size();
  if (keptStateBytes_ + item.size() <= limits_.maxKeptStateBytes)
    kept = std::move(item);
  else
    kept.clear();
  keptStateBytes_ += kept.size();
}

void RoomHub::OnCreateView(Peer& p, proto::CreateView& m) {
  if (!p.room) return;  // left the room while the request was on its way
  // The owner is encoded in the id, so actors cannot collide when they pick ids on their own.
  if (engine::rooms::ViewOwner(m.viewId) != p.actor)
    return Fault(p, "view id " + std::to_string(m.viewId) + " belongs to another actor");
  Room& r = *p.room;
  if (r.views.count(m.viewId)) return Fault(p, "view " + std::to_string(m.viewId) + " exists");
  if (p.views >= limits_.maxViewsPerPeer) return Fault(p, "too many views");
  ++p.views;
  View& v = r.views[m.viewId];
  v.id = m.viewId;
  v.owner = p.actor;
  v.templateName = m.templateName;
  Log("actor " + std::to_string(p.actor) + " created view " + std::to_string(m.viewId) + " " +
      Quoted(m.templateName));
  // The creator gets this too, as confirmation of its request.
  Broadcast(r, proto::ViewCreated{v.id, v.owner, v.templateName}, nullptr);
  UpdateCounts();
}

void RoomHub::OnDestroyView(Peer& p, int viewId) {
  if (!p.room) return;
  auto it = p.room->views.find(viewId);
  // Ignored without a fault when the view is gone or belongs to another actor.
  if (it == p.room->views.end() || it->second.owner != p.actor) return;
  keptStateBytes_ -= it->second.lastState.size();
  p.room->views.erase(it);
  --p.views;
  Broadcast(*p.room, proto::ViewDestroyed{viewId}, nullptr);
  UpdateCounts();
}

void RoomHub::OnCall(Peer& p, proto::Call& m) {
  if (!p.room) return;
  Room& r = *p.room;
  // Ids below kFirstOwnedViewId are scene views, which exist without being created. A call to an
  // owned view that has been destroyed is dropped quietly, as the two messages may have crossed.
  // Any player in the room may call any view, not just its owner.
  if (m.viewId >= engine::rooms::kFirstOwnedViewId && !r.views.count(m.viewId)) return;
  proto::Message out{proto::CallFrom{m.viewId, p.actor, std::move(m.method), std::move(m.args)}};
  switch (m.target) {
    case Target::All:
      return Broadcast(r, out, nullptr);
    case Target::Others:
      return Broadcast(r, out, &p);
    case Target::Master:
      // The master may be the sender itself, which then gets its own call back.
      return SendTo(*r.master, out);
  }
}

// Passes a state on to the other players and keeps it for later joiners. Only the master may write
// scene views, and only the owner its own views; other writes are ignored, since the master may
// have changed while the message was on its way.
void RoomHub::OnState(Peer& p, proto::State& m) {
  if (!p.room) return;
  Room& r = *p.room;
  std::vector<uint8_t>* kept = nullptr;
  if (m.viewId < engine::rooms::kFirstOwnedViewId) {
    if (r.master != &p) return;  // scene views: the master writes
    auto it = r.sceneStates.find(m.viewId);
    if (it == r.sceneStates.end()) {
      // The bound stops new ids only; scene views already kept go on being updated.
      if (r.sceneStates.size() >= limits_.maxSceneStatesPerRoom) return;
      it = r.sceneStates.emplace(m.viewId, std::pair<int, std::vector<uint8_t>>()).first;
    }
    // The writer is stored with the state, so a later joiner is told who wrote it even after the
    // master has changed.
    it->second.first = p.actor;
    kept = &it->second.second;
  } else {
    auto it = r.views.find(m.viewId);
    if (it == r.views.end() || it->second.owner != p.actor) return;
    it->second.hasState = true;
    kept = &it->second.lastState;
  }
  // Built as a message at once: converting a StateFrom would copy the item.
  proto::Message out{proto::StateFrom{m.viewId, p.actor, std::move(m.item)}};
  Broadcast(r, out, &p);
  // Only after the broadcast has encoded the item, because Keep moves it away. The pointer still
  // holds, as sending changes neither map.
  Keep(*kept, std::move(std::get<proto::StateFrom>(out).item));
}

}  // namespace roomd
