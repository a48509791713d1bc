// The shop: coins buy single-use goods (hoverboards, a mystery box, headstarts, score boosters)
// on one tab and levels of the six power-ups on the other. It sits on "MainCamera" of
// Modules::containShopItem; whoever opens it activates the root and calls CallStart.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "floor/Modules.h"

class PageShopItems : public engine::Script<PageShopItems> {
 public:
  static void RegisterMethods(engine::MethodRegistry<PageShopItems>& r) {
    r.Add("ButtonBuyItemClick", &PageShopItems::ButtonBuyItemClick);
    r.Add("ButtonUpgradesClick", &PageShopItems::ButtonUpgradesClick);
    r.Add("ButtonPlayClick", &PageShopItems::ButtonPlayClick);
    r.Add("ButtonGoHomeClick", &PageShopItems::ButtonGoHomeClick);
    r.Add("ButtonRankClick", &PageShopItems::ButtonRankClick);
  }

  TextRef textBuyItemA, textBuyItemB, textUpgradeA, textUpgradeB;
  TextRef textBuyCoins, textBuyKeys, textSingleUse, textPlay;
  TextRef textHoverboard, textHoverboardU, textHoverboardNote;
  TextRef textChestBox, textChestBoxNote, textHeadStart, textHeadStartNote;
  TextRef textScoreBooster, textScoreBoosterNote;
  TextRef textJetpack, textSuperSneaker, textMagnet, textMultiplier, textHoverbike;
  TextRef textJetpackNote, textSuperSneakerNote, textMagnetNote, textMultiplierNote,
      textHoverbikeNote, textHoverboardUNote;
  TextRef textKey, textCoin, textHighScore;
  ObjectRef panelBuyItem, panelUpgrades;
  std::vector<TextRef> textBuy;            // the buy buttons' labels
  std::vector<ObjectRef> listSingleItems;  // the rows with a stock line

  void CallStart();
  void Update() override;
  void UpdateCoins();
  void UpdateKeys();
  void ChangeAllLanguage();
  void ButtonBuyItemClick();
  void ButtonUpgradesClick();
  void ButtonPlayClick();
  void ButtonGoHomeClick();
  void ButtonRankClick();

  // The page's controller under a page root, or none.
  static PageShopItems* On(const ObjectRef& root);

 private:
  void ShowPanel(bool buyItems);
  int64_t frameStarted_ = -1;  // the Back key that brought the player here does not leave
};
