// A label whose background grows with its text: so many canvas units for an empty text and so
// many more per character, the label keeping its margin inside the background.
#pragma once

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "floor/Modules.h"

class AutoScaleUILabel : public engine::Script<AutoScaleUILabel> {
 public:
  float widthStart = 100;  // canvas units for an empty text
  float widthPerUnit = 7;  // canvas units per character
  engine::Ref<engine::ui::RectTransform> background;
  TextRef myText;
  float deltaWidth = 0;  // background width minus label width, as built

  void Start() override;
  void Update() override;
  // Characters as the design counts them: UTF-16 code units.
  static int TextUnits(const std::string& utf8);
};
