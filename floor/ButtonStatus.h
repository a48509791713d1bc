// A button with two looks: enabled (it takes presses) and disabled (it does not, and its
// background, label and icon take their disabled colours). The colours come from the layout.
#pragma once

#include "engine/Engine.h"
#include "floor/Modules.h"

namespace engine::ui {
class Image;
}  // namespace engine::ui

class ButtonStatus : public engine::Script<ButtonStatus> {
 public:
  engine::Ref<engine::ui::Image> myBackground;
  TextRef myText;                         // optional
  engine::Ref<engine::ui::Image> myIcon;  // optional
  engine::Color enableColorBackground = engine::Color::White();
  engine::Color disableColorBackground = engine::Color::White();
  engine::Color enableColorText = engine::Color::White();
  engine::Color disableColorText = engine::Color::White();

  void Enable();
  void Disable();
  // Whether the button takes presses now.
  bool enabled() const;

 private:
  void Paint(bool on, engine::Color background, engine::Color text);
};
