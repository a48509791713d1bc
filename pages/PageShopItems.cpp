/*
 * Runs the frame of the shop around its goods: CallStart writes the texts and totals and starts
 * the score count, two tab buttons swap the panels, and three buttons or the Back key lead to
 * other pages. Totals and page roots come from Modules. On leaving, the target's root is switched
 * on and the shop's off before Roof() is asked to start or reset anything, so the target is
 * already active by then.
 */
#include "PageShopItems.h"

#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/EffectUpScore.h"
#include "floor/RoofLinks.h"
#include "pages/BuyItemController.h"
#include "platform/AndroidTool.h"

namespace {
// The first two buy buttons pay with a watched advert: their label is the same in every
// language.
const char* const kWatchVideo = "看视频获得";

void Write(const TextRef& label, const AllLanguages::Texts& key, bool fontB = false) {
  AllLanguages::SetText(label.get(), key, fontB);
}

// "Increase time to use" and the row's name.
void WriteUpgradeNote(const TextRef& label, const AllLanguages::Texts& name) {
  if (!label) return;
  // The note is joined from two translated texts, so it cannot go through Write, which takes a
  // single one.
  label->SetFont(AllLanguages::FontB());
  label->SetText(AllLanguages::Text(AllLanguages::shopDetailUpgrades) + " " +
                 AllLanguages::Text(name));
}

void ButtonSound() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}
}  // namespace

// A missing root, camera or component all give null, so one check is enough for the caller.
PageShopItems* PageShopItems::On(const ObjectRef& root) {
  if (!root) return nullptr;
  engine::GameObject* camera = root->Find("MainCamera");
  return camera ? camera->GetComponent<PageShopItems>() : nullptr;
}

void PageShopItems::CallStart() {
  frameStarted_ = world().time().frameCount();
  ChangeAllLanguage();
  UpdateCoins();
  UpdateKeys();
  if (textHighScore)
    if (auto* count = textHighScore->gameObject().GetComponent<EffectUpScore>())
      count->StartEffect(Modules::totalScore);
}

void PageShopItems::Update() {
  // The press that opened the shop still counts as down in that frame, and without the frame check
  // it could close the shop at once.
  if (world().input().GetKeyDown(engine::Key::Back) && world().time().frameCount() != frameStarted_)
    ButtonGoHomeClick();
}

// Only copies the total into the label, so it has to be called again after each change of
// Modules::totalCoin; UpdateKeys works the same way for keys.
void PageShopItems::UpdateCoins() {
  if (textCoin) textCoin->SetText(std::to_string(Modules::totalCoin));
}

void PageShopItems::UpdateKeys() {
  if (textKey) textKey->SetText(std::to_string(Modules::totalKey));
}

void PageShopItems::ChangeAllLanguage() {
  using L = AllLanguages;
  Write(textBuyItemA, L::shopBuyItem);
  Write(textBuyItemB, L::shopBuyItem);
  Write(textUpgradeA, L::shopUpgrades);
  Write(textUpgradeB, L::shopUpgrades);
  Write(textBuyCoins, L::shopBuyCoin);
  Write(textBuyKeys, L::shopBuyKey);
  Write(textSingleUse, L::shopSingleUse);
  Write(textPlay, L::menuPlay);
  for (size_t i = 0; i < textBuy.size(); ++i) {
    if (!textBuy[i]) continue;
    // The position in textBuy decides the label: 0 and 1 get the fixed advert text, 2 and up the
    // translated one. Reordering the list would put the advert text on the wrong buttons.
    if (i < 2) {
      textBuy[i]->SetFont(L::FontA());
      textBuy[i]->SetText(kWatchVideo);
    } else {
      Write(textBuy[i], L::shopButtonBuy);
    }
  }
  // The hoverboard is on both tabs, once as a stock and once as an upgrade, so its name goes to
  // two labels.
  Write(textHoverboard, L::shopHoverboard);
  Write(textHoverboardU, L::shopHoverboard);
  Write(textHoverboardNote, L::shopDetailHoverboard, true);
  Write(textChestBox, L::shopChestBox);
  Write(textChestBoxNote, L::shopDetailChestbox, true);
  Write(textHeadStart, L::shopHeadStart);
  Write(textHeadStartNote, L::shopDetailHeadstart, true);
  Write(textScoreBooster, L::shopScoreBooster);
  Write(textScoreBoosterNote, L::shopDetailScoreBooster, true);
  Write(textJetpack, L::shopJetpack);
  Write(textSuperSneaker, L::shopSneaker);
  Write(textMagnet, L::shopCoinMagnet);
  Write(textMultiplier, L::shop2xMultiplier);
  Write(textHoverbike, L::shopHoverbike);
  WriteUpgradeNote(textJetpackNote, L::shopJetpack);
  WriteUpgradeNote(textSuperSneakerNote, L::shopSneaker);
  WriteUpgradeNote(textMagnetNote, L::shopCoinMagnet);
  WriteUpgradeNote(textMultiplierNote, L::shop2xMultiplier);
  WriteUpgradeNote(textHoverbikeNote, L::shopHoverbike);
  WriteUpgradeNote(textHoverboardUNote, L::shopHoverboard);
  // The rows hold data of their own, which their components load again here; a row that is empty
  // or has no such component is passed over.
  for (const ObjectRef& row : listSingleItems)
    if (row)
      if (auto* stock = row->GetComponent<BuyItemController>()) stock->LoadDataNow();
}

// One flag drives both panels with opposite values, so the two tabs can never be shown together.
void PageShopItems::ShowPanel(bool buyItems) {
  AndroidTool::single().Ad2Func();
  ButtonSound();
  if (panelBuyItem) panelBuyItem->SetActive(buyItems);
  if (panelUpgrades) panelUpgrades->SetActive(!buyItems);
}

void PageShopItems::ButtonBuyItemClick() {
  ShowPanel(true);
}

void PageShopItems::ButtonUpgradesClick() {
  ShowPanel(false);
}

void PageShopItems::ButtonPlayClick() {
  Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
  // Set before the calls to Roof() below, so that whatever they run already sees the flag.
  Modules::autoTapPlay = true;
  if (Modules::containMainGame) Modules::containMainGame->SetActive(true);
  if (Modules::containShopItem) Modules::containShopItem->SetActive(false);
  if (Modules::statusGame == StatusGame::over)
    Roof().ResetMainPage();
  else
    Roof().CheckTapNow();
}

void PageShopItems::ButtonGoHomeClick() {
  ButtonSound();
  if (Modules::containMainGame) Modules::containMainGame->SetActive(true);
  if (Modules::containShopItem) Modules::containShopItem->SetActive(false);
  // Unlike ButtonPlayClick, this leaves autoTapPlay alone and does not call CheckTapNow; it only
  // brings the main page back, reset if the run was over.
  if (Modules::statusGame == StatusGame::over) Roof().ResetMainPage();
}

void PageShopItems::ButtonRankClick() {
  AndroidTool::single().Ad2Func();
  ButtonSound();
  if (Modules::containAchievement) Modules::containAchievement->SetActive(true);
  if (Modules::containShopItem) Modules::containShopItem->SetActive(false);
  // StartPage gets the object itself rather than the reference, so the root is checked again
  // before it is dereferenced.
  if (Modules::containAchievement) Roof().StartPage(*Modules::containAchievement);
}
