// A "Loading" label whose full stops cycle: one more every second up to three, then none.
#pragma once

#include "engine/Engine.h"
#include "engine/ui/Text.h"

class TextLoading : public engine::Script<TextLoading> {
 public:
  static void RegisterMethods(engine::MethodRegistry<TextLoading>& r) {
    r.Add("CallStart", &TextLoading::CallStart);
    r.Add("UpdateText", &TextLoading::UpdateText);
  }

  engine::Ref<engine::ui::Text> textLoading;
  std::string originText = "Loading";
  int numDots = 0;

  // (Re)starts the cycle in the current language.
  void CallStart();
  void UpdateText();
};
