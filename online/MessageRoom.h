// The room panel of the lobby: the room's name and fill, the rival's name, and for the master
// the kick and start buttons. It follows Modules::listNamePlayer (master first) every frame.
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "floor/Modules.h"

class MessageRoom : public engine::Script<MessageRoom> {
 public:
  static void RegisterMethods(engine::MethodRegistry<MessageRoom>& r) {
    r.Add("ButtonKick", &MessageRoom::ButtonKick);
    r.Add("ButtonStart", &MessageRoom::ButtonStart);
    r.Add("ButtonClose", &MessageRoom::ButtonClose);
  }

  TextRef textTitleMessage, nameCompetitor;
  ObjectRef butKick, butStart;  // each carries a ButtonStatus

  void CallStart();
  void ResetDefault();
  void UpdateStatus();
  void Update() override;
  void ButtonKick();
  void ButtonStart();
  void ButtonClose();

 private:
  std::vector<std::string> shownNames_;
  bool shownMaster_ = false;
};
