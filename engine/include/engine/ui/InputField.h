// A one-line text input. A click focuses it (a press anywhere else takes the focus away);
// while focused and interactable it takes the text typed each frame (Input::textThisFrame),
// Backspace removes the last character and Return ends the edit. characterLimit (0: none)
// counts characters (code points); typed or set text beyond it is cut off, never split inside
// a character. Control characters are dropped.
//
// The text shows in `textComponent`; `placeholder` (a label with its own text and colour) shows
// instead while the text is empty. onValueChanged gets the text after each change, onEndEdit
// when the focus goes.
#pragma once

#include <string>

#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine::ui {

class InputField : public Script<InputField, Selectable> {
 public:
  const std::string& text() const { return text_; }
  // Replaces the text (cut to the limit); calls onValueChanged when it changed.
  void SetText(std::string_view text);
  int characterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);

  Text* textComponent() const { return textComponent_.get(); }
  void SetTextComponent(Text* t);
  Text* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Text* t);

  bool isFocused() const { return focused_; }
  void Focus();
  void Unfocus();

  EventBindings onValueChanged, onEndEdit;

  // Applies this frame's typing; called by the interface system while focused.
  void ProcessKeyboard(const Input& input);

  void OnPointerClick(const PointerEvent&) override { Focus(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();

  std::string text_;
  int characterLimit_ = 0;
  bool focused_ = false;
  Ref<Text> textComponent_, placeholder_;
};

}  // namespace engine::ui
