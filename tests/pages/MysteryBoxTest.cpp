// The mystery box page on its own: the reward draw and amounts, the stocks and their caps, the
// words shown, the tap lock and the way on when no box is left.
#include "GameFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "floor/Modules.h"
#include "pages/ItemBonusInformation.h"
#include "pages/PageOpenMysteryBox.h"

namespace {

using engine::GameObject;
using testing_support::GameFixture;
using Box = PageOpenMysteryBox;

// The draws sit on both ends of their brackets: 0 to 39 pays coins, 40 to 59 keys, 60 to 74
// hoverboards, 75 to 89 headstarts and 90 to 99 score boosters. A bound moved by one therefore
// fails here, since 39 and 40 must give different rewards.
TEST(MysteryBoxDraw, EachBracketOfTheDrawGivesItsReward) {
  struct Case {
    int r;
    Box::RewardIndex reward;
  };
  for (const Case& c :
       {Case{0, Box::coins}, Case{39, Box::coins}, Case{40, Box::keys}, Case{59, Box::keys},
        Case{60, Box::hoverboards}, Case{74, Box::hoverboards}, Case{75, Box::headstarts},
        Case{89, Box::headstarts}, Case{90, Box::scoreBoosters}, Case{99, Box::scoreBoosters}})
    EXPECT_EQ(Box::RewardFor(c.r), c.reward) << "draw " << c.r;
}

// The halves show how ties are rounded: 150 goes up to 200, 250 goes down to 200 and 350 goes up
// to 400, so a tie goes to the even hundred. 42 would round to nothing and is raised to the
// minimum of 100.
TEST(MysteryBoxDraw, CoinsArePaidInWholeHundredsAndAtLeastOneHundred) {
  for (auto [drawn, paid] : {std::pair{42, 100},
                             {99, 100},
                             {100, 100},
                             {150, 200},
                             {250, 200},
                             {350, 400},
                             {1234, 1200}})
    EXPECT_EQ(Box::CoinsPaid(drawn), paid) << drawn;
}

class MysteryBox : public GameFixture {
 protected:
  // Builds by hand the references the page needs. The box container stays active while the two
  // pages it may lead to are switched off, so a test can tell from the active flags which way the
  // page went.
  MysteryBox() {
    Modules::LoadDataSave();  // as a launch does: the profile exists before anything is saved
    Modules::containOpenBox = world().CreateObject("ContainOpenBox");
    Modules::containAchievement = world().CreateObject("ContainAchievement");
    Modules::containShopItem = world().CreateObject("ContainShopItem");
    Modules::containAchievement->SetActive(false);
    Modules::containShopItem->SetActive(false);
    page_ = world().CreateObject("MainCamera", Modules::containOpenBox.get())->AddComponent<Box>();
    for (const char* name : {"Coins", "Keys", "Boards", "Starts", "Boosters"}) {
      GameObject* t = world().CreateTemplate(name);
      auto* info = t->AddComponent<ItemBonusInformation>();
      // The list size is read before the push, so each template's number is its own place in the
      // list: 0 for Coins up to 4 for Boosters. Info looks templates up by that place, so the
      // names must keep their order.
      info->indexInfo = static_cast<int>(page_->listItemBonus.size());
      info->valueItem = {2, 2};
      page_->listItemBonus.emplace_back(t);
    }
    page_->mysteryBox = world().CreateTemplate("MysteryBox");
    page_->effectAura = world().CreateTemplate("EffectAura");
    page_->containItemBonus =
        world().CreateObject("ContainItemBonus", Modules::containOpenBox.get());
    GameObject* canvas = world().CreateObject("Canvas", Modules::containOpenBox.get());
    for (TextRef* label : {&page_->textKey, &page_->textCoin, &page_->textBox, &page_->textStatus,
                           &page_->textTitleItem, &page_->textNoteItem})
      *label = engine::ui::AddWidget<engine::ui::Text>(*world().CreateObject("Label", canvas));
  }
  const ItemBonusInformation& Info(Box::RewardIndex i) {
    return *page_->listItemBonus[i]->GetComponent<ItemBonusInformation>();
  }
  Box* page_;
};

// Each case holds a reference to a live stock, and the check of "before" also proves that the
// earlier rewards left that stock alone. 9 headstarts plus 3 stop at 10 while the title still says
// 3x. For coins the title names the amount paid: a draw of 42 pays 100, so 50 becomes 150.
TEST_F(MysteryBox, CappedStocksStopAtTheirCapButTheDrawnAmountIsShown) {
  struct Case {
    Box::RewardIndex reward;
    int& stock;
    int before, drawn, after;
    const char* title;
  };
  Modules::totalHeadStart = 9;
  Modules::totalScoreBooster = 6;
  Modules::totalSkis = 9998;
  Modules::totalKey = 1;
  Modules::totalCoin = 50;
  for (const Case& c :
       {Case{Box::headstarts, Modules::totalHeadStart, 9, 3, 10, "3x HEADSTART"},
        Case{Box::scoreBoosters, Modules::totalScoreBooster, 6, 2, 7, "2x SCOREBOOSTER"},
        Case{Box::hoverboards, Modules::totalSkis, 9998, 2, 9999, "2x HOVERBOARD"},
        Case{Box::keys, Modules::totalKey, 1, 3, 4, "3 KEY PACKAGE"},
        Case{Box::coins, Modules::totalCoin, 50, 42, 150, "100 COIN PACKAGE"}}) {
    EXPECT_EQ(c.stock, c.before);
    page_->ApplyReward(c.reward, c.drawn, Info(c.reward));
    EXPECT_EQ(c.stock, c.after) << c.title;
    EXPECT_EQ(page_->textTitleItem->text(), c.title);
    EXPECT_TRUE(page_->textTitleItem->gameObject().activeSelf());
  }
  // Coins are the last case, so the note and the two counters show the state after the whole
  // table.
  EXPECT_EQ(page_->textNoteItem->text(), "You can use it to shop for items and upgrades.");
  EXPECT_EQ(page_->textCoin->text(), "150");
  EXPECT_EQ(page_->textKey->text(), "4");
  // Every stock was saved as it changed.
  RelaunchGame();
  // The stocks are read back from the profile, so the values below depend on ApplyReward having
  // written them; the test itself saves nothing.
  Modules::LoadDataSave();
  EXPECT_EQ(Modules::totalHeadStart, 10);
  EXPECT_EQ(Modules::totalScoreBooster, 7);
  EXPECT_EQ(Modules::totalSkis, 9999);
  EXPECT_EQ(Modules::totalKey, 4);
  EXPECT_EQ(Modules::totalCoin, 150);
}

// Three taps take the page through its states: the first starts the opening, the second comes
// while the page is still locked and must do nothing, the third leaves for the page named in
// nextPageOpenBox.
TEST_F(MysteryBox, ABoxFromTheShopOpensOnceIgnoresTapsWhileOpeningAndGoesBackToTheShop) {
  Modules::nextPageOpenBox = "ShopItems";
  Modules::totalMysteryBox = 0;
  page_->CallStart();
  EXPECT_EQ(page_->textStatus->text(), "Tap to open!");
  EXPECT_FALSE(page_->textTitleItem->gameObject().activeSelf());
  page_->TapScene();
  EXPECT_FALSE(page_->allowTap);
  // 30 frames of 0.02 seconds fall between two moments: the reward is already made (openDone), but
  // allowTap is not yet back. The later half second brings the total to 1.1 seconds, after which
  // taps count again.
  StepSeconds(0.6, 0.02);  // the reward is out...
  EXPECT_TRUE(page_->openDone);
  ASSERT_TRUE(page_->itemBonus);
  EXPECT_EQ(page_->itemBonus->parent(), page_->containItemBonus.get());
  page_->TapScene();  // ...but taps still wait for the end of the opening
  EXPECT_TRUE(Modules::containOpenBox->activeSelf());
  StepSeconds(0.5, 0.02);
  EXPECT_TRUE(page_->allowTap);
  EXPECT_EQ(page_->textStatus->text(), "Tap to continue");
  // The count began at 0, so taking a box off the stock here would have made it negative.
  EXPECT_EQ(Modules::totalMysteryBox, 0) << "a bought box was never counted";
  page_->TapScene();
  EXPECT_FALSE(Modules::containOpenBox->activeSelf());
  EXPECT_TRUE(Modules::containShopItem->activeSelf());
  EXPECT_FALSE(Modules::containAchievement->activeSelf());
}

TEST_F(MysteryBox, AnUnknownNextPageOnlyClosesTheBoxPage) {
  Modules::nextPageOpenBox = "Elsewhere";
  page_->CallStart();
  page_->TapScene();
  // The same 1.1 seconds as in the test above, so the second tap meets an unlocked page and is the
  // one that closes it.
  StepSeconds(1.1, 0.02);
  page_->TapScene();
  EXPECT_FALSE(Modules::containOpenBox->activeSelf());
  EXPECT_FALSE(Modules::containShopItem->activeSelf());
  EXPECT_FALSE(Modules::containAchievement->activeSelf());
}

}  // namespace
