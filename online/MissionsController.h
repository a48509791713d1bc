// The daily mission dialog: an item kind to collect in one run, how many, and the reward.
#pragma once

#include "online/OfferBox.h"

// Binds the shared dialog to the mission slots in Modules. OfferBox reaches these static members
// through Self at compile time, so their names and signatures must match what its methods call.
class MissionsController : public OfferBox<MissionsController> {
 public:
  static void RegisterMethods(engine::MethodRegistry<MissionsController>& r) {
    r.Add("ButtonApplyCancelClick", &MissionsController::ButtonApplyCancelClick);
    r.Add("ButtonCloseClick", &MissionsController::ButtonCloseClick);
    r.Add("ShowBox", &MissionsController::ShowBox);
  }

  engine::Ref<engine::ui::Image> iconRequire, iconResult;
  TextRef numRequire, numResult;

  // FetchOffer and Accept are protected in the base; these two wrappers open them to outside
  // callers.
  void GetValueMissions() { FetchOffer(); }
  void GetNewMissions() { Accept(); }
  void SetValueContent(const std::string& dataString);

  // Returned by reference because the base assigns through it: Accept stores the accepted text
  // here and the Cancel button empties it.
  static std::string& Use() { return Modules::dataMissionsUse; }
  static std::string& New() { return Modules::dataMissionsNew; }
  static std::string& Old() { return Modules::dataMissionsOld; }
  // While true, a fetched offer equal to Old is still shown.
  static bool& NewDay() { return Modules::newMissions; }
  static bool& AutoGet() { return Modules::autoGetMissions; }
  static void SaveUse() { Modules::SaveDataMissions(); }
  static void Reset() { Modules::ResetMissions(); }
  static bool Readable(const std::string& text);
  static const std::string& Url() { return Modules::linkGetMissions; }
  static const char* Table() { return "MissionsPlinq"; }
  static const AllLanguages::Texts& Title() { return AllLanguages::menuMissions; }
  static const AllLanguages::Texts& Info() { return AllLanguages::menuTitleMissions; }
  static const AllLanguages::Texts& Note() { return AllLanguages::menuNoteMissions; }
  static const AllLanguages::Texts& NoContent() { return AllLanguages::menuNoMissions; }
};
