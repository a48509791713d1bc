// The small types that the room client (RoomClient.h) and the room server share: arguments of
// remote calls, their targets, a room's description and the split of view ids.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine::rooms {

// Typed arguments of remote calls.
using Value = std::variant<int64_t, double, std::string, std::vector<uint8_t>>;
enum class Target : uint8_t { All, Others, Master };  // All includes the sender itself

struct RoomInfo {
  std::string name;
  int playerCount = 0;
  int maxPlayers = 0;
  bool open = true;  // false once the master closed it: no further joins
  bool operator==(const RoomInfo&) const = default;
};

// View ids below this are scene views, the same object on every client of a room (the race
// manager is 1): nobody creates them, anyone in the room may call on them, the master writes
// their state. A client makes the ids of its own views from its actor number (OwnedViewId), so
// that two clients never pick the same id and the server can tell the owner from the id alone.
inline constexpr int kFirstOwnedViewId = 1000;
inline constexpr int kViewsPerActor = 1000;
// Actor numbers stay below this so that every owned view id fits an int.
inline constexpr int kMaxActor = 2'000'000;

constexpr int OwnedViewId(int actor, int serial /* 0 .. kViewsPerActor - 1 */) {
  return actor * kViewsPerActor + serial;
}
constexpr int ViewOwner(int viewId) {  // 0 for scene views
  return viewId < kFirstOwnedViewId ? 0 : viewId / kViewsPerActor;
}

}  // namespace engine::rooms
