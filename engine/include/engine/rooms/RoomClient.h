// The room client: the game's side of `lanerush-roomd`, the realtime room server of races.
//
// A world module like the web client (RoomClient::Of(world) finds it or adds it). It speaks the
// binary protocol of engine/rooms/RoomProtocol.h over a WebSocket, without a thread of ours:
// the sockets move on only inside Poll(), which the world calls at the end of every frame
// (EndFrame) and which tests without a stepping world call themselves. Every callback of
// events() runs inside Poll(), on the main thread, never inside the call that caused it.
//
// Typical use:
//   auto& rooms = engine::rooms::RoomClient::Of(world);
//   rooms.events().connected = [&] { rooms.JoinRandom(); };
//   rooms.events().randomJoinFailed = [&] { rooms.CreateRoom("", 2); };
//   rooms.Connect(GameSettings::Get("roomServer"), "v1.0");
//
// The server: `lanerush-roomd` (built as <build>/server/roomd/lanerush-roomd; see server/README.md)
// listens on 127.0.0.1:8640 unless given `--listen HOST:PORT` (port 0 picks a free one and prints
// "listening on ws://HOST:PORT" on standard output); SIGTERM stops it. Tests run the same server
// in their own process through tests/support/TestRoomServer.h.
//
// Only clients that connected with equal version tags see each other's rooms. Operations that
// make no sense in the current state (JoinRandom outside the lobby or while another create or
// join awaits its answer, WriteState on a view the client does not own, anything while
// disconnected) are ignored with a warning in the log; a
// server that is absent, refuses us or drops us ends in `disconnected(reason)`, once.
//
// Actors are numbers the server gives each connection (localActor() after `connected`); the
// master is the first player of a room until it leaves, then the next in join order. View ids
// are made by the creating client from its actor number, unique in the room; ids below
// kFirstOwnedViewId belong to the scene (the same object on every client, e.g. the race manager
// on id 1): anyone in the room may call on them without creating them, and only the master may
// write their state.
//
// Two additions to the first draft of this interface: `createFailed` (a room of that name
// exists already), and roomList() lists closed rooms too (open == false), so that the lobby can
// say that a race has started in one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/rooms/RoomTypes.h"

namespace engine::rooms {

// Callbacks; every one runs on the main thread inside Poll(). Unset ones are skipped.
struct RoomEvents {
  std::function<void()> connected;         // joined the default lobby; localActor() is known
  std::function<void()> roomCreated;       // this client created the room (it is master)
  std::function<void()> roomJoined;        // this client is in a room (after create too)
  std::function<void()> roomLeft;          // after LeaveRoom (back in the lobby)
  std::function<void()> randomJoinFailed;  // no open room to join at random
  std::function<void(std::string reason)> joinFailed;    // by name: no such room, full, closed
  std::function<void(std::string reason)> createFailed;  // a room of that name exists
  std::function<void(int actor)> otherPlayerJoined;
  std::function<void(int actor)> otherPlayerLeft;
  std::function<void(int newMaster)> masterChanged;
  std::function<void(std::string reason)> disconnected;
  std::function<void()> roomListChanged;
  // A networked copy of `templateName` made by `ownerActor` (also on the owner's own client,
  // and replayed to a player who joins later).
  std::function<void(int viewId, const std::string& templateName, int ownerActor)> viewCreated;
  std::function<void(int viewId)> viewDestroyed;  // also when the owner left the room
  // A remote call on a networked object, with the sending actor.
  std::function<void(int viewId, const std::string& method, int senderActor,
                     const std::vector<Value>& args)>
      call;
  // A state-stream item written by the view's owner (never delivered back to the owner).
  std::function<void(int viewId, int ownerActor, const std::vector<uint8_t>& item)> state;
};

struct RoomClientSettings {
  double connectTimeoutSeconds = 5;  // TCP connect and WebSocket handshake together
  // A server silent this long (it answers the WebSocket's own pings) counts as gone.
  double idleTimeoutSeconds = 10;
  double pingIntervalSeconds = 1;  // how often pingMs() is measured
};

class RoomClient : public WorldModule {  // one per world, like engine::web::WebClient
 public:
  explicit RoomClient(RoomClientSettings settings = {});
  ~RoomClient() override;
  RoomClient(const RoomClient&) = delete;
  RoomClient& operator=(const RoomClient&) = delete;

  static RoomClient& Of(World& world);
  RoomEvents& events() { return events_; }

  // address "ws://127.0.0.1:8640" (a setting, never a constant in game code); only clients with
  // equal version tags meet. A second Connect while connecting or connected is ignored.
  void Connect(std::string address, std::string versionTag);
  // Closes the connection now; `disconnected` follows from the next Poll() with the reason
  // "disconnected by the game".
  void Disconnect();
  bool connected() const;  // welcomed by the server (in the lobby or in a room)
  bool inLobby() const;
  bool inRoom() const;
  bool isMaster() const;
  const RoomInfo& room() const;                   // the current room (valid while inRoom())
  const std::vector<RoomInfo>& roomList() const;  // rooms of the lobby, at most 100
  int localActor() const;                         // 0 before `connected`
  int masterActor() const;                        // 0 outside a room
  std::vector<int> actors() const;                // players of the room, join order
  int pingMs() const;                             // last measured round-trip time, -1 when unknown

  void JoinRandom();
  void CreateRoom(std::string name /* empty: the server chooses one */, int maxPlayers);
  void JoinRoom(std::string name);
  void LeaveRoom();
  void CloseRoom();  // master only: no further joins

  // Networked copy on every client of the room (the creator's own `viewCreated` included);
  // returns its view id, 0 when not in a room.
  int CreateView(std::string templateName);
  void DestroyView(int viewId);  // owner only
  void Call(int viewId, std::string method, Target target, std::vector<Value> args);
  void WriteState(int viewId, std::vector<uint8_t> item);  // owner only; newest item wins

  void Poll();  // non-blocking; also from EndFrame
  void EndFrame(World&) override { Poll(); }

  struct Impl;

 private:
  RoomClientSettings settings_;
  RoomEvents events_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::rooms
