/*
 * Fills and closes the box for the scripts built on it. ShowTexts passes true for the note alone,
 * which picks font B; the other two keep font A.
 */
#include "MessageTextBox.h"

#include "engine/ui/Text.h"
#include "floor/SceneAnimation.h"

void MessageTextBox::ButtonCloseClick() {
  FireTrigger(gameObject(), "TriClose");
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageTextBox::ShowTexts(const AllLanguages::Texts& title, const AllLanguages::Texts& note,
                               const AllLanguages::Texts& button) {
  AllLanguages::SetText(textTitle.get(), title);
  AllLanguages::SetText(textNote.get(), note, true);
  AllLanguages::SetText(textButton.get(), button);
}
