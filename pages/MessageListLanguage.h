// The language list box: one row per supported language (its flag and its own name, in its own
// font); a row's choice switches every text of the game to that language at once.
#pragma once

#include "engine/Engine.h"
#include "floor/Modules.h"

class MessageListLanguage : public engine::Script<MessageListLanguage> {
 public:
  static void RegisterMethods(engine::MethodRegistry<MessageListLanguage>& r) {
    r.Add("StartShowMessage", &MessageListLanguage::StartShowMessage);
    r.Add("ChangeLanguage", &MessageListLanguage::ChangeLanguage);
    r.Add("CloseListLanguage", &MessageListLanguage::CloseListLanguage);
  }

  ObjectRef settingBox;   // refilled after a change
  ObjectRef pauseBox;     // its texts refreshed after a change
  ObjectRef contentList;  // holds the template row "Item" and this opening's copies
  TextRef textTitle;
  // Rows are laid out in `columns` columns from the template's place, `rowStep` apart (canvas
  // units: x to the next column, y down to the next line).
  int columns = 2;
  engine::Vector2 rowStep{210, 66};

  void StartShowMessage();
  void ChangeLanguage(int indexLang);
  void CloseListLanguage();
};
