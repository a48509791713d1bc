// What the rate, share and invite boxes share: a title, a note and one action button, filled
// from the text table when the box opens, and the close that every box makes.
#pragma once

#include "engine/Engine.h"
#include "floor/AllLanguages.h"
#include "floor/Modules.h"

class MessageTextBox : public engine::Script<MessageTextBox> {
 public:
  static void RegisterMethods(engine::MethodRegistry<MessageTextBox>& r) {
    r.Add("ButtonCloseClick", &MessageTextBox::ButtonCloseClick);
  }

  TextRef textTitle, textNote, textButton;

  // "TriClose", then the button sound.
  void ButtonCloseClick();

 protected:
  // The title and the button in font A, the note in font B.
  void ShowTexts(const AllLanguages::Texts& title, const AllLanguages::Texts& note,
                 const AllLanguages::Texts& button);
};
