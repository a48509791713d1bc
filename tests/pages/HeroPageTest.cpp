// The character page on the real main scene: the thumbnails made one per physics step and
// scrolled to the chosen one, buying, the refusal for too few coins, selecting what is owned,
// the choice saved for a second launch and used by the next run, and a locked choice never run.
#include <algorithm>

#include "GameFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/Modules.h"
#include "floor/RoofLinks.h"
#include "pages/ChangeImageClick.h"
#include "pages/PageConstructHero.h"
#include "pages/PageShopItems.h"

namespace {

using engine::GameObject;
using testing_support::GameFixture;

class HeroPage : public GameFixture {
 protected:
  void Click(const char* name) {
    GameObject* found = nullptr;
    for (const ObjectRef* root :
         {&Modules::containMainGame, &Modules::containShopItem, &Modules::containHeroConstruct})
      if (!found && (*root)->activeSelf()) found = (*root)->FindDeep(name);
    ASSERT_NE(found, nullptr) << name;
    found->GetComponent<engine::ui::Button>()->Click();
    StepFrames(1);
  }
  void OpenPage() {
    Click("ButtonHero");
    page = PageConstructHero::On(Modules::containHeroConstruct);
    ASSERT_NE(page, nullptr);
    StepFrames(20);  // the thumbnails, one per physics step
  }
  ChangeImageClick* Thumb(const ObjectRef& content, const std::string& code) {
    for (size_t i = 0; i < content->childCount(); ++i)
      if (auto* t = content->GetChild(i)->GetComponent<ChangeImageClick>();
          t && t->codeObject == code && content->GetChild(i)->activeSelf())
        return t;
    return nullptr;
  }
  static bool Owns(const std::vector<std::string>& list, const std::string& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
  }
  std::string Value() { return page->textValueHero->text(); }
  PageConstructHero* page = nullptr;
};

TEST_F(HeroPage, SevenCharactersAndTenBoardsEachWithItsOwnCodeAndDescription) {
  LoadMainScene();
  ASSERT_NE(Modules::listHeroUse, nullptr);
  ASSERT_EQ(Modules::listHeroUse->size(), 7u);
  ASSERT_EQ(Modules::listSkisUse->size(), 10u);
  std::vector<std::string> codes;
  for (size_t i = 0; i < Modules::listHeroUse->size(); ++i) {
    const RoofLinks::HeroCard card = Roof().HeroCardOf(*(*Modules::listHeroUse)[i]);
    EXPECT_EQ(card.note, static_cast<int>(i));
    codes.push_back(card.id);
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"001", "002", "003", "004", "005", "006", "007"}));
  for (size_t i = 0; i < Modules::listSkisUse->size(); ++i)
    EXPECT_EQ(PageConstructHero::SkisId(*(*Modules::listSkisUse)[i]),
              (i < 9 ? "00" : "0") + std::to_string(i + 1));
}

TEST_F(HeroPage, TheListIsMadeOneThumbnailPerStepAndScrollsToTheChosenOne) {
  LoadMainScene();
  Modules::listHeroUnlock = {"001", "006"};
  Modules::codeHeroUse = "006";
  Modules::containMainGame->SetActive(false);
  Modules::containHeroConstruct->SetActive(true);
  page = PageConstructHero::On(Modules::containHeroConstruct);
  page->CallStart();
  int steps = 0;
  size_t made = 0;
  while (page->mesLoadListHero && steps < 40) {
    StepFrames(1, 0.02);  // one physics step a frame
    ++steps;
    size_t live = 0;
    for (size_t i = 0; i < page->contentHero->childCount(); ++i)
      live += page->contentHero->GetChild(i)->activeSelf() ? 1 : 0;
    EXPECT_LE(live, made + 1);
    made = live;
  }
  EXPECT_EQ(made, 7u);
  EXPECT_EQ(steps, 8) << "seven thumbnails, then the scroll";
  EXPECT_EQ(page->indexChooseHero, 5);
  EXPECT_FLOAT_EQ(
      page->contentHero->GetComponent<engine::ui::RectTransform>()->anchoredPosition().x,
      page->valueScrollHero[5]);
  // Only the chosen one is lit.
  for (size_t i = 0; i < page->contentHero->childCount(); ++i) {
    GameObject* item = page->contentHero->GetChild(i);
    if (!item->activeSelf()) continue;
    auto* t = item->GetComponent<ChangeImageClick>();
    EXPECT_EQ(item->GetComponent<engine::ui::Image>()->color(),
              t->codeObject == "006" ? t->colorFontButton : t->colorOriginButton);
  }
}

TEST_F(HeroPage, BuyingRefusingAndSelectingAreSavedForTheNextLaunch) {
  LoadMainScene();
  OpenPage();
  ASSERT_NE(Thumb(page->contentHero, "003"), nullptr);
  page->ButtonHeroClick("003");
  const int price = Modules::IntParseFast(Value());
  ASSERT_EQ(price, 4000);
  // Too few coins: "NOT ENOUGH" in red for a second; a press meanwhile does nothing.
  Modules::totalCoin = price - 1;
  page->ButtonCoinHeroClick();
  EXPECT_EQ(Value(), AllLanguages::Text(AllLanguages::heroNotEnough));
  EXPECT_EQ(page->textValueHero->color(), engine::Color(1, 0, 0, 1));
  Modules::totalCoin = price + 500;
  page->ButtonCoinHeroClick();
  EXPECT_EQ(Modules::totalCoin, price + 500);
  StepSeconds(1.1);
  EXPECT_EQ(Value(), std::to_string(price));
  // Bought: coins spent, selected, owned.
  page->ButtonCoinHeroClick();
  EXPECT_EQ(Modules::totalCoin, 500);
  EXPECT_EQ(Value(), AllLanguages::Text(AllLanguages::heroSelected));
  EXPECT_TRUE(Owns(Modules::listHeroUnlock, "003"));
  EXPECT_EQ(Modules::codeHeroUse, "003");
  // An owned one that is not selected shows "UNLOCKED" and is selected for nothing.
  page->ButtonHeroClick("001");
  EXPECT_EQ(Value(), AllLanguages::Text(AllLanguages::heroUnlocked));
  page->ButtonCoinHeroClick();
  EXPECT_EQ(Modules::codeHeroUse, "001");
  EXPECT_EQ(Modules::totalCoin, 500);
  page->ButtonHeroClick("003");
  page->ButtonCoinHeroClick();
  // A board: the character on show rides it.
  page->ButtonBuySkisClick(true);
  StepFrames(15);
  Modules::totalCoin = 2500;
  page->ButtonSkisClick("003");
  page->ButtonCoinSkisClick();
  EXPECT_EQ(Modules::codeSkisUse, "003");
  EXPECT_EQ(Modules::totalCoin, 0);
  ASSERT_TRUE(page->heroChooseShow);
  EXPECT_NE(page->heroChooseShow->FindDeep("Skis"), nullptr);

  RelaunchGame();
  Modules::LoadDataSave();
  EXPECT_EQ(Modules::codeHeroUse, "003");
  EXPECT_EQ(Modules::codeSkisUse, "003");
  EXPECT_TRUE(Owns(Modules::listHeroUnlock, "003"));
  EXPECT_TRUE(Owns(Modules::listSkisUnlock, "003"));
  EXPECT_EQ(Modules::totalCoin, 0);
}

TEST_F(HeroPage, ALockedChoiceIsNeverRun) {
  LoadMainScene();
  Modules::listHeroUnlock = {"001"};
  Modules::codeHeroUse = "005";  // as an edited profile could say
  Roof().ResetMainPage();
  StepFrames(2);
  ASSERT_TRUE(Modules::mainCharacter);
  EXPECT_EQ(Roof().HeroId(*Modules::mainCharacter), "001");
}

TEST_F(HeroPage, FromTheMenuThroughTheShopAndThisPageToARunWithTheNewCharacter) {
  LoadMainScene();
  Modules::gameGuide = "NO";
  Modules::totalCoin = 10000;
  const FloatPair magnetBefore = Modules::GetTimeItemUse(TypeItems::magnet);
  Click("ButtonShop");
  Click("ButUpgrades");
  StepFrames(1);
  GameObject* magnet = Modules::containShopItem->FindDeep("RowMagnet");
  magnet->FindDeep("ButBuy")->GetComponent<engine::ui::Button>()->Click();
  StepFrames(1);
  EXPECT_EQ(Modules::levelUpgradeMagnet, 1);
  EXPECT_EQ(Modules::totalCoin, 9500);
  Click("ButHome");
  EXPECT_TRUE(Modules::containMainGame->activeSelf());
  OpenPage();
  ChangeImageClick* stella = Thumb(page->contentHero, "002");
  ASSERT_NE(stella, nullptr);
  stella->gameObject().GetComponent<engine::ui::Button>()->Click();
  StepFrames(1);
  EXPECT_EQ(page->codeHeroChoose, "002");
  Click("ButCoin");
  EXPECT_EQ(Modules::codeHeroUse, "002");
  EXPECT_EQ(Modules::totalCoin, 7500);
  Click("ButPlay");
  for (int i = 0; i < 600 && Modules::statusGame != StatusGame::play; ++i) StepFrames(1);
  ASSERT_EQ(Modules::statusGame, StatusGame::play);
  ASSERT_TRUE(Modules::mainCharacter);
  EXPECT_EQ(Roof().HeroId(*Modules::mainCharacter), "002");
  const FloatPair magnetNow = Modules::GetTimeItemUse(TypeItems::magnet);
  EXPECT_FLOAT_EQ(magnetNow.first, magnetBefore.first + Modules::timeAddPerLevel);
  EXPECT_FLOAT_EQ(magnetNow.second, magnetBefore.second + Modules::timeAddPerLevel);
}

}  // namespace
