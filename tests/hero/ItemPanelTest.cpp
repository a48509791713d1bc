// Timer panels: their slots and places in two columns, the drop into a freed row, the bar that
// empties, and the lock of the head-start button that follows the hoverbike rule.
#include "ItemWorld.h"
#include "engine/ui/Image.h"
#include "roof/ButtonItemBuy.h"

namespace hero_test {
namespace {

// Checks where timer panels stand, how they close ranks when one ends, what they display, and how
// the hoverbike rule reaches the shop button's lock. Panels are opened through
// Modules::SetPanelShowItem or by running an item on the hero, and are then looked up by kind.
// Even slots lie in the left column at x = -490 and odd ones in the right column at x = 250, with
// 60 units between rows. Stock decides which columns are open, so it is set before the first panel
// is asked for.
class TimerPanels : public ItemWorld {};

// The row is the slot divided by two, rounded down: slot 5 is odd, so x = 250, and 5 / 2 = 2 gives
// y = 120.
struct Place {
  int slot;
  float x, y;
};

TEST_F(TimerPanels, PanelsTakeTheFirstFreeSlotOfTheirColumns) {
  struct Case {
    const char* name;
    int headStarts;
    std::vector<Place> places;
  } cases[] = {
      {"both columns without buy buttons", 0, {{0, -490, 0}, {1, 250, 0}, {2, -490, 60}}},
      {"the right column beside head starts", 2, {{1, 250, 0}, {3, 250, 60}, {5, 250, 120}}},
  };
  const TypeItems kinds[] = {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    RunningWithItems();
    // With head starts in stock the left column is left out, so the panels get slots 1, 3 and 5
    // where they would otherwise get 0, 1 and 2.
    Modules::totalHeadStart = c.headStarts;
    for (TypeItems kind : kinds) Modules::SetPanelShowItem(kind, {});
    // Gives the panels time to come to rest before their positions are compared exactly.
    StepSeconds(1.0);
    for (size_t i = 0; i < 3; ++i) {
      PanelShowUseItem* p = PanelOf(kinds[i]);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->numberSlot, c.places[i].slot);
      EXPECT_FLOAT_EQ(p->transform().localPosition().x, c.places[i].x);
      EXPECT_FLOAT_EQ(p->transform().localPosition().y, c.places[i].y);
    }
  }
}

TEST_F(TimerPanels, WhenAPanelEndsTheOnesAboveItInItsColumnDropARow) {
  HeroController* hero = RunningWithItems();
  Modules::totalScoreBooster = 1;  // the right column only
  for (TypeItems kind : {TypeItems::sneaker, TypeItems::magnet, TypeItems::xpoint})
    hero->RunFunctionItem(kind, 0, false);
  StepFrames(1);
  PanelShowUseItem* second = PanelOf(TypeItems::magnet);
  PanelShowUseItem* third = PanelOf(TypeItems::xpoint);
  ASSERT_EQ(second->numberSlot, 3);
  // Closing the lowest panel also ends its power-up, hence the check of usePower below.
  PanelOf(TypeItems::sneaker)->RemovePanel(true);
  StepSeconds(0.4);
  EXPECT_EQ(PanelOf(TypeItems::sneaker), nullptr);
  EXPECT_FALSE(Modules::usePower);
  // Dropping a row means two slots less, which keeps the column: 3 becomes 1 and 5 becomes 3.
  EXPECT_EQ(second->numberSlot, 1);
  EXPECT_EQ(third->numberSlot, 3);
  // The slot numbers have changed already; the panels get another second to reach the heights of
  // their new rows.
  StepSeconds(1.0);
  EXPECT_FLOAT_EQ(second->transform().localPosition().y, 0);
  EXPECT_FLOAT_EQ(third->transform().localPosition().y, 60);
  // A new panel takes the freed top slot.
  Modules::SetPanelShowItem(TypeItems::hoverboard, {});
  StepFrames(1);
  // Slots 1 and 3 are held by the panels that dropped, so 5 is the first free one on the right.
  EXPECT_EQ(PanelOf(TypeItems::hoverboard)->numberSlot, 5);
}

TEST_F(TimerPanels, TheBarEmptiesWithTheTimeLeftAndShowsItsIconAndTheBoardsLeft) {
  RunningWithItems();
  engine::Sprite magnetIcon = engine::Sprite::Whole(std::make_shared<engine::Texture>(4, 4));
  icons_[2] = magnetIcon;
  Modules::totalSkis = 4;
  Modules::SetPanelShowItem(TypeItems::magnet, magnetIcon);
  Modules::SetPanelShowItem(TypeItems::hoverboard, {});
  StepFrames(1);
  PanelShowUseItem* magnet = PanelOf(TypeItems::magnet);
  auto* fill = magnet->gameObject().Find("RunTime")->GetComponent<engine::ui::Image>();
  auto* icon = magnet->gameObject().Find("Icon")->GetComponent<engine::ui::Image>();
  EXPECT_EQ(icon->sprite().texture, magnetIcon.texture);
  // The magnet has no stock to count, so its number stays empty; the hoverboard shows 3 for a
  // stock of 4, leaving out the board the panel stands for.
  EXPECT_EQ(magnet->gameObject().Find("Number")->GetComponent<engine::ui::Text>()->text(), "");
  EXPECT_EQ(PanelOf(TypeItems::hoverboard)
                ->gameObject()
                .Find("Number")
                ->GetComponent<engine::ui::Text>()
                ->text(),
            "3");
  // Both values count physics steps. After 50 of 100 steps half the bar is left, and the tolerance
  // of 0.03 allows three steps.
  magnet->totalTime = 100;
  magnet->runTimeCool = 0;
  StepSeconds(1.0);  // 50 steps
  EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.03f);
  StepSeconds(1.0);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
}

TEST_F(TimerPanels, TheHeadStartButtonShowsItsLockWhileTheHoverbikeIsForbidden) {
  RunningWithItems();
  GameObject* container = world().CreateObject("ContainButtonBuy");
  Modules::containButtonBuy = container;
  GameObject* button = world().CreateObject("HeadStart", container);
  button->AddComponent<ButtonItemBuy>()->codeItem = "headStart";
  GameObject* lock = world().CreateObject("IconLock", button);
  auto* lockImage = engine::ui::AddWidget<engine::ui::Image>(*lock);
  GameObject* chain = world().CreateObject("Chain", lock);
  // A second button with a lock of the same name, so the right one can only be told by its
  // codeItem.
  GameObject* other = world().CreateObject("ScoreBooster", container);
  other->AddComponent<ButtonItemBuy>()->codeItem = "scoreBooster";
  GameObject* otherLock = world().CreateObject("IconLock", other);
  auto* otherImage = engine::ui::AddWidget<engine::ui::Image>(*otherLock);

  // The lock's image is switched by its enabled flag and the chain beneath it by its active state,
  // so both are checked.
  Modules::SetAllowHoverbike(false);
  EXPECT_FALSE(Modules::allowUseHoverbike);
  EXPECT_TRUE(lockImage->enabled());
  EXPECT_TRUE(chain->activeSelf());
  Modules::SetAllowHoverbike(true);
  EXPECT_TRUE(Modules::allowUseHoverbike);
  EXPECT_FALSE(lockImage->enabled());
  EXPECT_FALSE(chain->activeSelf());
  EXPECT_TRUE(otherImage->enabled()) << "only the head start's button shows the rule";
  // The same value again changes nothing.
  lockImage->SetEnabled(true);
  Modules::SetAllowHoverbike(true);
  // Applying the rule again would have switched the image off, so its staying on shows that an
  // unchanged value is not passed on.
  EXPECT_TRUE(lockImage->enabled());
}

}  // namespace
}  // namespace hero_test
