// What the free-key and free-hoverboard boxes share: the box checks once a second, while it is
// open, that the device clock has not been set back behind the last claim, and its button asks
// for a rewarded video whose completion grants the reward. CooldownKey and CooldownSkis give the
// texts, the saved time's prefix and the reward.
//
// Where no video can be shown (no native side, or adverts switched off) the box says so and
// grants nothing.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "floor/AllLanguages.h"
#include "floor/Modules.h"

class CooldownBox : public engine::Script<CooldownBox> {
 public:
  static void RegisterMethods(engine::MethodRegistry<CooldownBox>& r) {
    r.Add("ShowMessageBox", &CooldownBox::ShowMessageBox);
    r.Add("UpdateTime", &CooldownBox::UpdateTime);
    r.Add("ButtonViewAdsClick", &CooldownBox::ButtonViewAdsClick);
    r.Add("ButtonCloseClick", &CooldownBox::ButtonCloseClick);
    r.Add("CallReward", &CooldownBox::CallReward);
  }

  engine::Ref<engine::ui::Image> runProgress;  // its fill shows readiness
  TextRef textNumMenu;                         // the menu's label of the owned count
  ObjectRef messageBox;                        // the box object with the animator
  bool allowClick = false;                     // the advert may be requested
  // The last request found no video to show; the status says so until the next request.
  bool advertMissing = false;
  TextRef textTitle, textInfo, textStatus;

  void ShowMessageBox();
  void UpdateTime();
  void ButtonViewAdsClick();
  void ButtonCloseClick();
  void CallReward();

  // Seconds from `earlier` to `later`, both local dates and times (negative when `later` is
  // before `earlier`).
  static long long SecondsBetween(const Modules::DateTime& earlier, const Modules::DateTime& later);

 protected:
  struct Kind {
    const AllLanguages::Texts* title;
    const AllLanguages::Texts* note;
    const char* timePrefix;  // of the saved date and time of the last claim
    const char* reward;      // Modules::itemBonusViewAds while the advert runs
    int* owned;              // the total that a clock set back clears
    void (*saveOwned)();
  };
  // Set by the box's own class when it is made.
  Kind kind_{};

 private:
  void ShowStatus(const AllLanguages::Texts& text);
};
