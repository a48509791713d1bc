// The lobby box: the player types a name and a room name, makes a named room, joins one at
// random or picks one of the open rooms listed (refreshed every 3 seconds), and waits in the
// room panel. Its second panel shows the multiplayer leaderboard.
#pragma once

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/InputField.h"
#include "floor/Modules.h"
#include "online/ScoreRequests.h"

class MessageNetwork : public engine::Script<MessageNetwork> {
 public:
  static void RegisterMethods(engine::MethodRegistry<MessageNetwork>& r) {
    r.Add("UpdateRooms", &MessageNetwork::UpdateRooms);
    r.Add("ReturnColorPlay", &MessageNetwork::ReturnColorPlay);
    r.Add("ReturnColorRoom", &MessageNetwork::ReturnColorRoom);
    r.Add("HideQuickMessage", &MessageNetwork::HideQuickMessage);
    r.Add("ButtonCreateRoom", &MessageNetwork::ButtonCreateRoom);
    r.Add("ButtonJoinRandom", &MessageNetwork::ButtonJoinRandom);
    r.Add("ButtonJoinSelect", &MessageNetwork::ButtonJoinSelect);
    r.Add("ButtonCloseBox", &MessageNetwork::ButtonCloseBox);
    r.Add("ButtonNetwork", &MessageNetwork::ButtonNetwork);
    r.Add("ButtonRanking", &MessageNetwork::ButtonRanking);
    r.Add("PostDataMultiplayer", &MessageNetwork::PostDataMultiplayer);
  }

  ObjectRef contentFullA, loadingTextA, contentFullB, loadingTextB;
  engine::Ref<engine::ui::InputField> inputNamePlay, inputNameRoom;
  ObjectRef contentListRoom;  // holds the row template "Item"
  ObjectRef quickMessageBox;
  TextRef textContentMessage;
  engine::Color originColorPlay, originColorRoom;
  ObjectRef panelNetwork, panelRanking;
  ObjectRef listTempMultiPlayer;
  engine::Vector3 pointListMultiPlayer{0, 0, 0};
  std::shared_ptr<AvatarList> listAvatarMultiPlayer = std::make_shared<AvatarList>();
  ObjectRef panelTopMultiPlayer;
  bool statusPost = false;

  void CallStart();
  void UpdateRooms();
  bool CheckAndSavePlay();
  bool CheckAndSaveRoom();
  void ReturnColorPlay();
  void ReturnColorRoom();
  void ShowQuickMessage(const std::string& messageInput, float timeHide);
  void HideQuickMessage();
  void ButtonCreateRoom();
  void ButtonJoinRandom();
  void ButtonJoinSelect(const std::string& nameRoom);
  void ButtonCloseBox();
  void ButtonNetwork();
  void ButtonRanking();
  // The room server refused the named room.
  void OnCreateRoomFailed();

  void StartLoadRanking();
  void PostDataMultiplayer();
  engine::Routine PostScore();
  engine::Routine GetDataMultiplayer();
  engine::Routine LoadImageMultiplayer(std::string url, int index,
                                       engine::Ref<engine::ui::Image> avatar);

 private:
  bool CheckAndSave(engine::ui::InputField* field, std::string& into, void (*save)(),
                    const char* restore);
};
