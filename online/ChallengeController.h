// The daily challenge dialog: a word whose letters lie on the track one at a time, in order,
// and the reward for collecting it within one run.
#pragma once

#include "online/OfferBox.h"

// Ties the shared offer dialog to the daily challenge. The class passes itself to OfferBox as the
// template argument and supplies the challenge's stored data, texts and reader as static members,
// which can be reached through the class name without an object.
class ChallengeController : public OfferBox<ChallengeController> {
 public:
  // Methods are looked up by these strings, so a renamed method must keep its string or have its
  // users changed too.
  static void RegisterMethods(engine::MethodRegistry<ChallengeController>& r) {
    r.Add("ButtonApplyCancelClick", &ChallengeController::ButtonApplyCancelClick);
    r.Add("ButtonCloseClick", &ChallengeController::ButtonCloseClick);
    r.Add("ShowBox", &ChallengeController::ShowBox);
  }

  TextRef textValueText;

  // Fetching and accepting are inherited; these two only give them challenge names.
  void GetValueChallenge() { FetchOffer(); }
  void GetNewChallenge() { Accept(); }
  void SetValueContent(const std::string& dataString);

  // These accessors return references, so a write through them changes the state in Modules
  // itself, not a copy.
  static std::string& Use() { return Modules::dataChallengeUse; }
  static std::string& New() { return Modules::dataChallengeNew; }
  static std::string& Old() { return Modules::dataChallengeOld; }
  static bool& NewDay() { return Modules::newChallenge; }
  static bool& AutoGet() { return Modules::autoGetChallenge; }
  static void SaveUse() { Modules::SaveDataChallenge(); }
  static void Reset() { Modules::ResetChallenge(); }
  // True exactly when ReadChallengeOffer can parse the text, the same condition SetValueContent
  // needs to show a word.
  static bool Readable(const std::string& text);
  static const std::string& Url() { return Modules::linkGetChallenge; }
  static const char* Table() { return "ChallengePlinq"; }
  static const AllLanguages::Texts& Title() { return AllLanguages::menuChallenge; }
  static const AllLanguages::Texts& Info() { return AllLanguages::menuTitleChallenge; }
  static const AllLanguages::Texts& Note() { return AllLanguages::menuNoteChallenge; }
  static const AllLanguages::Texts& NoContent() { return AllLanguages::menuNoChallenge; }
};
