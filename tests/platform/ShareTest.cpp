// The share offer: the share page opened with the game's address and the best score's text,
// the offer's character granted once, and the main page's share button that skips the box once
// the character is owned.
#include <string>

#include "GameFixture.h"
#include "engine/web/WebRequest.h"
#include "floor/AllLanguages.h"
#include "floor/GameSettings.h"
#include "floor/Modules.h"
#include "floor/SaveLoadData.h"
#include "roof/PageMainGame.h"

namespace {

using testing_support::GameFixture;

class Share : public GameFixture {};

TEST_F(Share, TheSharePageCarriesTheBestScoreAndTheFirstShareGrantsTheCharacter) {
  Modules::totalScore = 4321;
  Modules::scorePlayer = 17;  // the last run's score is not the one shared
  Modules::listHeroUnlock = {"001"};
  EXPECT_EQ(Modules::ShareText(),
            "I scored 4321 points, in " + AllLanguages::gameName + ", what about you?");
  EXPECT_FALSE(Modules::CheckReceivedFB());
  Modules::ClickShareFB();
  ASSERT_EQ(world().device().openedUrls().size(), 1u);
  const std::string& opened = world().device().openedUrls()[0];
  EXPECT_EQ(opened, GameSettings::Get("shareAddress") +
                        "?u=" + engine::web::PercentEncode(GameSettings::Get("gameAddress")) +
                        "&quote=" + engine::web::PercentEncode(Modules::ShareText()));
  EXPECT_TRUE(Modules::CheckReceivedFB());
  EXPECT_EQ(SaveLoadData::LoadData("SaveHeroUnlock", true), "001;002");
  Modules::ClickShareFB();
  EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "002"})) << "granted once";
}

TEST_F(Share, TheShareButtonOpensTheBoxUntilTheCharacterIsOwned) {
  struct Case {
    std::vector<std::string> owned;
    bool boxOpens;
  } cases[] = {{{"001"}, true}, {{"001", "002"}, false}, {{"002", "005"}, false}};
  LoadMainScene();
  PageMainGame* page = PageMainGame::Main();
  ASSERT_NE(page, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owned.size());
    Modules::listHeroUnlock = c.owned;
    const size_t opened = world().device().openedUrls().size();
    page->ButtonShareFacebook();
    StepFrames(20);
    EXPECT_EQ(page->shareFBBox->activeSelf(), c.boxOpens);
    EXPECT_EQ(world().device().openedUrls().size(), opened + (c.boxOpens ? 0 : 1));
    page->shareFBBox->SetActive(false);
  }
}

TEST_F(Share, ABrokenShareAddressOpensNothing) {
  setenv("LANERUSH_SHARE_ADDRESS", "javascript:alert(1)", 1);
  Modules::ClickShareFB();
  unsetenv("LANERUSH_SHARE_ADDRESS");
  EXPECT_TRUE(world().device().openedUrls().empty());
  EXPECT_FALSE(Modules::CheckReceivedFB()) << "no share page, no character";
}

}  // namespace
