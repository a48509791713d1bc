// The invite box: coins for each friend invited (the note names the reward).
#pragma once

#include "MessageTextBox.h"

class MessageInviteFB : public engine::Script<MessageInviteFB, MessageTextBox> {
 public:
  static void RegisterMethods(engine::MethodRegistry<MessageInviteFB>& r) {
    r.Add("StartShowMessage", &MessageInviteFB::StartShowMessage);
    r.Add("ButtonInviteClick", &MessageInviteFB::ButtonInviteClick);
  }

  void StartShowMessage() {
    ShowTexts(AllLanguages::menuInvite, AllLanguages::menuNoteInvite,
              AllLanguages::menuButtonInvite);
  }
  void ButtonInviteClick();
};
