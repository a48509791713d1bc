#include "engine/rooms/RoomClient.h"

#include "engine/Log.h"

namespace engine::rooms {

// A first stand-in that links: it never reaches a server and reports that from Poll().
struct RoomClient::Impl {
  RoomInfo room;
  std::vector<RoomInfo> list;
  bool pendingDisconnect = false;
};

RoomClient::RoomClient(RoomClientSettings settings)
    : settings_(settings), impl_(std::make_unique<Impl>()) {}

RoomClient::~RoomClient() = default;

RoomClient& RoomClient::Of(World& world) {
  if (RoomClient* client = world.GetModule<RoomClient>()) return *client;
  return world.AddModule<RoomClient>();
}

void RoomClient::Connect(std::string, std::string) {
  impl_->pendingDisconnect = true;
}
void RoomClient::Disconnect() {}
bool RoomClient::connected() const {
  return false;
}
bool RoomClient::inLobby() const {
  return false;
}
bool RoomClient::inRoom() const {
  return false;
}
bool RoomClient::isMaster() const {
  return false;
}
const RoomInfo& RoomClient::room() const {
  return impl_->room;
}
const std::vector<RoomInfo>& RoomClient::roomList() const {
  return impl_->list;
}
int RoomClient::localActor() const {
  return 0;
}
int RoomClient::masterActor() const {
  return 0;
}
std::vector<int> RoomClient::actors() const {
  return {};
}
int RoomClient::pingMs() const {
  return -1;
}
void RoomClient::JoinRandom() {}
void RoomClient::CreateRoom(std::string, int) {}
void RoomClient::JoinRoom(std::string) {}
void RoomClient::LeaveRoom() {}
void RoomClient::CloseRoom() {}
int RoomClient::CreateView(std::string) {
  return 0;
}
void RoomClient::DestroyView(int) {}
void RoomClient::Call(int, std::string, Target, std::vector<Value>) {}
void RoomClient::WriteState(int, std::vector<uint8_t>) {}

void RoomClient::Poll() {
  if (!impl_->pendingDisconnect) return;
  impl_->pendingDisconnect = false;
  if (events_.disconnected) events_.disconnected("room client not available yet");
}

}  // namespace engine::rooms
