// The wire protocol between the room client (RoomClient.h) and `lanerush-roomd`, shared by both
// ends and by the browser build, which must write the same bytes.
//
// Transport: one WebSocket connection per client (any path; a browser sets binaryType to
// "arraybuffer"); every message is one binary WebSocket message of at most kMaxMessageBytes, and
// a text message ends the connection. A message is one kind byte followed by its fields, in the
// order the structs below declare them, with nothing after the last field:
//   u8, u16, u32, u64, i32, i64   little-endian integers
//   f64                           IEEE-754 binary64, little-endian
//   bool                          u8, 0 or 1 (anything else is malformed)
//   text                          u16 byte count, then that many bytes of UTF-8 (checked)
//   bytes                         u32 byte count, then the bytes
//   list of T                     u16 count, then the items
//   Value (a call argument)       u8 tag (0 int64, 1 f64, 2 text, 3 bytes), then the value
// Every count is checked against the bytes that remain and against the limit of its field
// before anything is allocated; a message that breaks any rule, carries an unknown kind or one
// that flows the other way does not decode, and the server drops the peer that sent it.
//
// A session: the client sends Hello (protocol number and the game's version tag) first; the
// server answers Welcome (the client's actor number) and the room list, or Error and closes.
// Then requests in any order; the server answers them in order. Pings measure the round trip
// through the server's own message loop; a client must also send one at least every few
// seconds, as the server drops a peer it has not heard from for 15 s (WebSocket control pings
// are answered but do not count). Error is always the server's last message before it closes
// the connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/rooms/RoomTypes.h"

namespace engine::rooms::protocol {

// Changes with any change of the bytes below; a server refuses a Hello with another number.
inline constexpr uint16_t kProtocolVersion = 1;

// ---- limits (per message, per field) ----
inline constexpr size_t kMaxMessageBytes = 256 * 1024;
inline constexpr size_t kMaxVersionTagBytes = 32;
inline constexpr size_t kMaxRoomNameBytes = 64;
inline constexpr size_t kMaxIdentifierBytes = 64;  // template and method names
inline constexpr size_t kMaxReasonBytes = 256;
inline constexpr size_t kMaxTextArgBytes = 4096;
inline constexpr size_t kMaxBytesArgBytes = 192 * 1024;  // an avatar picture fits
inline constexpr size_t kMaxArgs = 16;
inline constexpr size_t kMaxStateBytes = 64 * 1024;  // one live picture per item
inline constexpr int kMaxPlayersPerRoom = 16;
inline constexpr size_t kMaxListedRooms = 100;

// ---- client to server ----
struct Hello {
  uint16_t protocol = kProtocolVersion;
  std::string versionTag;  // 1 .. kMaxVersionTagBytes
  bool operator==(const Hello&) const = default;
};
struct CreateRoom {
  std::string name;        // empty: the server chooses one
  uint8_t maxPlayers = 2;  // 1 .. kMaxPlayersPerRoom
  bool operator==(const CreateRoom&) const = default;
};
struct JoinRoom {
  std::string name;  // 1 .. kMaxRoomNameBytes
  bool operator==(const JoinRoom&) const = default;
};
struct JoinRandom {
  bool operator==(const JoinRandom&) const = default;
};
struct LeaveRoom {
  bool operator==(const LeaveRoom&) const = default;
};
struct CloseRoom {
  bool operator==(const CloseRoom&) const = default;
};
struct CreateView {
  int32_t viewId = 0;  // OwnedViewId(own actor, serial)
  std::string templateName;
  bool operator==(const CreateView&) const = default;
};
struct DestroyView {
  int32_t viewId = 0;
  bool operator==(const DestroyView&) const = default;
};
struct Call {
  int32_t viewId = 0;
  Target target = Target::All;  // u8: 0 All, 1 Others, 2 Master
  std::string method;
  std::vector<Value> args;  // at most kMaxArgs
  bool operator==(const Call&) const = default;
};
struct State {
  int32_t viewId = 0;
  std::vector<uint8_t> item;  // at most kMaxStateBytes
  bool operator==(const State&) const = default;
};
struct Ping {
  uint64_t token = 0;  // echoed in Pong; the client's clock in microseconds
  bool operator==(const Ping&) const = default;
};

// ---- server to client ----
struct Welcome {
  int32_t actor = 0;
  bool operator==(const Welcome&) const = default;
};
struct RoomList {
  std::vector<RoomInfo> rooms;  // each: text name, u8 players, u8 limit, bool open
  bool operator==(const RoomList&) const = default;
};
struct RoomJoined {
  bool created = false;  // this client made the room
  std::string name;
  uint8_t maxPlayers = 0;
  bool open = true;
  int32_t master = 0;
  std::vector<int32_t> actors;  // join order, the joiner last
  bool operator==(const RoomJoined&) const = default;
};
struct RoomLeft {
  bool operator==(const RoomLeft&) const = default;
};
enum class Refusal : uint8_t {
  NoRandomRoom,  // JoinRandom found no open room with a free place
  NoSuchRoom,
  RoomFull,
  RoomClosed,
  NameTaken,   // CreateRoom with the name of an existing room
  NotInLobby,  // a create or join while in a room
};
inline constexpr uint8_t kLastRefusal = static_cast<uint8_t>(Refusal::NotInLobby);
struct Refused {
  Refusal refusal = Refusal::NoSuchRoom;
  std::string reason;  // for people and logs
  bool operator==(const Refused&) const = default;
};
struct OtherJoined {
  int32_t actor = 0;
  bool operator==(const OtherJoined&) const = default;
};
struct OtherLeft {
  int32_t actor = 0;
  bool operator==(const OtherLeft&) const = default;
};
struct MasterChanged {
  int32_t actor = 0;
  bool operator==(const MasterChanged&) const = default;
};
struct RoomClosed {
  bool operator==(const RoomClosed&) const = default;
};
struct ViewCreated {
  int32_t viewId = 0;
  int32_t owner = 0;
  std::string templateName;
  bool operator==(const ViewCreated&) const = default;
};
struct ViewDestroyed {
  int32_t viewId = 0;
  bool operator==(const ViewDestroyed&) const = default;
};
struct CallFrom {
  int32_t viewId = 0;
  int32_t sender = 0;
  std::string method;
  std::vector<Value> args;
  bool operator==(const CallFrom&) const = default;
};
struct StateFrom {
  int32_t viewId = 0;
  int32_t owner = 0;
  std::vector<uint8_t> item;
  bool operator==(const StateFrom&) const = default;
};
struct Pong {
  uint64_t token = 0;
  bool operator==(const Pong&) const = default;
};
struct Error {
  std::string reason;
  bool operator==(const Error&) const = default;
};

// The kind byte is the index in this list plus one: Hello = 1 ... Ping = 11, Welcome = 12 ...
// Error = 27. New kinds go at the end.
using Message =
    std::variant<Hello, CreateRoom, JoinRoom, JoinRandom, LeaveRoom, CloseRoom, CreateView,
                 DestroyView, Call, State, Ping, Welcome, RoomList, RoomJoined, RoomLeft, Refused,
                 OtherJoined, OtherLeft, MasterChanged, RoomClosed, ViewCreated, ViewDestroyed,
                 CallFrom, StateFrom, Pong, Error>;
inline constexpr size_t kFirstServerKind = 12;  // kind byte of Welcome

enum class Direction { FromClient, FromServer };

struct Decoded {
  std::optional<Message> message;
  std::string error;  // why it did not decode (for the log), empty when it did
};

// Strict: the whole buffer must be exactly one message of the given direction that keeps every
// limit above. Never throws, never reads outside `bytes`.
Decoded Decode(std::span<const uint8_t> bytes, Direction direction);

// Appends the message's bytes to `out` (so that a caller can reuse one buffer). A message that
// would break a limit (too long a name, too many arguments, too large an item) is the caller's
// fault: it is written anyway and the other end will refuse it, so check with Fits() first.
void EncodeInto(const Message& message, std::vector<uint8_t>& out);
std::vector<uint8_t> Encode(const Message& message);

// Whether a message keeps every field limit (what Decode would accept).
bool Fits(const Message& message);

// Bytes that are valid UTF-8 with no control characters (names, tags).
bool IsCleanName(std::string_view text, size_t maxBytes);

}  // namespace engine::rooms::protocol
