// The race's room manager: the one networked object of the main scene (scene view 1 on every
// client), through which the two players of a room exchange their names, avatars and the start
// handshake, and which makes the networked copies of the live-picture senders. It handles the
// room server's callbacks: rooms created, joined and left, a rival leaving, the connection lost.
//
// The handshake runs in strict alternation: the master closes the room and makes its sender
// ("SendSyncServer"), the other player attaches to it and makes its own ("SendSyncClient"),
// the master attaches to that and starts both runs ("SendStartGame"). A call that steers the
// room counts only when it comes from the room's master, and the calls meant for the master
// only when this client is the master; the rest are ignored. Modules::networkManager points at
// its object.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/rooms/RoomClient.h"
#include "engine/ui/Image.h"
#include "floor/Modules.h"

class MessageFindOpponent;
class SendViewEnemyNew;

class NetworkMagnager : public engine::Script<NetworkMagnager> {
 public:
  // The manager of the current scene, or null.
  static NetworkMagnager* Main();

  ObjectRef messageFindBox;
  ObjectRef networkBox;  // the lobby box, told when a named room cannot be made
  ObjectRef roomBox;     // the lobby's room panel, shown while in a room made or joined there
  // Their names are the templates of the two live-picture senders.
  ObjectRef tranSyncServer, tranSyncClient;
  engine::Ref<engine::ui::Image> imageShowLive;
  engine::Ref<engine::Camera> cameraRender;
  ObjectRef syncWrite, syncRead;
  std::shared_ptr<engine::Texture> receiveImage;
  int viewId = 1;  // the manager's scene view

  void Awake() override;
  void OnDestroy() override;

  // Connects with the game's version tag unless connected or connecting.
  void Connect();
  void StartGame();
  void SyncAvatar();
  void KickPlayer();
  void CancelRoom();
  void DisconectNetwork();
  void ResetRoom();

  // Texts joined with `separator` between them (none after the last).
  static std::string ImportDataArray(const std::vector<std::string>& items,
                                     const std::string& separator);
  // A text split at every one of the `separators` characters.
  static std::vector<std::string> ExportDataArray(const std::string& text,
                                                  const std::string& separators);

  // ---- remote calls, as received ----
  void AskJoinRoom(const std::string& namePlayer);
  void SendJoinRoom(const std::string& names);
  void SendKickPlayer(const std::string& namePlayer);
  void SendSyncServer();
  void SendSyncClient();
  void SendStartGame();
  void SendSyncAvatar(const std::vector<uint8_t>& jpeg);
  void SendNullAvatar();

  // ---- the room server's callbacks ----
  void OnCreatedRoom();
  void OnJoinedRoom();
  void OnLeftRoom();
  void OnPlayerLeft(int actor);
  void OnDisconnected(const std::string& reason);
  void OnCall(int view, const std::string& method, int sender,
              const std::vector<engine::rooms::Value>& args);
  void OnViewCreated(int view, const std::string& templateName, int owner);
  void OnViewDestroyed(int view);
  void OnState(int view, const std::vector<uint8_t>& item);

  void OnRandomJoinFailed();
  void OnCreateFailed();

  // The sender copy of a view, or null.
  SendViewEnemyNew* Sender(int view) const;

 private:
  engine::rooms::RoomClient& Rooms();
  MessageFindOpponent* FindBox() const;
  // A writer for this client's own new view of `templ`, or null outside a room.
  engine::GameObject* CreateWriter(const ObjectRef& templ);
  void MakeReader(engine::GameObject* copy);
  engine::GameObject* CopyOf(int view, const std::string& templateName);
  std::map<int, ObjectRef> views_;
  bool inRoom_ = false;  // joined a room since the last ResetRoom
  bool connecting_ = false;
};
