// The settings box: music, sounds, effect level, swipe sensitivity, rivals, curved world, the
// language (through the language list box), the privacy policy and quitting. Each change is
// saved at once. With keys: Up and Down pick a row, Return or Space presses it, Left and Right
// move the sensitivity slider; the back key closes the box (CloseOnBack).
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "floor/Modules.h"

namespace engine::ui {
class Slider;
}

class MessageSetting : public engine::Script<MessageSetting> {
 public:
  static void RegisterMethods(engine::MethodRegistry<MessageSetting>& r) {
    r.Add("StartShowMessage", &MessageSetting::StartShowMessage);
    r.Add("ButtonLanguageClick", &MessageSetting::ButtonLanguageClick);
    r.Add("ButtonVolumeBGClick", &MessageSetting::ButtonVolumeBGClick);
    r.Add("ButtonVolumeATClick", &MessageSetting::ButtonVolumeATClick);
    r.Add("ButtonReducedEffects", &MessageSetting::ButtonReducedEffects);
    r.Add("SliderSensitivity", &MessageSetting::SliderSensitivity);
    r.Add("ButtonCountryEnemy", &MessageSetting::ButtonCountryEnemy);
    r.Add("ButtonCurvedWorld", &MessageSetting::ButtonCurvedWorld);
    r.Add("ButtonCloseMessage", &MessageSetting::ButtonCloseMessage);
    r.Add("ButtonPrivacyPolicy", &MessageSetting::ButtonPrivacyPolicy);
    r.Add("ButtonQuitGame", &MessageSetting::ButtonQuitGame);
  }

  TextRef valueLanguage, valueVolumeBG, valueVolumeAT, valueReducedEffect, valueSkyEffect,
      valueCountryEnemy, valueCurvedWorld;
  engine::Ref<engine::ui::Image> iconFlag;
  engine::Ref<engine::ui::Slider> sliderSensitivity;  // 0..1
  ObjectRef listLanguages;                            // the language list box
  ObjectRef curvedWorld;  // active exactly while the curved-world setting is on
  TextRef textTitle, textLanguage, textBGMusic, textAGMusic, textLevelEffect, textSkyEffect,
      textSensitivity, textCompetitor, textCurvedWorld, textButtonPrivacyPolicy, textButtonQuitGame;

  // Rows the keys step through, top to bottom: each holds a button or the slider, and a child
  // "Focus" shown while the row is picked.
  std::vector<ObjectRef> keyRows;
  int keyRow = -1;  // none picked

  void Update() override;

  void StartShowMessage();
  void ButtonLanguageClick();
  void ButtonVolumeBGClick();
  void ButtonVolumeATClick();
  void ButtonReducedEffects();
  void SliderSensitivity();
  void ButtonCountryEnemy();
  void ButtonCurvedWorld();
  void ButtonCloseMessage();
  void ButtonPrivacyPolicy();
  void ButtonQuitGame();

  // The value labels' texts for a setting's value, in the current language.
  static const std::string& OnOffText(int value);
  static const std::string& ReducedEffectText(int value);
  static const std::string& CountryEnemyText(int value);

 private:
  void PickRow(int row);
};
