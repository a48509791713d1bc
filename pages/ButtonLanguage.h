// A row of the language list: its choice goes to the list box by name.
#pragma once

#include "engine/Engine.h"
#include "floor/Modules.h"

class ButtonLanguage : public engine::Script<ButtonLanguage> {
 public:
  static void RegisterMethods(engine::MethodRegistry<ButtonLanguage>& r) {
    r.Add("ClickButton", &ButtonLanguage::ClickButton);
  }

  int indexLang = 0;
  ObjectRef listLanguageBox;  // receives "ChangeLanguage" with indexLang

  void ClickButton();
};
