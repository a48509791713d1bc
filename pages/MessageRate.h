// The rate box: asks for a rating once the game has been launched a few times. Its button records
// the choice, so the main page stops asking; where a rating is left is the store's business, not
// the game's.
#pragma once

#include "MessageTextBox.h"

class MessageRate : public engine::Script<MessageRate, MessageTextBox> {
 public:
  static void RegisterMethods(engine::MethodRegistry<MessageRate>& r) {
    r.Add("StartShowMessage", &MessageRate::StartShowMessage);
    r.Add("ButtonRateClick", &MessageRate::ButtonRateClick);
  }

  void StartShowMessage() {
    ShowTexts(AllLanguages::menuRate, AllLanguages::menuNoteRate, AllLanguages::menuButtonRate);
  }
  void ButtonRateClick();
};
