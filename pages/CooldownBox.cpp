#include "CooldownBox.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "floor/SceneAnimation.h"
#include "platform/AndroidTool.h"

namespace {
// Days since 1970-01-01 of a civil date (proleptic Gregorian calendar).
long long DaysFromCivil(int year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long yoe = year - era * 400;
  const long long doy = (153LL * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

long long SecondsOf(const Modules::DateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600LL + t.minute * 60LL +
         t.second;
}
}  // namespace

long long CooldownBox::SecondsBetween(const Modules::DateTime& earlier,
                                      const Modules::DateTime& later) {
  return SecondsOf(later) - SecondsOf(earlier);
}

void CooldownBox::ShowStatus(const AllLanguages::Texts& text) {
  AllLanguages::SetText(textStatus.get(), text);
}

void CooldownBox::ShowMessageBox() {
  advertMissing = false;
  AllLanguages::SetText(textTitle.get(), *kind_.title);
  AllLanguages::SetText(textInfo.get(), *kind_.note, true);
  const bool empty = !runProgress || runProgress->fillAmount() < 0.1f;
  ShowStatus(empty ? AllLanguages::menuPleaseWait : AllLanguages::menuClickView);
  CancelInvoke("UpdateTime");
  InvokeRepeating("UpdateTime", 0.0f, 1.0f);
}

void CooldownBox::UpdateTime() {
  const long long t =
      SecondsBetween(Modules::LoadOldDateTime(kind_.timePrefix), Modules::LocalNow());
  if (t >= 0) {
    // There is no waiting period: the reward is ready as soon as the box opens.
    allowClick = true;
    ShowStatus(advertMissing ? AllLanguages::menuNoVideo : AllLanguages::menuClickView);
    if (runProgress) runProgress->SetFillAmount(1);
    return;
  }
  // The last claim lies in the future: the clock was set back to claim again. The owned
  // total is forfeited and the claim time starts over from now.
  *kind_.owned = 0;
  kind_.saveOwned();
  if (textNumMenu) textNumMenu->SetText(std::to_string(*kind_.owned));
  Modules::SaveNewDateTime(kind_.timePrefix);
  ButtonCloseClick();
}

void CooldownBox::ButtonViewAdsClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!allowClick) return;
  Modules::SaveNewDateTime(kind_.timePrefix);
  Modules::itemBonusViewAds = kind_.reward;
  AndroidTool& bridge = AndroidTool::single();
  advertMissing = !bridge.CanShowVideo();
  bridge.CallAdEvent(AndroidToolEnum::video, {this, "CallReward"});
  ShowStatus(advertMissing ? AllLanguages::menuNoVideo : AllLanguages::menuClickView);
}

void CooldownBox::ButtonCloseClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  CancelInvoke("UpdateTime");
  if (messageBox) FireTrigger(*messageBox, "TriClose");
}

void CooldownBox::CallReward() {
  Modules::RewardKeysSkis();
}
