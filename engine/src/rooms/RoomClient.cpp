/*
 * Turns the game's room requests into protocol messages on a WebSocket, and the server's messages
 * into the state behind the getters and the callbacks in events_. Connect checks its arguments and
 * starts the connection; from then on progress depends on regular calls to Poll, which applies
 * arrived messages, reports the end of a connection, or sends the collected view states and a
 * ping. Requests are checked against local state first and refused with a warning. Entering or
 * leaving a room takes effect locally when the server's answer is applied, not when the request is
 * sent.
 */
#include "engine/rooms/RoomClient.h"

// Boost 1.74's Asio uses std::exchange without including <utility> in C++20 mode.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <map>
#include <set>

#include "engine/Log.h"
#include "engine/rooms/RoomProtocol.h"

namespace engine::rooms {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
namespace proto = protocol;

namespace {

// Converts fractional seconds to clock ticks, so a setting of 0.25 gives a quarter of a second
// rather than zero.
std::chrono::steady_clock::duration Seconds(double s) {
  return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(s));
}

// Steady clock, so differences between two readings hold even when the wall clock is changed. The
// value means nothing outside this process; the server just returns it in a Pong.
uint64_t NowMicros() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

// The port stays text because the resolver and the handshake's host string want it so.
// ParseAddress leaves only 1 to 65535 in it on success, which Start relies on when it calls
// std::stoi.
struct Address {
  std::string host, port, path;
};

// "ws://host[:port][/path]"; the port defaults to 80. IPv6 hosts in brackets.
bool ParseAddress(const std::string& text, Address& out, std::string& error) {
  const std::string scheme = "ws://";
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  if (text.rfind(scheme, 0) != 0) {
    error = text.rfind("wss://", 0) == 0 ? "wss:// is not supported by this build"
                                         : "the address must start with ws://";
    return false;
  }
  std::string rest = text.substr(scheme.size());
  size_t slash = rest.find('/');
  out.path = slash == std::string::npos ? "/" : rest.substr(slash);
  std::string hostPort = rest.substr(0, slash);
  // The brackets keep the colons of an IPv6 address apart from the one before the port:
  // "[::1]:9000" gives host "::1" and port "9000". Other text after the bracket leaves the port
  // empty, which the check below refuses.
  if (!hostPort.empty() && hostPort.front() == '[') {
    size_t close = hostPort.find(']');
    if (close == std::string::npos) return error = "unbalanced [ in the address", false;
    out.host = hostPort.substr(1, close - 1);
    std::string after = hostPort.substr(close + 1);
    out.port = after.empty() ? "80" : (after.front() == ':' ? after.substr(1) : "");
  } else {
    size_t colon = hostPort.rfind(':');
    out.host = hostPort.substr(0, colon);
    out.port = colon == std::string::npos ? "80" : hostPort.substr(colon + 1);
  }
  if (out.host.empty()) return error = "the address has no host", false;
  // The order matters: at most five characters, digits only, and only then std::stoi, which can
  // therefore neither throw nor overflow. "70000" passes the first two tests and fails the last.
  if (out.port.empty() || out.port.size() > 5 ||
      out.port.find_first_not_of("0123456789") != std::string::npos || std::stoi(out.port) == 0 ||
      std::stoi(out.port) > 65535)
    return error = "the address has no valid port", false;
  return true;
}

// Idle lasts until the first Connect, Connecting until the server's Welcome, and Ended begins when
// Poll reports the end. A connection that has just failed keeps its phase, with endPending set,
// until that report.
enum class Phase { Idle, Connecting, Welcomed, Ended };

}  // namespace

// The connection and everything known about the server's side. Asio's handlers run only inside
// Poll() (io_context::poll); they decode what arrives into `inbox`, and Poll() then applies the
// messages one by one and runs their callbacks, so that a callback may call any operation,
// Disconnect included, without pulling the socket from under a handler.
struct RoomClient::Impl {
  // One connection attempt; handlers of an abandoned one find `live` false and stop.
  struct Link {
    explicit Link(net::io_context& ioc) : resolver(ioc), ws(ioc) {}
    tcp::resolver resolver;
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buffer;
    // The front element is the one being written and has to stay put until the write completes; a
    // deque lets Send append without moving it.
    std::deque<std::vector<uint8_t>> outgoing;
    size_t outgoingBytes = 0;
    bool writing = false;
    bool open = false;  // the WebSocket handshake is done
    bool live = true;
  };

  // Declared before `link` so that it is destroyed after it: the link's socket and resolver are
  // built on this context.
  net::io_context ioc;
  std::shared_ptr<Link> link;
  Phase phase = Phase::Idle;
  std::string versionTag;
  Address address;

  std::deque<proto::Message> inbox;
  std::string endReason;  // set once the connection failed; `disconnected` follows
  // Set by Fail, or by a Connect with bad arguments, and cleared when Poll reports the end. While
  // it is set, connected() is false and no further message is applied.
  bool endPending = false;

  // 0 without a session; the decoder accepts only actors from 1 up, so 0 cannot be a real one.
  int actor = 0;
  bool inRoom = false;
  bool requestPending = false;  // a create or join awaits its answer
  RoomInfo room;
  std::vector<int> actors;
  int master = 0;
  std::vector<RoomInfo> list;
  // Views this client created in the current room. An id is entered by CreateView at once, without
  // waiting for the server.
  std::set<int> ownViews;
  // Holds the serial handed out last, and is kept across rooms and sessions.
  int nextViewSerial = 0;
  std::map<int, std::vector<uint8_t>> pendingState;  // newest item per view, sent at Poll's end

  // Round trip of the latest answered ping, -1 until one is answered.
  int pingMs = -1;
  // The token is also the time the ping was sent, so the Pong alone is enough to compute the round
  // trip.
  uint64_t pingToken = 0;  // outstanding ping, 0 when none
  uint64_t lastPingMicros = 0;

  // ---- transport ----

  void Fail(const std::shared_ptr<Link>& l, std::string why) {
    if (!l->live) return;
    // Must precede the close, since the aborted handlers later look at `live` to know that they
    // should stop. No callback runs from here; the end is only noted for Poll.
    l->live = false;
    beast::error_code ec;
    beast::get_lowest_layer(l->ws).socket().close(ec);
    // The first reason wins. Once an end is pending, or with no session to end, a later failure
    // closes its link and leaves endReason alone.
    if (!endPending && phase != Phase::Ended && phase != Phase::Idle) {
      endPending = true;
      endReason = std::move(why);
    }
  }

  void Start(std::shared_ptr<Link> l, const RoomClientSettings& settings) {
    beast::error_code ec;
    // Succeeds only for a literal address, which needs no lookup; for a host name `ec` is set and
    // the resolver takes over.
    auto ip = net::ip::make_address(address.host, ec);
    beast::get_lowest_layer(l->ws).expires_after(Seconds(settings.connectTimeoutSeconds));
    if (!ec) {
      tcp::endpoint endpoint(ip, static_cast<uint16_t>(std::stoi(address.port)));
      // The handler holds the link by shared_ptr, so the socket outlives an abandoned attempt
      // until its handler has run, and it carries its own copy of the settings.
      beast::get_lowest_layer(l->ws).async_connect(
          endpoint, [this, l, settings](beast::error_code e) { OnConnect(l, e, settings); });
      return;
    }
    // A host name: Asio resolves it on a helper thread of its own; the answer still arrives
    // inside Poll().
    l->resolver.async_resolve(
        address.host, address.port,
        [this, l, settings](beast::error_code e, tcp::resolver::results_type results) {
          // The client may have disconnected while the lookup ran; connecting now would revive a
          // closed link.
          if (!l->live) return;
          if (e) return Fail(l, "cannot find " + address.host + ": " + e.message());
          // Tries the resolved endpoints in turn until one accepts.
          beast::get_lowest_layer(l->ws).async_connect(
              results, [this, l, settings](beast::error_code e2, const tcp::endpoint&) {
                OnConnect(l, e2, settings);
              });
        });
  }

  void OnConnect(const std::shared_ptr<Link>& l, beast::error_code e,
                 const RoomClientSettings& settings) {
    if (!l->live) return;
    if (e) return Fail(l, "cannot reach the room server: " + e.message());
    // Sends small messages at once instead of letting TCP hold them back to merge them.
    beast::get_lowest_layer(l->ws).socket().set_option(tcp::no_delay(true));
    // From here the WebSocket's own timers take over from the connect deadline.
    beast::get_lowest_layer(l->ws).expires_never();
    websocket::stream_base::timeout t{};
    t.handshake_timeout = Seconds(settings.connectTimeoutSeconds);
    t.idle_timeout = Seconds(settings.idleTimeoutSeconds);
    // Lets a quiet but healthy connection outlive the idle timeout, because the answers to these
    // pings count as activity.
    t.keep_alive_pings = true;
    l->ws.set_option(t);
    // A longer message fails the read, so the buffer cannot grow beyond what Decode would accept
    // anyway.
    l->ws.read_message_max(proto::kMaxMessageBytes);
    l->ws.binary(true);
    std::string host = address.host + ":" + address.port;
    l->ws.async_handshake(host, address.path, [this, l](beast::error_code e2) {
      if (!l->live) return;
      if (e2) return Fail(l, "the room server refused the connection: " + e2.message());
      // Has to be set before the Hello, which Send would otherwise drop. The phase stays
      // Connecting until the server's Welcome is applied.
      l->open = true;
      Send(proto::Hello{proto::kProtocolVersion, versionTag});
      Read(l);
    });
  }

  void Read(const std::shared_ptr<Link>& l) {
    l->ws.async_read(l->buffer, [this, l](beast::error_code e, size_t) {
      if (!l->live) return;
      if (e) {
        return Fail(l, e == websocket::error::closed ? "the room server closed the connection"
                                                     : "lost the room server: " + e.message());
      }
      auto data = l->buffer.cdata();
      proto::Decoded d = proto::Decode(
          std::span<const uint8_t>(static_cast<const uint8_t*>(data.data()), data.size()),
          proto::Direction::FromServer);
      // Decode has copied texts and byte arrays into the message, so the buffer can be emptied;
      // async_read would append the next message to whatever is left.
      l->buffer.consume(l->buffer.size());
      // One unreadable message ends the connection: client and server no longer agree on the
      // protocol, so nothing after it could be relied on.
      if (!d.message)
        return Fail(l, "the room server sent what this client cannot read: " + d.error);
      inbox.push_back(std::move(*d.message));
      Read(l);
    });
  }

  void Send(const proto::Message& m) {
    // Messages sent before the handshake or after a failure are dropped without a word; callers
    // that care check the state first.
    if (!link || !link->live || !link->open) return;
    std::vector<uint8_t> bytes;
    proto::EncodeInto(m, bytes);
    // The count includes the message in flight, so the limit below, 8,388,608 bytes, covers
    // everything the socket has not yet finished taking.
    link->outgoingBytes += bytes.size();
    link->outgoing.push_back(std::move(bytes));
    // A server that takes nothing for this long is as good as gone.
    if (link->outgoingBytes > (8u << 20)) return Fail(link, "the room server does not keep up");
    // Beast permits one write at a time. If one is running, its handler goes on with the queue.
    if (!link->writing) WriteNext(link);
  }

  void WriteNext(const std::shared_ptr<Link>& l) {
    l->writing = true;
    // The buffer refers to the queue's front without copying it, so the element is popped only in
    // the handler, after its size has been subtracted.
    l->ws.async_write(net::buffer(l->outgoing.front()), [this, l](beast::error_code e, size_t) {
      l->writing = false;
      l->outgoingBytes -= l->outgoing.front().size();
      l->outgoing.pop_front();
      if (!l->live) return;
      if (e) return Fail(l, "lost the room server: " + e.message());
      if (!l->outgoing.empty()) WriteNext(l);
    });
  }

  // ---- state ----

  void ResetSession() {
    // Clears what belongs to one session, before a new connection and after an ended one. The
    // phase, the link and the pending end are the callers' business.
    inbox.clear();
    actor = 0;
    LeaveRoomState();
    list.clear();
    requestPending = false;
    pingMs = -1;
    pingToken = 0;
  }

  void LeaveRoomState() {
    // Forgets the room only; the actor number, the room list and the ping survive, since the
    // client returns to the lobby on the same connection.
    inRoom = false;
    room = {};
    actors.clear();
    master = 0;
    ownViews.clear();
    pendingState.clear();
  }
};

RoomClient::RoomClient(RoomClientSettings settings)
    : settings_(settings), impl_(std::make_unique<Impl>()) {}

RoomClient::~RoomClient() {
  // Closes the socket without a `disconnected` callback, as no Poll follows to report it.
  if (impl_->link) impl_->Fail(impl_->link, "room client destroyed");
}

// Gives the world's one client, adding it on first use.
RoomClient& RoomClient::Of(World& world) {
  if (RoomClient* client = world.GetModule<RoomClient>()) return *client;
  return world.AddModule<RoomClient>();
}

void RoomClient::Connect(std::string address, std::string versionTag) {
  Impl& s = *impl_;
  // Also refuses after a failure that Poll has not reported yet, because the phase changes only
  // there. From the `disconnected` callback on, connecting again works.
  if (s.phase == Phase::Connecting || s.phase == Phase::Welcomed) {
    Log::Warning("room client: Connect ignored, already connected or connecting");
    return;
  }
  s.ResetSession();
  s.endPending = false;
  s.phase = Phase::Connecting;
  s.versionTag = std::move(versionTag);
  std::string error;
  // The same rules the decoder applies to a Hello, so a bad tag is caught before any connection is
  // made.
  if (!protocol::IsCleanName(s.versionTag, protocol::kMaxVersionTagBytes) || s.versionTag.empty()) {
    error = "the version tag must be 1 to 32 bytes of text";
  } else if (ParseAddress(address, s.address, error)) {
    s.link = std::make_shared<Impl::Link>(s.ioc);
    s.Start(s.link, settings_);
    return;
  }
  // Bad arguments are reported like a lost connection, through `disconnected` in the next Poll, so
  // the caller has a single failure path to handle.
  s.endPending = true;
  s.endReason = "bad room server address " + address + ": " + error;
}

// Closes the socket now, but `disconnected` comes from Poll: the running one if this is called
// from a message callback, else the next. Does nothing when no connection is up or under way.
void RoomClient::Disconnect() {
  Impl& s = *impl_;
  if (s.phase != Phase::Connecting && s.phase != Phase::Welcomed) return;
  if (s.link) s.Fail(s.link, "disconnected by the game");
  s.inbox.clear();
}

bool RoomClient::connected() const {
  // Turns false as soon as a failure is noted, before the `disconnected` callback, so no request
  // is accepted in between.
  return impl_->phase == Phase::Welcomed && !impl_->endPending;
}
bool RoomClient::inLobby() const {
  return connected() && !impl_->inRoom;
}
bool RoomClient::inRoom() const {
  return connected() && impl_->inRoom;
}
bool RoomClient::isMaster() const {
  return inRoom() && impl_->master == impl_->actor;
}
const RoomInfo& RoomClient::room() const {
  // A reference to live state: applying messages in Poll changes it, so keep a copy to compare
  // across frames.
  return impl_->room;
}
const std::vector<RoomInfo>& RoomClient::roomList() const {
  return impl_->list;
}
int RoomClient::localActor() const {
  return impl_->actor;
}
int RoomClient::masterActor() const {
  return impl_->master;
}
std::vector<int> RoomClient::actors() const {
  // Returned by value, so a caller can loop over it while callbacks or Poll change the list.
  return impl_->actors;
}
int RoomClient::pingMs() const {
  return impl_->pingMs;
}

namespace {
// Returns the opposite of `ok`, so that callers read "if refused, return"; the warning is logged
// only on refusal.
bool Refuse(bool ok, const char* what) {
  if (!ok) Log::Warning(std::string("room client: ") + what);
  return !ok;
}
}  // namespace

void RoomClient::JoinRandom() {
  if (Refuse(inLobby() && !impl_->requestPending, "JoinRandom needs the lobby")) return;
  // Blocks further create and join requests until RoomJoined or Refused arrives, so there is at
  // most one request that an answer can belong to.
  impl_->requestPending = true;
  impl_->Send(protocol::JoinRandom{});
}

void RoomClient::CreateRoom(std::string name, int maxPlayers) {
  if (Refuse(inLobby() && !impl_->requestPending, "CreateRoom needs the lobby")) return;
  // An empty name passes here, and the decoder allows it for CreateRoom too, unlike for JoinRoom.
  // The range check also makes the cast to uint8_t below lossless.
  if (Refuse(maxPlayers >= 1 && maxPlayers <= protocol::kMaxPlayersPerRoom &&
                 protocol::IsCleanName(name, protocol::kMaxRoomNameBytes),
             "CreateRoom: a room name of at most 64 bytes and 1 to 16 players"))
    return;
  impl_->requestPending = true;
  impl_->Send(protocol::CreateRoom{std::move(name), static_cast<uint8_t>(maxPlayers)});
}

void RoomClient::JoinRoom(std::string name) {
  if (Refuse(inLobby() && !impl_->requestPending, "JoinRoom needs the lobby")) return;
  if (Refuse(!name.empty() && protocol::IsCleanName(name, protocol::kMaxRoomNameBytes),
             "JoinRoom: no such room name"))
    return;
  impl_->requestPending = true;
  impl_->Send(protocol::JoinRoom{std::move(name)});
}

void RoomClient::LeaveRoom() {
  if (Refuse(inRoom(), "LeaveRoom outside a room")) return;
  // The client still counts as in the room until RoomLeft is applied, and only then are its views
  // and pending states forgotten.
  impl_->Send(protocol::LeaveRoom{});
}

void RoomClient::CloseRoom() {
  if (Refuse(isMaster(), "CloseRoom needs the master")) return;
  // room().open turns false once the server's RoomClosed arrives.
  impl_->Send(protocol::CloseRoom{});
}

int RoomClient::CreateView(std::string templateName) {
  Impl& s = *impl_;
  if (Refuse(inRoom(), "CreateView outside a room")) return 0;
  if (Refuse(!templateName.empty() &&
                 protocol::IsCleanName(templateName, protocol::kMaxIdentifierBytes),
             "CreateView: a template name of 1 to 64 bytes"))
    return 0;
  // Besides limiting the player, this lets the search below end: it needs more serials than views
  // in use.
  if (Refuse(s.ownViews.size() < 16, "CreateView: at most 16 views per player")) return 0;
  int id = 0;
  do {
    // Steps through 1 to kViewsPerActor - 1 and wraps, leaving out 0. If kViewsPerActor were 100,
    // 5 would lead to 6 and 99 back to 1. Serials whose view still exists are skipped.
    s.nextViewSerial = s.nextViewSerial % (kViewsPerActor - 1) + 1;
    id = OwnedViewId(s.actor, s.nextViewSerial);
  } while (s.ownViews.count(id));
  // Recorded before the server answers, so the caller can use the returned id with WriteState or
  // DestroyView right away.
  s.ownViews.insert(id);
  s.Send(protocol::CreateView{id, std::move(templateName)});
  return id;
}

void RoomClient::DestroyView(int viewId) {
  // The condition itself removes the view: erase returns 1 only for an own view, and outside a
  // room it is not evaluated at all.
  if (Refuse(inRoom() && impl_->ownViews.erase(viewId) == 1, "DestroyView: not an own view"))
    return;
  // Otherwise Poll would send a state for the view after its destruction.
  impl_->pendingState.erase(viewId);
  impl_->Send(protocol::DestroyView{viewId});
}

void RoomClient::Call(int viewId, std::string method, Target target, std::vector<Value> args) {
  if (Refuse(inRoom(), "Call outside a room")) return;
  protocol::Call call{viewId, target, std::move(method), std::move(args)};
  // Fits encodes and decodes the call on trial, so names and arguments that the protocol's limits
  // exclude are refused here instead of costing the connection.
  if (Refuse(viewId >= 1 && protocol::Fits(call), "Call: a name or an argument over its limit"))
    return;
  impl_->Send(call);
}

void RoomClient::WriteState(int viewId, std::vector<uint8_t> item) {
  Impl& s = *impl_;
  if (Refuse(inRoom(), "WriteState outside a room")) return;
  // Ids below kFirstOwnedViewId are scene views, which the master writes; other views are written
  // only by the client that created them.
  bool mine = viewId < kFirstOwnedViewId ? isMaster() : s.ownViews.count(viewId) == 1;
  if (Refuse(mine, "WriteState: the view belongs to another player")) return;
  if (Refuse(item.size() <= protocol::kMaxStateBytes, "WriteState: item over 64 KB")) return;
  // Replaces an item not yet sent, so several writes between two Polls cost one message. A Call
  // goes into the send queue at once and therefore overtakes a state written before it.
  s.pendingState[viewId] = std::move(item);
}

void RoomClient::Poll() {
  Impl& s = *impl_;
  if (s.ioc.stopped()) s.ioc.restart();
  // Runs the handlers that are ready, without waiting. They fill the inbox or note a failure, but
  // run no game callbacks.
  s.ioc.poll();

  // Apply what arrived, one message at a time; a callback may end the connection.
  while (!s.inbox.empty() && !s.endPending) {
    // Taken out of the queue before its callbacks run, because Disconnect clears the inbox and
    // would otherwise destroy the message in use.
    protocol::Message m = std::move(s.inbox.front());
    s.inbox.pop_front();
    std::visit(
        [&](auto& msg) {
          using M = std::decay_t<decltype(msg)>;
          namespace p = protocol;
          if constexpr (std::is_same_v<M, p::Welcome>) {
            // State is updated before the callback, here and in the branches below, so that a
            // callback sees the new situation through the getters.
            s.actor = msg.actor;
            s.phase = Phase::Welcomed;
            if (events_.connected) events_.connected();
          } else if (s.phase != Phase::Welcomed) {
            // Before the welcome the server may only refuse with an Error, whose reason is passed
            // on; anything else breaks the protocol.
            if constexpr (std::is_same_v<M, p::Error>) {
              s.Fail(s.link, "the room server: " + msg.reason);
            } else {
              s.Fail(s.link, "the room server spoke before its welcome");
            }
          } else if constexpr (std::is_same_v<M, p::RoomList>) {
            s.list = std::move(msg.rooms);
            if (events_.roomListChanged) events_.roomListChanged();
          } else if constexpr (std::is_same_v<M, p::RoomJoined>) {
            s.requestPending = false;
            s.inRoom = true;
            // The player count comes from the actor list: actors 3 and 7 give 2. OtherJoined and
            // OtherLeft recompute it the same way.
            s.room = {msg.name, static_cast<int>(msg.actors.size()), msg.maxPlayers, msg.open};
            s.actors.assign(msg.actors.begin(), msg.actors.end());
            s.master = msg.master;
            if (msg.created && events_.roomCreated) events_.roomCreated();
            if (s.inRoom && events_.roomJoined) events_.roomJoined();
          } else if constexpr (std::is_same_v<M, p::RoomLeft>) {
            s.LeaveRoomState();
            if (events_.roomLeft) events_.roomLeft();
          } else if constexpr (std::is_same_v<M, p::Refused>) {
            s.requestPending = false;
            // The kind of refusal picks the callback: no random room, a taken name on creating,
            // and joinFailed for all the rest.
            if (msg.refusal == p::Refusal::NoRandomRoom) {
              if (events_.randomJoinFailed) events_.randomJoinFailed();
            } else if (msg.refusal == p::Refusal::NameTaken) {
              if (events_.createFailed) events_.createFailed(msg.reason);
            } else if (events_.joinFailed) {
              events_.joinFailed(msg.reason);
            }
          } else if constexpr (std::is_same_v<M, p::OtherJoined>) {
            s.actors.push_back(msg.actor);
            s.room.playerCount = static_cast<int>(s.actors.size());
            if (events_.otherPlayerJoined) events_.otherPlayerJoined(msg.actor);
          } else if constexpr (std::is_same_v<M, p::OtherLeft>) {
            std::erase(s.actors, msg.actor);
            s.room.playerCount = static_cast<int>(s.actors.size());
            if (events_.otherPlayerLeft) events_.otherPlayerLeft(msg.actor);
          } else if constexpr (std::is_same_v<M, p::MasterChanged>) {
            s.master = msg.actor;
            if (events_.masterChanged) events_.masterChanged(msg.actor);
          } else if constexpr (std::is_same_v<M, p::RoomClosed>) {
            s.room.open = false;
          } else if constexpr (std::is_same_v<M, p::ViewCreated>) {
            if (events_.viewCreated) events_.viewCreated(msg.viewId, msg.templateName, msg.owner);
          } else if constexpr (std::is_same_v<M, p::ViewDestroyed>) {
            s.ownViews.erase(msg.viewId);
            if (events_.viewDestroyed) events_.viewDestroyed(msg.viewId);
          } else if constexpr (std::is_same_v<M, p::CallFrom>) {
            if (events_.call) events_.call(msg.viewId, msg.method, msg.sender, msg.args);
          } else if constexpr (std::is_same_v<M, p::StateFrom>) {
            if (events_.state) events_.state(msg.viewId, msg.owner, msg.item);
          } else if constexpr (std::is_same_v<M, p::Pong>) {
            // Only the outstanding ping counts; a late answer to one already given up carries an
            // older token and is ignored.
            if (msg.token == s.pingToken) {
              // Adding 500 rounds to the nearest millisecond: 1,499 microseconds give 1 and 1,500
              // give 2.
              s.pingMs = static_cast<int>((NowMicros() - msg.token + 500) / 1000);
              s.pingToken = 0;
            }
          } else if constexpr (std::is_same_v<M, p::Error>) {
            s.Fail(s.link, "the room server: " + msg.reason);
          }
        },
        m);
  }

  // The session is fully cleared before `disconnected` runs, so the callback may call Connect. The
  // return then leaves that new attempt for the next Poll.
  if (s.endPending) {
    s.endPending = false;
    s.phase = Phase::Ended;
    // Moved to a local first, since a Connect in the callback may set endReason anew.
    std::string reason = std::move(s.endReason);
    s.link.reset();
    s.ResetSession();
    Log::Info("room client: disconnected: " + reason);
    if (events_.disconnected) events_.disconnected(reason);
    return;
  }

  if (s.phase == Phase::Welcomed) {
    // If a send fails midway, the link is dead and the remaining sends do nothing; the next Poll
    // reports the end.
    for (auto& [viewId, item] : s.pendingState) s.Send(protocol::State{viewId, std::move(item)});
    s.pendingState.clear();
    uint64_t now = NowMicros();
    // In microseconds, like NowMicros: an interval of 2 seconds is 2,000,000, and an unanswered
    // ping is then replaced after 10 seconds.
    double interval = settings_.pingIntervalSeconds * 1e6;
    // A ping that got no answer within five intervals is given up and sent afresh.
    if ((s.pingToken == 0 && now - s.lastPingMicros >= interval) ||
        (s.pingToken != 0 && now - s.pingToken >= 5 * interval)) {
      s.pingToken = now;
      s.lastPingMicros = now;
      s.Send(protocol::Ping{now});
    }
    // Let the writes just queued start now rather than a frame later.
    if (s.ioc.stopped()) s.ioc.restart();
    // Reads may complete here too; their messages stay in the inbox until the next Poll.
    s.ioc.poll();
  }
}

}  // namespace engine::rooms
