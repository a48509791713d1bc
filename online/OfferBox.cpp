/*
 * Drives an offer from fetch to acceptance for both dialogs. An offer in Use is shown at once;
 * otherwise a fetch runs, ReadOffer puts a playable answer into New, and Accept copies it to Use
 * and saves it. The button's label doubles as the dialog's state, because a click reads it to
 * choose between cancelling and accepting, so ShowButton has to follow every change of Use.
 */
#include "online/OfferBox.h"

#include <algorithm>

#include "engine/ui/Text.h"
#include "floor/SceneAnimation.h"
#include "online/ChallengeController.h"
#include "online/MissionsController.h"
#include "online/ScoreRequests.h"

namespace {
void Show(const ObjectRef& object, bool on) {
  if (object) object->SetActive(on);
}
void ShowText(const TextRef& text, bool on) {
  if (text) text->gameObject().SetActive(on);
}
}  // namespace

template <class Self>
void OfferBox<Self>::StartShowMessage(bool updateLanguages) {
  if (updateLanguages) UpdateLanguage();
  // Begins in the no-content state, which then stays up for as long as a fetch is running; an
  // accepted offer reverses it just below.
  HandleFailLoad();
  if (!Self::Use().empty()) {
    Self::AutoGet() = false;
    ShowText(textNoContent, false);
    Show(parentContent, true);
    self().SetValueContent(Self::Use());
    ShowButton(true);
    Self::Reset();
    return;
  }
  FetchOffer();
}

template <class Self>
void OfferBox<Self>::UpdateLanguage() {
  AllLanguages::SetText(textTitle.get(), Self::Title());
  AllLanguages::SetText(textInfo.get(), Self::Info(), true);
  AllLanguages::SetText(textNote.get(), Self::Note(), true);
  AllLanguages::SetText(textNoContent.get(), Self::NoContent());
  AllLanguages::SetText(textApplyCancel.get(),
                        Self::Use().empty() ? AllLanguages::menuApply : AllLanguages::menuCancel);
}

template <class Self>
void OfferBox<Self>::HandleFailLoad() {
  ShowButton(false);
  ShowText(textNoContent, true);
  // Nothing to show: the content of an earlier offer must not stay behind the no-content text.
  Show(parentContent, false);
}

template <class Self>
void OfferBox<Self>::ReadOffer(const std::string& text) {
  // Tested before New is written, so an unreadable answer never becomes the text that Accept would
  // store.
  if (!Self::Readable(text)) {
    HandleFailLoad();
    return;
  }
  if (text == Self::Old() && !Self::NewDay()) {  // today's offer was completed already
    HandleFailLoad();
    return;
  }
  Self::New() = text;
  ShowText(textNoContent, false);
  Show(parentContent, true);
  self().SetValueContent(text);
  ShowButton(false);
  // Accepts without a click; Accept then lowers the flag, so this happens once per request.
  if (Self::AutoGet()) Accept();
}

template <class Self>
void OfferBox<Self>::Accept() {
  ShowButton(true);
  Self::Use() = Self::New();
  Self::SaveUse();
  Self::Reset();
  Self::AutoGet() = false;
}

template <class Self>
void OfferBox<Self>::ButtonApplyCancelClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (ButtonShowsCancel()) {
    ShowButton(false);
    // The slot is emptied and saved before the new fetch, so a fetch that fails leaves no accepted
    // offer behind.
    Self::Use() = "";
    Self::SaveUse();
    FetchOffer();
    return;
  }
  // Apply accepts only when an offer is on show; in the no-content state it just closes the
  // dialog.
  if (!NoContentShown()) {
    Accept();
    return;
  }
  Self::SaveUse();
  ButtonCloseClick();
}

template <class Self>
void OfferBox<Self>::ButtonCloseClick() {
  Self::SaveUse();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (messageBox) FireTrigger(*messageBox, "TriClose");
}

template <class Self>
void OfferBox<Self>::FetchOffer() {
  // A fetch still in flight would answer after this one and overwrite it.
  this->StopAllRoutines();
  this->StartRoutine(
      score_requests::FetchOffer(this->world(), Self::Url(), Self::Table(), requestTime, maxTime,
                                 [this](const std::string& text) { ReadOffer(text); }));
}

template <class Self>
void OfferBox<Self>::ShowButton(bool cancel) {
  AllLanguages::SetText(textApplyCancel.get(),
                        cancel ? AllLanguages::menuCancel : AllLanguages::menuApply);
  if (imageButApplyCancel) imageButApplyCancel->SetColor(cancel ? colorCancel : colorApply);
}

template <class Self>
bool OfferBox<Self>::ButtonShowsCancel() const {
  if (!textApplyCancel) return false;
  const AllLanguages::Texts& cancel = AllLanguages::menuCancel;
  // Compares with the Cancel text of every language, so the state is still recognised if the
  // language changed after the label was set.
  return std::find(cancel.begin(), cancel.end(), textApplyCancel->text()) != cancel.end();
}

template <class Self>
bool OfferBox<Self>::NoContentShown() const {
  return textNoContent && textNoContent->gameObject().activeSelf();
}

// The template bodies live in this source file, so each dialog type needs an explicit
// instantiation here to link.
template class OfferBox<MissionsController>;
template class OfferBox<ChallengeController>;
