// The save-me box: its countdown, the paid revive, the refusal without keys, and how a run ends
// when the offer is not taken (the first-win bonus once, then straight to the results).
#include <algorithm>

#include "GameFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "floor/Modules.h"
#include "hero/MessageSaveMe.h"
#include "pages/MessageBuyKeys.h"

namespace {

using testing_support::GameFixture;

// Plays the revive offer on a small hand-built screen from its opening to each way it can end, and
// checks keys, coins and which box is left showing. Open sets the number of earlier revives, which
// decides the price, and starts the countdown; after that the test lets time pass, taps outside or
// presses the revive button. The component finds the other boxes and the balances through static
// Modules fields, so a test sets those before it opens the offer.
class SaveMe : public GameFixture {
 protected:
  SaveMe() {
    engine::World& w = world();
    engine::GameObject* canvas = w.CreateObject("Canvas");
    engine::ui::AddWidget<engine::ui::Canvas>(*canvas);
    box = w.CreateObject("MesSaveMe", canvas);
    saveMe = box->AddComponent<MessageSaveMe>();
    saveMe->iconCooldown = engine::ui::AddWidget<engine::ui::Image>(*w.CreateObject("Icon", box));
    saveMe->textKey = engine::ui::AddWidget<engine::ui::Text>(*w.CreateObject("Price", box));
    saveMe->totalTextKey = engine::ui::AddWidget<engine::ui::Text>(*w.CreateObject("Keys", box));
    buyKeys = w.CreateObject("MesNotEnoughKey", canvas);
    buyKeys->AddComponent<MessageBuyKeys>();
    // The other boxes start hidden, so finding one active later shows that the offer opened it.
    buyKeys->SetActive(false);
    bonusBox = w.CreateObject("BonusFirstBox", canvas);
    bonusBox->SetActive(false);
    results = w.CreateObject("ContainAchievement");
    results->SetActive(false);
    Modules::mesSaveMeBox = box;
    Modules::mesNotEnoughKey = buyKeys;
    Modules::bonusFirstBox = bonusBox;
    Modules::containAchievement = results;
    // The offer appears on a finished run; a paid revive is recognised by this turning to play.
    Modules::statusGame = StatusGame::over;
  }

  // Opens the box as the crash does, after `revives` revives in this run.
  void Open(int revives) {
    // Set before StartShowMessage, which writes the price derived from it into textKey.
    Modules::timeSaveMe = revives;
    box->SetActive(true);
    saveMe->StartShowMessage();
  }

  engine::GameObject *box, *buyKeys, *bonusBox, *results;
  MessageSaveMe* saveMe;
};

TEST_F(SaveMe, TheCountdownRunsThreeSecondsThenTheFirstWinBonusEndsTheRun) {
  Modules::totalKey = 3;
  Modules::totalCoin = 100;
  Open(0);
  EXPECT_EQ(saveMe->textKey->text(), "1");
  EXPECT_EQ(saveMe->totalTextKey->text(), "3");
  EXPECT_EQ(saveMe->totalTime, 150);  // 3 s of 0.02 s steps
  // 75 of the 150 steps, so the icon is half full; the tolerance of 0.03 allows about four steps
  // either way.
  StepSeconds(1.5, 0.02);
  EXPECT_NEAR(saveMe->iconCooldown->fillAmount(), 0.5f, 0.03f);
  EXPECT_TRUE(box->activeSelf());

  // 3.1 s in all, five steps beyond the end of the countdown.
  StepSeconds(1.6, 0.02);
  EXPECT_FALSE(saveMe->mesShow);
  EXPECT_FALSE(box->activeSelf());
  EXPECT_EQ(Modules::totalKey, 3);  // nothing was paid
  // The first run without a revive: 5000 coins and the reward hoverboard, once.
  EXPECT_EQ(Modules::bonusFirst, 1);
  EXPECT_EQ(Modules::totalCoin, 5100);
  EXPECT_EQ(std::count(Modules::listSkisUnlock.begin(), Modules::listSkisUnlock.end(),
                       Modules::codeSkisReward),
            1);
  EXPECT_TRUE(bonusBox->activeSelf());
  EXPECT_FALSE(results->activeSelf());

  // Tapping the revive button after the offer has run out does nothing.
  saveMe->ButtonSaveMeClick();
  EXPECT_EQ(Modules::totalKey, 3);
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
}

TEST_F(SaveMe, WithTheBonusGrantedAnUntakenOfferGoesToTheResults) {
  struct Case {
    const char* how;
    bool tapOutside;
  };
  for (Case c : {Case{"the countdown runs out", false}, Case{"a tap beside the box", true}}) {
    SCOPED_TRACE(c.how);
    // Marks the bonus as already granted; otherwise the total would grow by 5000 more.
    Modules::bonusFirst = 1;
    Modules::totalCoin = 100;
    Modules::coinPlayer = 20;
    // The first case leaves the results open, so they are hidden again or the second would pass
    // without doing anything.
    results->SetActive(false);
    Open(0);
    if (c.tapOutside)
      saveMe->PanelOutsideClick();
    else
      StepSeconds(3.1, 0.02);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_TRUE(results->activeSelf());
    EXPECT_EQ(Modules::totalCoin, 120);  // the run's coins, no bonus
    EXPECT_FALSE(bonusBox->activeSelf());
  }
}

TEST_F(SaveMe, KeysBuyTheReviveAtItsDoublingPriceAndTooFewOpenTheBuyKeysBox) {
  struct Case {
    int revives, keys;
    bool revived;
    int keysAfter;
  };
  // The price is 1 shifted left by the revives: 1, 2, 4, 8. One revive and 5 keys leaves 5 - 2 =
  // 3; three revives and 7 keys falls one short of 8, so all 7 stay.
  const Case cases[] = {{0, 1, true, 0}, {1, 5, true, 3},  {2, 4, true, 0},
                        {3, 8, true, 0}, {3, 7, false, 7}, {0, 0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.revives << " revives, " << c.keys << " keys");
    // An earlier case may have revived the hero, which left the status at play.
    Modules::statusGame = StatusGame::over;
    Modules::totalKey = c.keys;
    buyKeys->SetActive(false);
    Open(c.revives);
    EXPECT_EQ(saveMe->textKey->text(), std::to_string(1 << c.revives));
    // One second into the three, so the button is pressed while the offer still stands.
    StepSeconds(1.0, 0.02);
    saveMe->ButtonSaveMeClick();
    // The offer closes on a refusal too, making way for the buy-keys box.
    EXPECT_FALSE(saveMe->mesShow);
    EXPECT_EQ(Modules::totalKey, c.keysAfter);
    EXPECT_EQ(Modules::statusGame, c.revived ? StatusGame::play : StatusGame::over);
    EXPECT_EQ(buyKeys->activeSelf(), !c.revived);
    if (c.revived) {
      // The raised count is what doubles the next price: after a revive at 2 the count is 3, and
      // the price goes from 4 to 8.
      EXPECT_EQ(Modules::timeSaveMe, c.revives + 1);
    }
  }
}

}  // namespace
