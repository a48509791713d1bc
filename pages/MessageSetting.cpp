/*
 * Shows the settings held in Modules and changes them. StartShowMessage fills every caption and
 * value from Modules, and each button then follows one path: change the value in Modules, rewrite
 * its label, save, play the click. The box keeps no copy of a setting, so Modules is the one place
 * to read it from. Key presses go through Update, which works the same buttons and slider as the
 * pointer does.
 */
#include "MessageSetting.h"

#include "MessageListLanguage.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/SceneAnimation.h"
#include "platform/AndroidTool.h"

namespace {
void ButtonSound() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

// A negative index means row 0 here; cast straight to size_t, -1 would become a huge index. The
// upper end is not checked, so callers compare the result with their list's size.
size_t Language() {
  return Modules::indexLanguage >= 0 ? static_cast<size_t>(Modules::indexLanguage) : 0;
}

// Values are set as plain strings, so the font has to be given here too; a label that is not set
// is skipped.
void SetValue(const TextRef& label, const std::string& text) {
  if (!label) return;
  label->SetFont(AllLanguages::FontA());
  label->SetText(text);
}

// The music plays on the main page's camera.
engine::GameObject* MusicObject() {
  if (!Modules::containMainGame) return nullptr;
  return Modules::GetChildGameObject(Modules::containMainGame.get(), "MainCamera");
}

// One key press moves the slider by this much (5 points of sensitivity).
constexpr float kSliderKeyStep = 0.05f;
}  // namespace

// Only 1 counts as on; every other value reads as off.
const std::string& MessageSetting::OnOffText(int value) {
  return AllLanguages::Text(value == 1 ? AllLanguages::menuOn : AllLanguages::menuOff);
}

// The number says how far effects are reduced, so it runs against the text: 2 shows low, 1 medium,
// and 0 or anything else high.
const std::string& MessageSetting::ReducedEffectText(int value) {
  if (value == 2) return AllLanguages::Text(AllLanguages::menuLow);
  if (value == 1) return AllLanguages::Text(AllLanguages::menuMedium);
  return AllLanguages::Text(AllLanguages::menuHigh);
}

const std::string& MessageSetting::CountryEnemyText(int value) {
  return AllLanguages::Text(value == 1 ? AllLanguages::menuCountry : AllLanguages::menuFriend);
}

// Can run again on an open box, for example to refill it after a language change: it only reads
// the settings and writes the labels, and saves nothing.
void MessageSetting::StartShowMessage() {
  const size_t lang = Language();
  if (iconFlag && lang < AllLanguages::listIconLang.size())
    iconFlag->SetSprite(AllLanguages::listIconLang[lang]);
  // The table holds pointers to the label members, so a new caption needs just one more row here.
  const std::pair<const TextRef*, const AllLanguages::Texts*> captions[] = {
      {&textTitle, &AllLanguages::menuSetting},
      {&textLanguage, &AllLanguages::menuLanguage},
      {&textBGMusic, &AllLanguages::menuBGMusic},
      {&textAGMusic, &AllLanguages::menuActionSound},
      {&textLevelEffect, &AllLanguages::menuLevelEffect},
      {&textSkyEffect, &AllLanguages::menuSkyEffect},
      {&textSensitivity, &AllLanguages::menuSensitivity},
      {&textCompetitor, &AllLanguages::menuCompititor},
      {&textCurvedWorld, &AllLanguages::menuCurvedWorld},
      {&textButtonPrivacyPolicy, &AllLanguages::menuPrivacyPolicy},
      {&textButtonQuitGame, &AllLanguages::menuQuitGame},
  };
  for (const auto& [label, key] : captions) AllLanguages::SetText(label->get(), *key);

  const auto& codes = AllLanguages::listLangShort;
  // An index past the end shows entry 0, so the list must have at least one entry.
  SetValue(valueLanguage, lang < codes.size() ? codes[lang] : codes[0]);
  SetValue(valueVolumeBG, OnOffText(Modules::volumeBackground));
  SetValue(valueVolumeAT, OnOffText(Modules::volumeAction));
  SetValue(valueReducedEffect, ReducedEffectText(Modules::reducedEffect));
  SetValue(valueSkyEffect, OnOffText(Modules::skyEffect));
  SetValue(valueCountryEnemy, CountryEnemyText(Modules::countryEnemy));
  SetValue(valueCurvedWorld, OnOffText(Modules::curvedWorld));
  // Filling the box is no change of the setting: nothing is saved.
  if (sliderSensitivity)
    sliderSensitivity->SetValueWithoutNotify(static_cast<float>(Modules::valueSensitivity) /
                                             100.0f);
  // Clears a pick left from the last opening, so no row shows its focus until a key is pressed.
  PickRow(-1);
}

void MessageSetting::ButtonVolumeBGClick() {
  Modules::volumeBackground = Modules::volumeBackground == 1 ? 0 : 1;
  SetValue(valueVolumeBG, OnOffText(Modules::volumeBackground));
  // Asks for the loop again with the flag already flipped. The object passed is null when the main
  // page is not set.
  Modules::PlayAudioClipLoop(Modules::audioBackgrond, MusicObject());
  Modules::SaveSettingValue();
  ButtonSound();
}

void MessageSetting::ButtonVolumeATClick() {
  Modules::volumeAction = Modules::volumeAction == 1 ? 0 : 1;
  SetValue(valueVolumeAT, OnOffText(Modules::volumeAction));
  Modules::SaveSettingValue();
  ButtonSound();  // heard only when the sounds were just switched on
}

void MessageSetting::ButtonReducedEffects() {
  // Full -> low -> medium -> full.
  if (Modules::reducedEffect == 2)
    Modules::reducedEffect = 1;
  else if (Modules::reducedEffect == 1)
    Modules::reducedEffect = 0;
  else
    Modules::reducedEffect = 2;
  SetValue(valueReducedEffect, ReducedEffectText(Modules::reducedEffect));
  Modules::SaveSettingValue();
  ButtonSound();
}

void MessageSetting::SliderSensitivity() {
  if (!sliderSensitivity) return;
  // The slider's 0 to 1 becomes whole points: 0.37 gives 37, and StartShowMessage divides by 100
  // to turn it back into 0.37.
  Modules::valueSensitivity = engine::Mathf::RoundToInt(sliderSensitivity->value() * 100.0);
  Modules::UpdateValueSensitivity();
  Modules::SaveSettingValue();
}

void MessageSetting::ButtonCountryEnemy() {
  // Read when the next run's rivals are loaded.
  Modules::countryEnemy = Modules::countryEnemy != 0 ? 0 : 1;
  SetValue(valueCountryEnemy, CountryEnemyText(Modules::countryEnemy));
  Modules::SaveSettingValue();
  ButtonSound();
}

void MessageSetting::ButtonCurvedWorld() {
  Modules::curvedWorld = Modules::curvedWorld == 1 ? 0 : 1;
  SetValue(valueCurvedWorld, OnOffText(Modules::curvedWorld));
  // Keeps the object's active state equal to the setting at once, without waiting for a new run.
  if (curvedWorld) curvedWorld->SetActive(Modules::curvedWorld == 1);
  Modules::SaveSettingValue();
  ButtonSound();
}

// Without a list box the click only sounds. Otherwise the list is made active first, then filled
// by its own StartShowMessage.
void MessageSetting::ButtonLanguageClick() {
  ButtonSound();
  if (!listLanguages) return;
  listLanguages->SetActive(true);
  FireTrigger(*listLanguages, "TriOpen");
  if (auto* list = listLanguages->GetComponent<MessageListLanguage>()) list->StartShowMessage();
}

void MessageSetting::ButtonCloseMessage() {
  ButtonSound();
  // Only starts the closing; Update ignores keys while IsClosing reports it.
  FireTrigger(gameObject(), "TriClose");
}

void MessageSetting::ButtonPrivacyPolicy() {
  // The native layer shows the operator's privacy policy.
  AndroidTool::single().Hide();
}

void MessageSetting::ButtonQuitGame() {
  ButtonSound();
  world().device().Quit();
}

// ---- keys ----

void MessageSetting::PickRow(int row) {
  // Every row is visited, so the old focus goes out as the new one lights up. With -1 no index
  // matches and all go out.
  keyRow = row;
  for (size_t i = 0; i < keyRows.size(); ++i)
    if (keyRows[i])
      if (engine::GameObject* focus = keyRows[i]->Find("Focus"))
        focus->SetActive(static_cast<int>(i) == row);
}

void MessageSetting::Update() {
  // The language list in front takes the keys; a closing box takes none.
  if ((listLanguages && listLanguages->activeSelf()) || IsClosing(gameObject())) return;
  // Also keeps the % count below from dividing by zero.
  if (keyRows.empty()) return;
  const engine::Input& input = world().input();
  const int count = static_cast<int>(keyRows.size());
  // Both directions wrap. With 9 rows, Down from 8 gives (8 + 1) % 9 = 0, and Up from 0 gives 8.
  // With none picked, Down starts at the first row and Up at the last.
  if (input.GetKeyDown(engine::Key::Down)) PickRow(keyRow < 0 ? 0 : (keyRow + 1) % count);
  if (input.GetKeyDown(engine::Key::Up)) PickRow(keyRow <= 0 ? count - 1 : keyRow - 1);
  if (keyRow < 0 || !keyRows[keyRow]) return;
  engine::GameObject& row = *keyRows[keyRow];
  if (auto* slider = row.GetComponentInChildren<engine::ui::Slider>()) {
    if (input.GetKeyDown(engine::Key::Left)) slider->SetValue(slider->value() - kSliderKeyStep);
    if (input.GetKeyDown(engine::Key::Right)) slider->SetValue(slider->value() + kSliderKeyStep);
    // A slider row takes only Left and Right, so Return and Space never look for a button in it.
    return;
  }
  if (input.GetKeyDown(engine::Key::Return) || input.GetKeyDown(engine::Key::Space))
    if (auto* button = row.GetComponentInChildren<engine::ui::Button>()) button->Click();
}
