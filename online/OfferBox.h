// What the mission and the challenge dialogs share: the offer of the day fetched from the score
// server, shown, accepted ("Apply") or dropped ("Cancel"), and the no-content state when there is
// none. `Self` supplies the offer's slots in Modules, its reading and its display:
//   static std::string& Use(), & New(), & Old();  static bool& NewDay(), & AutoGet();
//   static void SaveUse();  static void Reset();  static bool Readable(const std::string&);
//   static const std::string& Url();  static const char* Table();
//   static const AllLanguages::Texts &Title(), &Info(), &Note(), &NoContent();
//   void SetValueContent(const std::string&);
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "floor/AllLanguages.h"
#include "floor/Modules.h"

template <class Self>
class OfferBox : public engine::Script<Self> {
 public:
  ObjectRef messageBox, parentContent;
  TextRef textTitle, textInfo, textNote, textNoContent, textApplyCancel;
  engine::Ref<engine::ui::Image> imageButApplyCancel;
  engine::Color colorApply, colorCancel;
  // The offer request's pacing, seconds.
  float requestTime = 0.1f;
  float maxTime = 10.0f;

  // Fills the dialog: the accepted offer, or a fetch of today's.
  void StartShowMessage(bool updateLanguages);
  // What the main page's button does: the texts of the language, then the filling.
  void ShowBox() { StartShowMessage(true); }
  void UpdateLanguage();
  void HandleFailLoad();
  // The answer of the fetch: shown when it is a playable offer not completed today.
  void ReadOffer(const std::string& text);
  void ButtonApplyCancelClick();
  void ButtonCloseClick();

 protected:
  void FetchOffer();
  void Accept();
  // The button's text and colour: Cancel while an offer is accepted, else Apply.
  void ShowButton(bool cancel);
  bool ButtonShowsCancel() const;
  bool NoContentShown() const;
  Self& self() { return static_cast<Self&>(*this); }
};
