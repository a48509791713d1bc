/*
 * Opens boxes one at a time with two flags: allowTap shuts out taps during an opening, and
 * openDone tells whether the next tap opens the box or moves on. CallStart lays out a closed box,
 * TapScene plays the opening and schedules CreateItemBonus and AllowClickTap by name, and
 * CreateItemBonus draws the reward, which ApplyReward books and shows. The tap after that runs
 * CallStart again while boxes remain, or else hands over to the next page. The box count and the
 * player's stocks live in Modules.
 */
#include "PageOpenMysteryBox.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/Counts.h"
#include "floor/RoofLinks.h"
#include "floor/SceneAnimation.h"
#include "pages/ItemBonusInformation.h"

using engine::GameObject;

namespace {
constexpr float kBoxGoneSeconds = 0.4f;  // the opening box's clip, then it goes
constexpr float kTapLockSeconds = 1.0f;  // from the opening tap until taps count again

void SetNumber(const TextRef& label, int value) {
  if (label) label->SetText(std::to_string(value));
}

// Clears the reference along with the object, so a second call does nothing and the page keeps no
// pointer to a destroyed copy.
void Drop(engine::World& w, ObjectRef& copy) {
  if (copy) w.Destroy(copy.get());
  copy = nullptr;
}

// Stocks with a cap: the amount is added, then the stock cut to its cap.
void AddCapped(int& stock, int amount, int cap) {
  // With 8 in stock, a cap of 10 and 5 added, the stock ends at 10 and the other 3 are lost.
  AddTo(stock, amount);
  stock = std::min(stock, cap);
}
}  // namespace

PageOpenMysteryBox* PageOpenMysteryBox::On(const ObjectRef& root) {
  if (!root) return nullptr;
  GameObject* camera = root->Find("MainCamera");
  return camera ? camera->GetComponent<PageOpenMysteryBox>() : nullptr;
}

// The limits are cumulative, so the gaps between them are the odds: 40 in 100 for coins, 20 for
// keys, 15 each for hoverboards and headstarts, 10 for score boosters. A draw of exactly 60 is no
// longer keys but hoverboards.
PageOpenMysteryBox::RewardIndex PageOpenMysteryBox::RewardFor(int r) {
  if (r < 40) return coins;
  if (r < 60) return keys;
  if (r < 75) return hoverboards;
  if (r < 90) return headstarts;
  return scoreBoosters;
}

int PageOpenMysteryBox::CoinsPaid(int amount) {
  const int atLeast = std::max(amount, 100);
  // Dividing as a double keeps the fraction that the rounding needs: 250 becomes 2.5 and pays 200,
  // 251 pays 300, and 40 has already been lifted to 100.
  return 100 * engine::Mathf::RoundToInt(static_cast<double>(atLeast) / 100.0);
}

void PageOpenMysteryBox::CallStart() {
  frameStarted_ = world().time().frameCount();
  openDone = false;
  allowTap = true;
  SetNumber(textKey, Modules::totalKey);
  SetNumber(textCoin, Modules::totalCoin);
  SetNumber(textBox, Modules::totalMysteryBox);

  engine::World& w = world();
  // CallStart runs again for each further box, so the copies of the round before have to go first
  // or they would pile up under the page.
  Drop(w, mysteryBoxUse);
  Drop(w, effectAuraUse);
  Drop(w, itemBonus);
  if (mysteryBox) mysteryBoxUse = w.Instantiate(*mysteryBox, Modules::containOpenBox.get());
  if (effectAura) effectAuraUse = w.Instantiate(*effectAura, Modules::containOpenBox.get());

  if (textTitleItem) textTitleItem->gameObject().SetActive(false);
  if (textNoteItem) textNoteItem->gameObject().SetActive(false);
  if (textStatus) {
    textStatus->SetFont(AllLanguages::FontA());
    textStatus->SetText(AllLanguages::Text(AllLanguages::otherTapOpen));
  }
}

void PageOpenMysteryBox::Update() {
  // A key counts as pressed for its whole frame, so without the frame check the press that led to
  // CallStart could also open the box.
  if (world().input().GetKeyDown(engine::Key::Back) && world().time().frameCount() != frameStarted_)
    TapScene();
}

void PageOpenMysteryBox::TapScene() {
  if (!allowTap) return;
  engine::World& w = world();
  if (!openDone) {
    // Locked before anything is scheduled, so that a quick second tap cannot schedule a second
    // reward for the same box.
    allowTap = false;
    Modules::PlayAudioClipFree(Modules::audioOpenBox, false);
    if (mysteryBoxUse) {
      FireTrigger(*mysteryBoxUse, "TriOpen");
      w.Destroy(mysteryBoxUse.get(), kBoxGoneSeconds);
    }
    if (effectExplosion) {
      GameObject* burst =
          w.Instantiate(*effectExplosion, engine::Vector3{0, 0, 0}, engine::Quaternion::Identity());
      // Under the page, so that it goes with the page if the player leaves at once.
      burst->SetParent(Modules::containOpenBox.get(), true);
    }
    // The reward has to appear before taps count again, so timeCreateItem must stay below
    // kTapLockSeconds. With 0.5 s against 1 s, openDone is already true when the lock lifts;
    // otherwise a tap would start the opening a second time.
    Invoke("CreateItemBonus", timeCreateItem);
    Invoke("AllowClickTap", kTapLockSeconds);
    return;
  }

  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // CreateItemBonus has already taken the opened box off, so this is the number still closed.
  if (Modules::totalMysteryBox >= 1) {
    CallStart();
    return;
  }
  // With any other name next stays null, and this page closes without opening another.
  const ObjectRef* next = nullptr;
  if (Modules::nextPageOpenBox == "ShowAchievement")
    next = &Modules::containAchievement;
  else if (Modules::nextPageOpenBox == "ShopItems")
    next = &Modules::containShopItem;
  if (next && *next) {
    (*next)->SetActive(true);
    Roof().StartPage(**next);
  }
  if (Modules::containOpenBox) Modules::containOpenBox->SetActive(false);
}

void PageOpenMysteryBox::CreateItemBonus() {
  if (effectAuraUse)
    if (auto* animator = effectAuraUse->GetComponent<engine::Animator>()) {
      animator->ResetTrigger("TriOpen");
      animator->SetTrigger("TriOpen");
    }

  const RewardIndex index = RewardFor(world().random().Range(0, 100));
  // The enum value is also the position in listItemBonus, so the models must be listed in the
  // order of RewardIndex.
  const auto slot = static_cast<size_t>(index);
  const ItemBonusInformation* info = nullptr;
  if (slot < listItemBonus.size() && listItemBonus[slot]) {
    GameObject* model = world().Instantiate(*listItemBonus[slot], containItemBonus.get());
    model->transform().SetLocalPosition({0, 0, 0});
    model->transform().SetLocalEulerAngles({0, 0, 0});
    itemBonus = model;
    info = model->GetComponent<ItemBonusInformation>();
    if (containItemBonus) FireTrigger(*containItemBonus, "TriOpen");
  }
  if (!info) {
    engine::Log::Error("mystery box: reward " + std::to_string(slot) +
                       " has no model with its information");
  } else {
    const int amount =
        engine::Mathf::RoundToInt(world().random().Range(info->valueItem.x, info->valueItem.y));
    ApplyReward(index, amount, *info);
  }

  // The box is used up even if no reward could be given, so a gap in the list cannot hold the
  // player on the same box.
  Modules::totalMysteryBox = std::max(Modules::totalMysteryBox - 1, 0);
  if (textStatus) textStatus->SetText(AllLanguages::Text(AllLanguages::otherTapContinue));
  openDone = true;
}

void PageOpenMysteryBox::ApplyReward(RewardIndex index, int amount,
                                     const ItemBonusInformation& info) {
  // This is the number in the title. For coins it becomes the rounded sum, so that the title
  // matches what the profile receives; for the capped stocks it stays the drawn amount.
  int shown = amount;
  switch (index) {
    case coins:
      shown = CoinsPaid(amount);
      AddTo(Modules::totalCoin, shown);
      SetNumber(textCoin, Modules::totalCoin);
      Modules::SaveCoin();
      break;
    case keys:
      AddTo(Modules::totalKey, amount);
      SetNumber(textKey, Modules::totalKey);
      Modules::SaveKey();
      break;
    case hoverboards:
      AddCapped(Modules::totalSkis, amount, Modules::maxHoverboard);
      Modules::SaveSkis();
      break;
    case headstarts:
      AddCapped(Modules::totalHeadStart, amount, Modules::maxHeadstart);
      Modules::SaveHeadStart();
      break;
    case scoreBoosters:
      AddCapped(Modules::totalScoreBooster, amount, Modules::maxScorebooster);
      Modules::SaveScoreBooster();
      break;
  }
  // The texts are chosen by the model's indexInfo, not by the reward index. A negative value turns
  // into a huge unsigned one here and fails both bounds checks.
  const auto entry = static_cast<size_t>(info.indexInfo);
  // Coins and keys read like "300 name", the other goods like "2x name".
  const std::string suffix = index == coins || index == keys ? "" : "x";
  if (textTitleItem && entry < AllLanguages::otherNameItemBonus.size()) {
    textTitleItem->SetFont(AllLanguages::FontA());
    textTitleItem->SetText(std::to_string(shown) + suffix + " " +
                           AllLanguages::Text(AllLanguages::otherNameItemBonus[entry]));
    textTitleItem->gameObject().SetActive(true);
  }
  if (textNoteItem && entry < AllLanguages::otherInfoItemBonus.size()) {
    textNoteItem->SetFont(AllLanguages::FontB());
    textNoteItem->SetText(AllLanguages::Text(AllLanguages::otherInfoItemBonus[entry]));
    textNoteItem->gameObject().SetActive(true);
  }
}
