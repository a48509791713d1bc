// The shop on the real main scene: the doubling upgrade prices and their cap, refusals for too
// few coins and at the caps with their red notes that return, the stock limits, a bought box
// opening at once, the accordion rows, and the way home.
#include "GameFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/Modules.h"
#include "pages/ButtonBuyItem.h"
#include "pages/ButtonDownItem.h"
#include "pages/ButtonUpgradesItem.h"
#include "pages/PageOpenMysteryBox.h"
#include "pages/PageShopItems.h"
#include "pages/ShopGoods.h"
#include "pages/UpgradesController.h"

namespace {

using engine::GameObject;
using testing_support::GameFixture;

// The price is 500 doubled once per level: level 9 gives 256000. Level 10 would give 512000 and is
// held at the cap, so the last two entries are equal.
TEST(ShopPrices, EachLevelDoublesThePriceUpToTheCap) {
  const char* expected[] = {"500",   "1000",  "2000",   "4000",   "8000",  "16000",
                            "32000", "64000", "128000", "256000", "256000"};
  for (int level = 0; level <= 10; ++level)
    EXPECT_EQ(shop::PriceText(shop::UpgradePrice(level, 256000)), expected[level]) << level;
}

class ShopPage : public GameFixture {
 protected:
  // Takes the player's way in, through the shop button of the main page, and runs a frame before
  // the page is looked up. The tests then start from an active shop container.
  void Open() {
    LoadMainScene();
    Modules::containMainGame->FindDeep("ButtonShop")->GetComponent<engine::ui::Button>()->Click();
    StepFrames(1);
    page = PageShopItems::On(Modules::containShopItem);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Modules::containShopItem->activeSelf());
  }
  GameObject* Row(const char* name) { return Modules::containShopItem->FindDeep(name); }
  // Clicks the row's own buy button and runs one frame, so the checks that follow see what the
  // press changed.
  void Press(GameObject* row) {
    row->FindDeep("ButBuy")->GetComponent<engine::ui::Button>()->Click();
    StepFrames(1);
  }
  static std::string Text(const TextRef& t) { return t ? t->text() : "<none>"; }
  PageShopItems* page = nullptr;
};

TEST_F(ShopPage, AnUpgradeCostsItsLevelsPriceAndIsRefusedWithTooFewCoinsOrAtTheTopLevel) {
  Open();
  page->ButtonUpgradesClick();
  StepFrames(1);  // the rows start once their panel shows
  GameObject* row = Row("RowMagnet");
  ASSERT_NE(row, nullptr);
  auto* upgrade = row->GetComponent<UpgradesController>();
  auto* button = row->FindDeep("ButBuy")->GetComponent<ButtonUpgradesItem>();
  // The price follows from the level before the press: at level 4 it is 8000, so 9000 coins leave
  // 1000. The rows sit on the limits: 499 is one coin short and 500 exactly enough. At level 10
  // too few coins are reported before the top level is. The bar is the level divided by 10.
  struct Case {
    int level, coins;
    int levelAfter, coinsAfter;
    const AllLanguages::Texts* error;  // null: bought
    float barAfter;
  } cases[] = {
      {0, 499, 0, 499, &AllLanguages::shopNotEnough, 0.0f},
      {0, 500, 1, 0, nullptr, 0.1f},
      {4, 9000, 5, 1000, nullptr, 0.5f},
      {9, 256000, 10, 0, nullptr, 1.0f},
      {10, 0, 10, 0, &AllLanguages::shopNotEnough, 1.0f},
      {10, 300000, 10, 300000, &AllLanguages::shopMaxLevel, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Modules::levelUpgradeMagnet = c.level;
    Modules::totalCoin = c.coins;
    // The level and coins were written straight into Modules, so the row has to read them again
    // before it is pressed.
    upgrade->LoadDataNow();
    Press(row);
    EXPECT_EQ(Modules::levelUpgradeMagnet, c.levelAfter);
    EXPECT_EQ(Modules::totalCoin, c.coinsAfter);
    // After a purchase the counter must show the new amount. For a refusal both sides are the same
    // label, so nothing is asked of it.
    EXPECT_EQ(Text(page->textCoin), c.error ? Text(page->textCoin) : std::to_string(c.coinsAfter));
    EXPECT_FLOAT_EQ(upgrade->progressBox->fillAmount(), c.barAfter);
    // The cost shown is that of the next level: after going from 4 to 5 the label reads 16000. At
    // level 10 the cap keeps it at 256000.
    EXPECT_EQ(Text(upgrade->textCost), shop::PriceText(shop::UpgradePrice(c.levelAfter, 256000)));
    // The red note takes the place of the progress bar and gives it back within 1.1 seconds, in
    // its old colour. Waiting for that also lets the next case begin with the bar showing.
    if (c.error) {
      EXPECT_TRUE(button->textNote->gameObject().activeSelf());
      EXPECT_EQ(button->textNote->text(), AllLanguages::Text(*c.error));
      EXPECT_EQ(button->textNote->color(), engine::Color(1, 0, 0, 1));
      EXPECT_FALSE(button->progressBox->activeSelf());
      StepSeconds(1.1);
      EXPECT_FALSE(button->textNote->gameObject().activeSelf());
      EXPECT_TRUE(button->progressBox->activeSelf());
      EXPECT_EQ(button->textNote->color(), button->originColorNote);
    }
  }
  // Saved at once: a second launch reads the level and the coins.
  Modules::levelUpgradeMagnet = 3;
  // Level 3 costs exactly 4000, so the purchase leaves no coins, and both new values can be told
  // from the old ones after the relaunch.
  Modules::totalCoin = 4000;
  upgrade->LoadDataNow();
  Press(row);
  RelaunchGame();
  Modules::LoadDataSave();
  EXPECT_EQ(Modules::levelUpgradeMagnet, 4);
  EXPECT_EQ(Modules::totalCoin, 0);
}

TEST_F(ShopPage, SingleUseGoodsStopAtTheirStockLimits) {
  Open();
  struct Case {
    const char* row;
    int& stock;
    int limit;
  } cases[] = {
      {"RowHoverboard", Modules::totalSkis, 9999},
      {"RowHeadStart", Modules::totalHeadStart, 10},
      {"RowScoreBooster", Modules::totalScoreBooster, 7},
  };
  // The normal note is the translated word, a space and the number owned; the checks for a
  // restored note use the same text.
  const std::string total = AllLanguages::Text(AllLanguages::shopTotal) + " ";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    GameObject* row = Row(c.row);
    ASSERT_NE(row, nullptr);
    auto* button = row->FindDeep("ButBuy")->GetComponent<ButtonBuyItem>();
    // The price is read from the label, so the test holds whatever the goods cost. It must be
    // above 0: with a price of 0 the press with no coins left could not be refused for lack of
    // them.
    const int price = Modules::IntParseFast(button->textCost->text());
    ASSERT_GT(price, 0);
    // One below the limit: bought, the note shows the new stock at once.
    Modules::totalCoin = price;
    // The field is a reference, so this writes the live stock. From one below the limit a single
    // purchase fills it, for example 6 to 7 for the score booster, and uses up all the coins.
    c.stock = c.limit - 1;
    Press(row);
    EXPECT_EQ(c.stock, c.limit);
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(button->textNote->text(), total + std::to_string(c.limit));
    EXPECT_EQ(Text(page->textCoin), "0");
    // Full with too few coins: the coins are named first.
    Press(row);
    EXPECT_EQ(button->textNote->text(), AllLanguages::Text(AllLanguages::shopNotEnough));
    // Lets the first red note run out, so that the next message and its return are those of the
    // second refusal.
    StepSeconds(1.1);
    // Full with coins enough: refused, nothing spent.
    Modules::totalCoin = price;
    Press(row);
    EXPECT_EQ(c.stock, c.limit);
    EXPECT_EQ(Modules::totalCoin, price);
    EXPECT_EQ(button->textNote->text(), AllLanguages::Text(AllLanguages::shopMaxNumber));
    EXPECT_EQ(button->textNote->color(), engine::Color(1, 0, 0, 1));
    StepSeconds(1.1);
    EXPECT_EQ(button->textNote->text(), total + std::to_string(c.limit));
    EXPECT_EQ(button->textNote->color(), button->originColorNote);
  }
}

// The 7 spare coins show that the price was taken exactly once. The purchase also sets
// nextPageOpenBox, which is what brings the box page back here after its last tap.
TEST_F(ShopPage, ABoughtBoxOpensAtOnceAndTheBoxPageComesBackToTheShop) {
  Open();
  GameObject* row = Row("RowChestBox");
  ASSERT_NE(row, nullptr);
  const int price = Modules::IntParseFast(
      row->FindDeep("ButBuy")->GetComponent<ButtonBuyItem>()->textCost->text());
  Modules::totalCoin = price + 7;
  Press(row);
  EXPECT_EQ(Modules::totalCoin, 7);
  EXPECT_EQ(Modules::nextPageOpenBox, "ShopItems");
  EXPECT_TRUE(Modules::containOpenBox->activeSelf());
  EXPECT_FALSE(Modules::containShopItem->activeSelf());
  auto* box = PageOpenMysteryBox::On(Modules::containOpenBox);
  // The first tap opens the box, and 1.2 seconds outlast the opening, during which taps are
  // ignored. The stock of boxes must be 0 afterwards, since this box went straight from purchase
  // to opening.
  box->TapScene();
  StepSeconds(1.2);
  EXPECT_EQ(Modules::totalMysteryBox, 0);
  box->TapScene();
  StepFrames(1);
  EXPECT_TRUE(Modules::containShopItem->activeSelf());
  EXPECT_FALSE(Modules::containOpenBox->activeSelf());
}

// The panels are tried in both directions, because each tab has to hide the other's panel as well
// as show its own. The back key then leaves the shop with the main page active.
TEST_F(ShopPage, TheTabsSwitchThePanelsAndTheBackKeyGoesHome) {
  Open();
  EXPECT_EQ(Text(page->textBuy[2]), AllLanguages::Text(AllLanguages::shopButtonBuy));
  EXPECT_EQ(Text(page->textJetpackNote), AllLanguages::Text(AllLanguages::shopDetailUpgrades) +
                                             " " + AllLanguages::Text(AllLanguages::shopJetpack));
  page->ButtonUpgradesClick();
  EXPECT_FALSE(page->panelBuyItem->activeSelf());
  EXPECT_TRUE(page->panelUpgrades->activeSelf());
  page->ButtonBuyItemClick();
  EXPECT_TRUE(page->panelBuyItem->activeSelf());
  EXPECT_FALSE(page->panelUpgrades->activeSelf());
  TapKey(engine::Key::Back);
  EXPECT_FALSE(Modules::containShopItem->activeSelf());
  EXPECT_TRUE(Modules::containMainGame->activeSelf());
}

// The lambdas look each row up by name. The heights come from the layout element, whose preferred
// height moves the rows below, while "top" reads the position that results from it.
TEST_F(ShopPage, ARowOpensAndClosesInItsStepsAndOpeningOneClosesTheOthers) {
  Open();
  page->ButtonUpgradesClick();
  StepFrames(1);
  auto handle = [&](const char* row) {
    return Row(row)->Find("AllElements/ButDown")->GetComponent<ButtonDownItem>();
  };
  auto height = [&](const char* row) {
    return Row(row)->GetComponent<engine::ui::LayoutElement>()->preferredHeight;
  };
  auto press = [&](const char* row) { handle(row)->GetComponent<engine::ui::Button>()->Click(); };
  auto top = [&](const char* row) { return Row(row)->transform().localPosition().y; };
  ButtonDownItem* jetpack = handle("RowJetpack");
  const float closed = jetpack->minHeightItem, open = jetpack->maxHeightItem;
  const int steps = jetpack->timeRun;
  ASSERT_LT(closed, open);
  ASSERT_GT(steps, 1);
  // A row moves by an equal share of the difference in each physics step, so its height is known
  // exactly after any number of steps.
  const float step = (open - closed) / static_cast<float>(steps);
  const float sneakerTop = top("RowSneaker");
  EXPECT_EQ(height("RowJetpack"), closed);

  press("RowJetpack");
  StepFrames(1, 0.02);  // one physics step a frame
  EXPECT_FLOAT_EQ(height("RowJetpack"), closed + step);
  // Were this press accepted, the row would turn back; instead it must be fully open after the
  // remaining steps. The frames run include one more than the movement needs.
  press("RowJetpack");  // while it moves, a press does nothing
  StepFrames(steps, 0.02);
  EXPECT_FLOAT_EQ(height("RowJetpack"), open);
  EXPECT_TRUE(jetpack->statusOpen);
  EXPECT_FALSE(jetpack->mesRun);
  // Heights count upwards, so the row below has moved down by the full difference between open and
  // closed.
  EXPECT_FLOAT_EQ(top("RowSneaker"), sneakerTop - (open - closed)) << "the rows under it move";

  // Opening another row closes this one, both in the same steps.
  press("RowMagnet");
  // While one row gains a step the other loses one, so their heights add up to closed plus open
  // throughout and the rows below both keep their place.
  StepFrames(1, 0.02);
  EXPECT_FLOAT_EQ(height("RowMagnet"), closed + step);
  EXPECT_FLOAT_EQ(height("RowJetpack"), open - step);
  StepFrames(steps, 0.02);
  EXPECT_FLOAT_EQ(height("RowMagnet"), open);
  EXPECT_FLOAT_EQ(height("RowJetpack"), closed);
  EXPECT_FALSE(jetpack->statusOpen);
  EXPECT_TRUE(handle("RowMagnet")->statusOpen);

  // A press on an open row closes it.
  press("RowMagnet");
  StepFrames(steps + 1, 0.02);
  EXPECT_FLOAT_EQ(height("RowMagnet"), closed);
  EXPECT_FALSE(handle("RowMagnet")->statusOpen);
}

TEST_F(ShopPage, ARowOpenedLowOnTheScreenPullsTheListUpWhileItOpens) {
  Open();
  page->ButtonUpgradesClick();
  StepFrames(1);
  ButtonDownItem* row =
      Row("RowHoverboardU")->Find("AllElements/ButDown")->GetComponent<ButtonDownItem>();
  // The list's place is noted once, before the loop, because both cases have to end where they
  // began.
  auto* list = row->objParent->GetComponent<engine::ui::RectTransform>();
  const float start = list->anchoredPosition().y, across = list->anchoredPosition().x;
  struct Case {
    float pointerY;  // reference screen units from the bottom
    bool pulls;
  };
  // One press is 40 units below the row's limit pointWorld and one 40 above it. The limit is in
  // reference units, so the pointer's height is scaled to the real screen before it is used.
  for (const Case c : {Case{row->pointWorld - 40, true}, Case{row->pointWorld + 40, false}}) {
    const float screenHeight = static_cast<float>(world().input().screenHeight());
    PointerMove({40, c.pointerY * screenHeight / Modules::KTCScenes.second});
    StepFrames(1);
    row->ButtonDown();
    // Whether to pull is decided at the press. From then on each physics step lifts the list by
    // stepRun, so three steps give three times that, or nothing for the higher press.
    EXPECT_EQ(row->pullUp, c.pulls) << c.pointerY;
    StepFrames(3, 0.02);
    EXPECT_FLOAT_EQ(list->anchoredPosition().y, start + (c.pulls ? 3 * row->stepRun : 0))
        << c.pointerY;
    // Meanwhile the list neither glides nor springs back; afterwards it does again.
    EXPECT_EQ(row->myScrollrect->elasticity, 0) << c.pointerY;
    EXPECT_EQ(row->myScrollrect->decelerationRate, 0) << c.pointerY;
    // Enough steps to finish the opening. The scroll area then gets back its own elasticity and
    // deceleration, which had been held at 0 so that they would not work against the pull.
    StepFrames(row->timeRun, 0.02);
    // Done, the list is back inside its limits: it is shorter than its view.
    EXPECT_FLOAT_EQ(list->anchoredPosition().y, start) << c.pointerY;
    EXPECT_FLOAT_EQ(list->anchoredPosition().x, across) << "it scrolls up and down only";
    EXPECT_GT(row->myScrollrect->elasticity, 0) << c.pointerY;
    EXPECT_EQ(row->myScrollrect->elasticity, row->originElas) << c.pointerY;
    EXPECT_EQ(row->myScrollrect->decelerationRate, row->originDeceler) << c.pointerY;
    // Closes the row again and waits for it, so the second case also starts with a closed row.
    row->ButtonUp();
    StepFrames(row->timeRun + 1, 0.02);
  }
}

}  // namespace
