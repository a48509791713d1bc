/*
 * Edits a text from the keyboard while it has focus. ProcessKeyboard builds the next text and
 * hands it to SetText, which applies the limit, refreshes the shown text and reports only real
 * changes. Focus is held both here and in UiSystem, and ending it, also by disabling the field,
 * fires onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

void InputField::SetText(std::string_view text) {
  // The limit counts code points, not bytes, and 0 means no limit.
  std::string cut(characterLimit_ > 0 ? FirstCodePoints(text, characterLimit_) : text);
  if (cut == text_) return;
  text_ = std::move(cut);
  Refresh();
  onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = limit < 0 ? 0 : limit;
  if (characterLimit_ > 0 && CodePointCount(text_) > static_cast<size_t>(characterLimit_))
    SetText(text_);
}

void InputField::SetTextComponent(Text* t) {
  textComponent_ = t;
  // What the player types is shown as typed, tags and all.
  if (t) t->SetRichText(false);
  Refresh();
}

void InputField::SetPlaceholder(Text* t) {
  placeholder_ = t;
  Refresh();
}

void InputField::Focus() {
  if (focused_ || !interactable() || !isActiveAndEnabled()) return;
  focused_ = true;
  UiSystem::Of(world()).SetFocus(this);
}

void InputField::Unfocus() {
  if (!focused_) return;
  // Cleared before the calls below, so an Unfocus that comes back from them returns at once.
  focused_ = false;
  if (UiSystem* ui = world().GetModule<UiSystem>(); ui && ui->focused() == this)
    ui->SetFocus(nullptr);
  onEndEdit.Invoke(text_);
}

void InputField::ProcessKeyboard(const Input& input) {
  if (!focused_ || !interactable()) return;
  std::string typed;
  bool submit = false;
  const std::string& incoming = input.textThisFrame();
  for (size_t pos = 0; pos < incoming.size();) {
    char32_t c = DecodeUtf8(incoming, pos);
    if (c == '\n' || c == '\r') {
      submit = true;
      // What follows a line break in the same frame is dropped.
      break;
    }
    if (c < 0x20 || c == 0x7F) continue;
    AppendUtf8(typed, c);
  }
  std::string next = text_;
  if (input.GetKeyDown(Key::Backspace) && !next.empty()) next.erase(LastCodePointStart(next));
  if (characterLimit_ > 0) {
    // With a limit of 10 and 8 code points kept, 2 more fit. The min keeps the unsigned
    // subtraction from wrapping.
    size_t room = static_cast<size_t>(characterLimit_) -
                  std::min<size_t>(CodePointCount(next), characterLimit_);
    next += FirstCodePoints(typed, room);
  } else {
    next += typed;
  }
  // Comes before Unfocus so that onEndEdit receives the text with this frame's typing.
  SetText(next);
  if (submit || input.GetKeyDown(Key::Return)) Unfocus();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  Refresh();
}

void InputField::OnDisable() {
  Unfocus();
  Selectable::OnDisable();
}

void InputField::Refresh() {
  if (Text* t = textComponent_.get()) t->SetText(text_);
  if (Text* p = placeholder_.get()) p->SetEnabled(text_.empty());
}

}  // namespace engine::ui
