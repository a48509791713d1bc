// The character page: thumbnails of the characters and of the hoverboards, a showcase of the
// one viewed, and one button that buys a locked item, or selects an owned one for the next run.
// It sits on "MainCamera" of Modules::containHeroConstruct.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "floor/Modules.h"

namespace engine {
class AudioSource;
namespace ui {
class Image;
}
}  // namespace engine

class PageConstructHero : public engine::Script<PageConstructHero> {
 public:
  static void RegisterMethods(engine::MethodRegistry<PageConstructHero>& r) {
    r.Add("ButtonBuyHeroTab", &PageConstructHero::ButtonBuyHeroTab);
    r.Add("ButtonBuySkisTab", &PageConstructHero::ButtonBuySkisTab);
    r.Add("ButtonCoinHeroClick", &PageConstructHero::ButtonCoinHeroClick);
    r.Add("ButtonCoinSkisClick", &PageConstructHero::ButtonCoinSkisClick);
    r.Add("ButtonPlayClick", &PageConstructHero::ButtonPlayClick);
    r.Add("ButtonGoHomeClick", &PageConstructHero::ButtonGoHomeClick);
    r.Add("ButtonRankClick", &PageConstructHero::ButtonRankClick);
    r.Add("ResetValueOriginHero", &PageConstructHero::ResetValueOriginHero);
    r.Add("ResetValueOriginSkis", &PageConstructHero::ResetValueOriginSkis);
  }

  TextRef textKey, textCoin, textHighScore;
  ObjectRef panelBuyHero, panelBuySkis;
  TextRef textValueHero, textValueSkis;
  TextRef textNoteHero, textNoteSkis;
  ObjectRef contentHero, contentSkis;
  ObjectRef itemTempHero, itemTempSkis;
  engine::Vector3 pointShowHero{}, pointShowSkis{};
  engine::Vector3 pointShowThumHero{}, pointShowThumSkis{};
  engine::Vector3 scaleShowHero{1, 1, 1}, scaleShowSkis{1, 1, 1};
  engine::Vector3 scaleShowThumHero{1, 1, 1}, scaleShowThumSkis{1, 1, 1};
  engine::Color colorError{1, 0, 0, 1};
  std::vector<float> valueScrollHero, valueScrollSkis;
  std::vector<ClipRef> audioHero;
  engine::Ref<engine::AudioSource> audioVoice;
  engine::Ref<engine::ui::Image> iconHeroSale, iconSkisSale;
  engine::Color colorOriginButBuyHero = engine::Color::White();
  engine::Color colorOriginButBuySkis = engine::Color::White();
  std::string valueOriginButBuyHero = "10000", valueOriginButBuySkis = "10000";
  ObjectRef heroChooseShow;
  std::string codeHeroChoose = "001", codeSkisChoose = "001";
  int indexChooseHero = 0, indexChooseSkis = 0;
  bool mesLoadListHero = false, mesLoadListSkis = false;
  int runLoadListHero = 0, runLoadListSkis = 0;
  bool showErrorHero = false, showErrorSkis = false;
  TextRef textCharactersA, textCharactersB, textHoverboardA, textHoverboardB, textPlay;
  // Canvas units between neighbouring thumbnails in a list (set by the page's layout).
  float spacingThumb = 0;

  void CallStart();
  void Update() override;
  void FixedUpdate() override;
  void ChangeAllLanguage();
  void ButtonBuyHeroClick(bool playAudio);
  void ButtonBuySkisClick(bool playAudio);
  void ButtonBuyHeroTab() { ButtonBuyHeroClick(true); }
  void ButtonBuySkisTab() { ButtonBuySkisClick(true); }
  void ButtonHeroClick(const std::string& codeHero);
  void ButtonSkisClick(const std::string& codeSkis);
  void ButtonCoinHeroClick();
  void ButtonCoinSkisClick();
  void ButtonPlayClick();
  void ButtonGoHomeClick();
  void ButtonRankClick();
  void LoadListHero();
  void LoadListSkis();
  void LoadHeroChoose();
  void LoadSkisChoose();
  void ResetButtonListHero(const std::string& codeActive);
  void ResetButtonListSkis(const std::string& codeActive);
  void ShowMessageErrorHero(const std::string& textError);
  void ShowMessageErrorSkis(const std::string& textError);
  void ResetValueOriginHero();
  void ResetValueOriginSkis();
  void PlayAudioHero(const ClipRef& clip);

  static PageConstructHero* On(const ObjectRef& root);
  // The code of a hoverboard template ("" for none).
  static std::string SkisId(const engine::GameObject& board);

 private:
  void BuildThumbHero();
  void BuildThumbSkis();
  void LeaveTo(const ObjectRef& root);
  int64_t frameStarted_ = -1;  // the Back key that brought the player here does not leave
};
