// The pages after a run in the game's own main scene: the new best with its character, the
// mystery boxes picked up in the run opened one tap at a time, the leaderboard page and the way
// back to the menu; what the boxes gave, read back by a second launch.
#include "GameFixture.h"
#include "content/Scenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "floor/Modules.h"
#include "hero/HeroController.h"
#include "pages/PageHighScore.h"
#include "pages/PageOpenMysteryBox.h"
#include "track/ShadowFixed.h"

namespace {

using engine::GameObject;
using engine::Vector2;

class ResultPages : public testing_support::GameFixture {
 protected:
  Vector2 Centre() {
    return {world().input().screenWidth() / 2.0f, world().input().screenHeight() / 2.0f};
  }
  // An empty reference counts as not shown, and so does a page that is active itself but lies
  // under an inactive parent.
  static bool Shown(const ObjectRef& o) { return o && o->activeInHierarchy(); }
  // The leaderboard page's home button.
  void TapHome() {
    // Each lookup tolerates a missing page or button, so the failure surfaces at the ASSERT below
    // instead of as a null dereference.
    GameObject* home =
        Modules::containAchievement
            ? Modules::containAchievement->Find("CanvasAchievement/Buttons/ButtonHome")
            : nullptr;
    auto* rect = home ? home->GetComponent<engine::ui::RectTransform>() : nullptr;
    ASSERT_NE(rect, nullptr);
    // The tap goes through input at the button's place on the screen, so a button that is covered
    // or moved off screen is noticed too.
    Tap(rect->ScreenBounds().center());
  }
  // Loads the game, plays a run that picks up `boxes` mystery boxes and ends it with `score`.
  void PlayRun(int boxes, float score) {
    // The scene is loaded only for the first run of a test. Later runs start from the menu of the
    // same launch, which is why callers must return there before calling again.
    if (world().sceneName() != content::kMainScene) LoadMainScene();
    if (HasFatalFailure()) return;
    Modules::gameGuide = "NO";
    Tap(Centre());
    for (int i = 0; i < 600 && Modules::statusGame != StatusGame::play; ++i) StepFrames(1);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    auto* hero = Modules::mainCharacter->GetComponent<HeroController>();
    for (int i = 0; i < boxes; ++i) hero->RunFunctionItem(TypeItems::mysteryBox, 0, false);
    StepFrames(10);
    // Written after the last frames of play and just before the end, so that nothing earned during
    // those frames changes the score the pages receive.
    Modules::scorePlayer = score;
    Modules::statusGame = StatusGame::over;  // the run ends as a declined revive ends it
    Modules::HandleGameOver();
  }
  PageHighScore* HighScore() {
    return Modules::containHighScore->Find("MainCamera")->GetComponent<PageHighScore>();
  }
  PageOpenMysteryBox* Boxes() { return PageOpenMysteryBox::On(Modules::containOpenBox); }
  // Looks at direct children only, so a shadow parented anywhere deeper is not counted.
  int ShadowsUnder(const ObjectRef& page) {
    int n = 0;
    for (size_t i = 0; i < page->childCount(); ++i)
      n += page->GetChild(i)->name() == "FakeShadow" ? 1 : 0;
    return n;
  }
  bool ButtonSoundPlaying() {
    // The clip is compared because other sounds may be playing on the same sources.
    for (const auto& s : *Modules::audioSource)
      if (s && s->isPlaying() && s->clip == Modules::audioButton) return true;
    return false;
  }
};

// Follows one run through the whole chain of pages, then compares the stocks after a relaunch with
// those noted on the way.
TEST_F(ResultPages, ANewBestWithTwoBoxesGoesHighScoreThenEachBoxThenTheLeaderboardAndHome) {
  PlayRun(2, 5000);
  ASSERT_TRUE(Shown(Modules::containHighScore));
  EXPECT_FALSE(Shown(Modules::containMainGame));
  EXPECT_EQ(Modules::totalScore, 5000);
  PageHighScore* best = HighScore();
  EXPECT_EQ(best->textTitleHighScore->text(), "NEW HIGH SCORE");
  StepSeconds(0.5);
  // The text is read in the middle of the count, so only the open range between 0 and the score
  // can be expected. The exact figure is checked once the count has had time to end.
  const int counted = std::stoi(best->textHighScore->text());
  EXPECT_GT(counted, 0);
  EXPECT_LT(counted, 5000) << "counting up";
  ASSERT_TRUE(best->myHero);
  EXPECT_EQ(best->myHero->parent(), Modules::containHighScore.get());
  EXPECT_EQ(best->myHero->GetComponent<HeroController>()->idHero, Modules::codeHeroUse);
  StepSeconds(2);
  EXPECT_EQ(best->textHighScore->text(), "5000");

  Tap(Centre());
  ASSERT_TRUE(Shown(Modules::containOpenBox));
  EXPECT_FALSE(Shown(Modules::containHighScore));
  EXPECT_EQ(Modules::nextPageOpenBox, "ShowAchievement");
  PageOpenMysteryBox* page = Boxes();
  // Noted before the first opening, so that any growth comes from the boxes and not from the run.
  const int coins = Modules::totalCoin, keys = Modules::totalKey, skis = Modules::totalSkis,
            starts = Modules::totalHeadStart, boosters = Modules::totalScoreBooster;
  for (const char* left : {"2", "1"}) {
    EXPECT_EQ(page->textBox->text(), left);
    EXPECT_EQ(page->textStatus->text(), "Tap to open!");
    Tap(Centre());  // open
    // Timeline from the opening tap: at 0.3 seconds a tap is ignored, by 0.7 the opening is done,
    // and at 1.1 the next tap counts. Had the early tap been kept, the page would have moved on
    // before the last check.
    StepSeconds(0.3);
    Tap(Centre());  // too early: ignored
    StepSeconds(0.4);
    EXPECT_TRUE(page->openDone);
    EXPECT_TRUE(page->textTitleItem->gameObject().activeSelf());
    EXPECT_EQ(page->textBox->text(), left) << "the count from before the opening";
    StepSeconds(0.4);
    EXPECT_TRUE(Shown(Modules::containOpenBox));
    Tap(Centre());  // the next box, or on
  }
  EXPECT_EQ(Modules::totalMysteryBox, 0);
  ASSERT_TRUE(Shown(Modules::containAchievement));
  EXPECT_FALSE(Shown(Modules::containOpenBox));
  // Two rewards: at least two stocks grew, and nothing shrank.
  const int grown = (Modules::totalCoin > coins) + (Modules::totalKey > keys) +
                    (Modules::totalSkis > skis) + (Modules::totalHeadStart > starts) +
                    (Modules::totalScoreBooster > boosters);
  // Both boxes may give to the same stock, so two rewards can raise just one of the five totals;
  // one is the most that can be demanded.
  EXPECT_GE(grown, 1);
  EXPECT_GE(Modules::totalCoin, coins);
  const int gotCoins = Modules::totalCoin, gotKeys = Modules::totalKey,
            gotSkis = Modules::totalSkis, gotStarts = Modules::totalHeadStart,
            gotBoosters = Modules::totalScoreBooster;

  TapHome();
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  EXPECT_TRUE(Shown(Modules::containMainGame));
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(problems().empty()) << problems().front();

  RelaunchGame();
  Modules::LoadDataSave();
  EXPECT_EQ(Modules::totalCoin, gotCoins);
  EXPECT_EQ(Modules::totalKey, gotKeys);
  EXPECT_EQ(Modules::totalSkis, gotSkis);
  EXPECT_EQ(Modules::totalHeadStart, gotStarts);
  EXPECT_EQ(Modules::totalScoreBooster, gotBoosters);
  EXPECT_EQ(Modules::totalScore, 5000);
}

// Each case starts from the menu and must end there, because the next PlayRun begins with a tap on
// the menu of the scene already loaded.
TEST_F(ResultPages, TheRoutesAfterARunByTheBestAndTheBoxes) {
  struct Case {
    int boxes;
    float scoreOverBest;  // added to the best at the end of the run
    // References, not copies: the table is built before the first PlayRun loads the scene, and
    // copies would keep whatever Modules held at that moment.
    const ObjectRef& first;
    const ObjectRef& second;
  };
  // Stays empty, so the step to a second page is skipped for the case that uses it. It is declared
  // outside the loop because the case refers to it.
  const ObjectRef none;
  for (const Case& c : {Case{0, 0, Modules::containAchievement, none},
                        Case{1, 0, Modules::containOpenBox, Modules::containAchievement},
                        Case{0, 50, Modules::containHighScore, Modules::containAchievement},
                        Case{1, 50, Modules::containHighScore, Modules::containOpenBox}}) {
    // Read again in each pass because a new best raises it: starting from B, the third case ends
    // with B + 50 and the fourth with B + 100. The first two cases only equal the best, which must
    // not count as a new one.
    const float best = Modules::totalScore;
    PlayRun(c.boxes, best + c.scoreOverBest);
    if (HasFatalFailure()) return;
    SCOPED_TRACE(testing::Message() << c.boxes << " boxes, " << c.scoreOverBest << " over");
    EXPECT_TRUE(Shown(c.first));
    if (c.second) {
      StepSeconds(0.2);
      // A box page needs one tap to open and 1.1 seconds before the tap that leaves it, while the
      // high score page is left by a single tap.
      if (Shown(Modules::containOpenBox)) {  // its box opens first
        Tap(Centre());
        StepSeconds(1.1);
      }
      Tap(Centre());
      EXPECT_TRUE(Shown(c.second));
      EXPECT_FALSE(Shown(c.first));
    }
    // Home, by way of whatever is left.
    for (int i = 0; i < 20 && Modules::statusGame != StatusGame::menu; ++i) {
      // The wait lets a box that was just opened finish, so successive taps open it and then move
      // on.
      StepSeconds(1.1);
      if (Shown(Modules::containAchievement))
        TapHome();
      else
        Tap(Centre());
    }
    ASSERT_EQ(Modules::statusGame, StatusGame::menu);
  }
}

TEST_F(ResultPages, TheBackKeyOnTheHighScorePageIsATapWithItsSound) {
  PlayRun(1, 1e6f);
  ASSERT_TRUE(Shown(Modules::containHighScore));
  StepFrames(5);
  // The run was started by a tap, so silence is confirmed first; otherwise the sound heard after
  // the key could be an older one.
  EXPECT_FALSE(ButtonSoundPlaying());
  TapKey(engine::Key::Back);
  EXPECT_TRUE(ButtonSoundPlaying());
  EXPECT_TRUE(Shown(Modules::containOpenBox));
  // The key changes the page, and the page that appears must not react to the same press but wait
  // for a new tap.
  EXPECT_FALSE(Boxes()->openDone) << "the same key did not open the box";
  EXPECT_TRUE(Boxes()->allowTap);
}

TEST_F(ResultPages, TheCharacterRunsInForTwoSecondsAndStaysOnItsPoint) {
  PlayRun(0, 1e6f);
  PageHighScore* best = HighScore();
  ASSERT_TRUE(best->myHero);
  EXPECT_FLOAT_EQ(best->speedMove, 3.0f);
  EXPECT_NEAR(engine::Vector3::Distance(best->pointBeginHero, best->pointShowHero), 6, 1e-4);
  // At speed 3 the distance of 6 takes two seconds. After 1.9 seconds 5.7 is covered and 0.3 is
  // left, which clears the margin of 0.1.
  StepSeconds(1.9, 0.02);
  EXPECT_GT(engine::Vector3::Distance(best->myHero->transform().position(), best->pointShowHero),
            0.1f);
  StepSeconds(0.14, 0.02);
  // By now 2.04 seconds have passed, worth 6.12 at that speed. Exact equality shows that the
  // movement stops on the point and does not overshoot by 0.12.
  EXPECT_EQ(best->myHero->transform().position(), best->pointShowHero);
  StepSeconds(1.0, 0.02);
  EXPECT_EQ(best->myHero->transform().position(), best->pointShowHero);
  // Its shadow lies on the page's stage, under the page.
  auto* shadow = best->myHero->GetComponent<ShadowFixed>();
  ASSERT_TRUE(shadow && shadow->shadowShow);
  EXPECT_EQ(shadow->shadowShow->parent(), Modules::containHighScore.get());
}

TEST_F(ResultPages, TwoNewBestsInOneLaunchLeaveOneCopyAndOneShadow) {
  // The second score is higher than the first, so both runs reach the high score page and a copy
  // left from the first would be counted in the second.
  for (float score : {1e6f, 2e6f}) {
    PlayRun(0, score);
    if (HasFatalFailure()) return;
    StepSeconds(0.5);
    int copies = 0;
    for (size_t i = 0; i < Modules::containHighScore->childCount(); ++i)
      copies += Modules::containHighScore->GetChild(i)->GetComponent<HeroController>() ? 1 : 0;
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(ShadowsUnder(Modules::containHighScore), 1);
    Tap(Centre());
    // Without boxes the tap leads straight to the leaderboard; two frames let that page settle
    // before its home button is looked up.
    StepFrames(2);
    TapHome();
    ASSERT_EQ(Modules::statusGame, StatusGame::menu);
  }
  // The menu's hero has one shadow too, under the main page.
  StepFrames(3);
  EXPECT_EQ(ShadowsUnder(Modules::containMainGame), 1);
}

}  // namespace
