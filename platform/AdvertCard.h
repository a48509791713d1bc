// The desktop's own adverts: a full-screen card advertising one of the game's features, with a
// countdown and a close button. An interstitial lets the player close it once its countdown has
// run; a rewarded video may be closed at any time, and only one that has run to the end reports
// its completion (AdSuccessCallBack with the request's type number) to the bridge object.
//
// The countdown runs in unscaled time: the pause box freezes the game's clock while an advert
// may show.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class AdvertCard : public engine::Script<AdvertCard> {
 public:
  static void RegisterMethods(engine::MethodRegistry<AdvertCard>& r) {
    r.Add("ButtonCloseClick", &AdvertCard::ButtonCloseClick);
  }

  // Seconds a card runs before it may close (interstitial) or counts as watched (rewarded).
  static constexpr float kInterstitialSeconds = 3;
  static constexpr float kRewardedSeconds = 5;

  // Builds the card (hidden) under `parent`, on a canvas above every page.
  static AdvertCard* Build(engine::GameObject& parent);

  // Shows an interstitial.
  void PlayInterstitial();
  // Shows a rewarded video whose completion reports `typeText` to `bridge`.
  void PlayRewarded(engine::GameObject& bridge, const std::string& typeText);
  bool showing() const { return gameObject().activeSelf(); }

  void Update() override;
  void ButtonCloseClick();

  engine::Ref<engine::ui::Text> textTitle, textFeature, textCount;
  engine::Ref<engine::ui::Button> buttonClose;
  engine::Ref<engine::GameObject> bridge;  // receives the completion message

  bool rewarded = false;
  bool completed = false;
  float remaining = 0;  // seconds of the countdown
  std::string typeText;
  int shown = 0;  // cards shown so far; picks the feature advertised

 private:
  void Play(float seconds);
  void ShowCount();
};
