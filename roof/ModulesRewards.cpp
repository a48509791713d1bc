// Rewards of missions, challenges and the bonus road's box, and the in-run mission and challenge
// panels.
#include "PageMainGame.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "floor/Counts.h"
#include "floor/MissionRecords.h"
#include "roof/GameRoof.h"

using engine::GameObject;

namespace {
engine::ui::Text* TextOf(GameObject* o) {
  return o ? o->GetComponent<engine::ui::Text>() : nullptr;
}

// Coin rewards are paid in whole hundreds, at least one.
int RoundCoins(int amount) {
  // The minimum is applied before the rounding: 30 becomes 100, while 260 is rounded from 2.6 to 3
  // and pays 300.
  const int atLeast = std::max(amount, 100);
  return engine::Mathf::RoundToInt(static_cast<double>(atLeast) / 100.0) * 100;
}
}  // namespace

// Pays a reward and then shows it. indexBonus picks both the stock to raise and the icon in
// listIconBonus, so the order of that list has to match the cases here. The stock is saved before
// the panel is touched, so a missing panel costs the player the display, not the reward.
void GameRoof::BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus,
                                      engine::Vector3 /*position*/) {
  int granted = valueBonus;
  PageMainGame* page = PageMainGame::Main();
  switch (indexBonus) {
    case 0:
      // The rounded amount replaces the asked one, so the panel below shows the coins really paid.
      granted = RoundCoins(valueBonus);
      AddTo(totalCoin, granted);
      SaveCoin();
      break;
    case 1:
      AddTo(totalKey, granted);
      SaveKey();
      break;
    case 2:
      // The stock stops at its maximum: 3 more on top of 2 with a maximum of 4 leaves 4.
      totalSkis = std::min(totalSkis + granted, maxHoverboard);
      SaveSkis();
      break;
    case 3:
      totalHeadStart = std::min(totalHeadStart + granted, maxHeadstart);
      SaveHeadStart();
      // The buy buttons depend on the stock of head starts, so they are made again after it
      // changes; score boosters do the same.
      if (page) page->ReCreateButtonItemBuys();
      break;
    case 4:
      totalScoreBooster = std::min(totalScoreBooster + granted, maxScorebooster);
      SaveScoreBooster();
      if (page) page->ReCreateButtonItemBuys();
      break;
    // An unknown index pays nothing, yet the panel still opens with the title and amount.
    default:
      break;
  }
  GameObject* panel = panelBonus.get();
  if (!panel) return;
  panel->SetActive(true);
  GameObject* content = panel->GetChild(1);
  if (!content) return;
  if (GameObject* icon = content->GetChild(0))
    if (auto* image = icon->GetComponent<engine::ui::Image>())
      if (listIconBonus && indexBonus >= 0 && indexBonus < static_cast<int>(listIconBonus->size()))
        image->SetSprite((*listIconBonus)[static_cast<size_t>(indexBonus)]);
  if (auto* amount = TextOf(content->GetChild(1))) amount->SetText("x" + std::to_string(granted));
  if (GameObject* titleObject = content->GetChild(2)) {
    titleObject->SetActive(!title.empty());
    if (auto* label = TextOf(titleObject)) label->SetText(title);
  }
}

void GameRoof::UpdateValueMissions() {
  GameObject* panel = panelMissions.get();
  if (!panel) return;
  if (GameObject* icon = panel->Find("IconMissions"))
    if (auto* image = icon->GetComponent<engine::ui::Image>())
      if (listMissions && indexItemMissions >= 0 &&
          indexItemMissions < static_cast<int>(listMissions->size()))
        image->SetSprite((*listMissions)[static_cast<size_t>(indexItemMissions)].icon);
  if (auto* label = TextOf(panel->Find("TextMissions/TextMissions")))
    label->SetText(std::to_string(runItemMissions) + "/" + std::to_string(totalItemMissions));
}

// Rebuilds the row of challenge letters from scratch. The child named "Text" serves as the first
// letter and as the template for the others, so it is kept while its siblings are destroyed.
void GameRoof::UpdateValueChallenge() {
  GameObject* panel = panelChallenge.get();
  GameObject* content = panel ? panel->Find("Content") : nullptr;
  if (!content) return;
  GameObject* first = content->Find("Text");
  engine::World& w = *engine::World::Current();
  // The walk goes by index and relies on Destroy leaving the child list as it is for now; removal
  // on the spot would make it skip children.
  for (size_t i = 0; i < content->childCount(); ++i)
    if (content->GetChild(i) != first) w.Destroy(content->GetChild(i));
  if (!first) return;
  const engine::Color collected(1, 0.92156863f, 0.015686275f, 1);
  const engine::Color missing(0, 40.0f / 255, 70.0f / 255, 1);
  // The offset is counted from the first letter: with a width of 60, the third letter (i = 2)
  // stands 120 to its right.
  for (size_t i = 0; i < listTextRequire.size(); ++i) {
    GameObject* letter = i == 0 ? first : w.Instantiate(*first, content);
    // Copies keep the first letter's place; each goes one letter width further along.
    if (auto* rect = letter->GetComponent<engine::ui::RectTransform>(); rect && i > 0)
      if (auto* lead = first->GetComponent<engine::ui::RectTransform>())
        rect->SetAnchoredPosition(lead->anchoredPosition() +
                                  engine::Vector2(lead->sizeDelta().x * static_cast<float>(i), 0));
    if (auto* label = TextOf(letter)) {
      label->SetText(listTextRequire[i]);
      // Colour goes by count, not by comparing letters: with two collected, letters 0 and 1 get
      // the collected colour and the rest the missing one.
      label->SetColor(i < listTextColect.size() ? collected : missing);
    }
  }
}
