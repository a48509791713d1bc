// The mystery box page: the boxes picked up in a run (or one bought in the shop) open one tap
// at a time, each with its sound, a burst and one random reward (coins, keys, hoverboards,
// headstarts or score boosters) that is added to the profile and saved. Once none is left a tap
// goes on to the page Modules::nextPageOpenBox names. It sits on "MainCamera" of
// Modules::containOpenBox.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "floor/Modules.h"

class ItemBonusInformation;

class PageOpenMysteryBox : public engine::Script<PageOpenMysteryBox> {
 public:
  static void RegisterMethods(engine::MethodRegistry<PageOpenMysteryBox>& r) {
    r.Add("TapScene", &PageOpenMysteryBox::TapScene);
    r.Add("CreateItemBonus", &PageOpenMysteryBox::CreateItemBonus);
    r.Add("AllowClickTap", &PageOpenMysteryBox::AllowClickTap);
  }

  // The rewards in the order of the draw's brackets.
  enum RewardIndex { coins = 0, keys = 1, hoverboards = 2, headstarts = 3, scoreBoosters = 4 };

  std::vector<ObjectRef> listItemBonus;  // one reward model per index, each with its information
  ObjectRef containItemBonus;            // parent of the shown reward; animator "TriOpen"
  ObjectRef mysteryBox, effectAura;      // templates of the closed box and its glow
  ObjectRef effectExplosion;             // template of the opening burst (optional)
  TextRef textKey, textCoin, textBox;
  TextRef textStatus;
  TextRef textTitleItem, textNoteItem;
  float timeCreateItem = 0.5f;  // seconds from the tap to the reward
  bool openDone = false;
  bool allowTap = true;
  ObjectRef mysteryBoxUse, effectAuraUse, itemBonus;

  void CallStart();
  void Update() override;
  void TapScene();
  void CreateItemBonus();
  void AllowClickTap() { allowTap = true; }

  // The reward of a draw r in 0..99.
  static RewardIndex RewardFor(int r);
  // A drawn coin amount as paid: at least 100, in whole hundreds (halves to even).
  static int CoinsPaid(int amount);
  // The page's controller under a page root, or none.
  static PageOpenMysteryBox* On(const ObjectRef& root);
  // Adds a drawn amount of a reward to the profile, saves it and shows it in words.
  void ApplyReward(RewardIndex index, int amount, const ItemBonusInformation& info);

 private:
  int64_t frameStarted_ = -1;  // the Back key that opened the page is not a tap on it
};
