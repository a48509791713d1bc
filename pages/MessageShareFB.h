// The share box: offers a character for sharing the game with friends.
#pragma once

#include "MessageTextBox.h"

class MessageShareFB : public engine::Script<MessageShareFB, MessageTextBox> {
 public:
  static void RegisterMethods(engine::MethodRegistry<MessageShareFB>& r) {
    r.Add("StartShowMessage", &MessageShareFB::StartShowMessage);
    r.Add("ButtonShareClick", &MessageShareFB::ButtonShareClick);
  }

  void StartShowMessage() {
    ShowTexts(AllLanguages::menuShare, AllLanguages::menuNoteShare, AllLanguages::menuButtonShare);
  }
  void ButtonShareClick();
};
