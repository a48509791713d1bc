// A whole run in the game's own main scene, played through the input as a player would: a tap
// to play, three swipes, a crash into what the track brings, a revive paid with a key, a second
// crash, the offer left to run out, the results and the way back to the menu; then what was
// saved, read back by a second launch.
#include <cmath>

#include "GameFixture.h"
#include "content/Scenes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "floor/Modules.h"
#include "hero/HeroController.h"
#include "hero/MessageSaveMe.h"
#include "roof/PageMainGame.h"

namespace {

using engine::GameObject;
using engine::Vector2;

class ScriptedRun : public testing_support::GameFixture {
 protected:
  void LoadGame() {
    LoadMainScene();
    if (HasFatalFailure()) return;
  }
  Vector2 Centre() {
    return {world().input().screenWidth() / 2.0f, world().input().screenHeight() / 2.0f};
  }
  // The screen point in the middle of a widget, as laid out in the last frame.
  static Vector2 CentreOf(const GameObject* widget) {
    auto* rect = widget ? widget->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) return {-1, -1};
    return rect->ScreenBounds().center();
  }
  HeroController* Hero() const {
    return Modules::mainCharacter ? Modules::mainCharacter->GetComponent<HeroController>()
                                  : nullptr;
  }
  // Steps frames of 1/60 s until `done` holds; false after `seconds`.
  template <class Done>
  bool RunUntil(Done done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      StepFrames(1);
      if (done()) return true;
    }
    return false;
  }
  static bool Crashed() { return Modules::statusGame == StatusGame::over; }
  // Runs on in the lane until the run is over; a small obstacle holds the track until the hero
  // does something, so a player held up jumps out of it.
  bool RunIntoACrash(double seconds) {
    const Vector2 c = Centre();
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (Modules::statusGame == StatusGame::play && Modules::speedAddMoreUse == 0 &&
          Hero()->doneJumpHero && Hero()->doneMoveLeftRight && Hero()->doneBackHero)
        Swipe(c, {c.x, c.y + 120});
      StepFrames(1);
      if (Crashed()) return true;
    }
    return false;
  }
  static bool Shown(const ObjectRef& o) { return o && o->activeInHierarchy(); }
  static std::string TextOf(GameObject* root, const char* path) {
    GameObject* o = root ? root->Find(path) : nullptr;
    auto* label = o ? o->GetComponent<engine::ui::Text>() : nullptr;
    return label ? label->text() : "(none)";
  }
};

TEST_F(ScriptedRun, TapSwipesCrashReviveCrashAndTheOfferRunsOutToTheResultsAndTheMenu) {
  LoadGame();
  Modules::gameGuide = "NO";
  Modules::bonusFirst = 1;  // the first-win bonus was had: an untaken offer ends the run
  Modules::totalKey = 3;
  Modules::totalCoin = 100;
  Modules::totalScore = 100;
  ASSERT_EQ(Modules::statusGame, StatusGame::menu);

  Tap(Centre());  // tap to play
  ASSERT_TRUE(RunUntil([] { return Modules::statusGame == StatusGame::play; }, 10));
  HeroController* hero = Hero();
  ASSERT_NE(hero, nullptr);

  const Vector2 c = Centre();
  Swipe(c, {c.x - 120, c.y});
  ASSERT_TRUE(RunUntil([&] { return hero->numberLaneOld == -1; }, 1)) << "left";
  Swipe(c, {c.x + 120, c.y});
  ASSERT_TRUE(RunUntil([&] { return hero->numberLaneOld == 0; }, 1)) << "right";
  Swipe(c, {c.x, c.y + 120});
  EXPECT_EQ(hero->statusHero, StatusHero::jump);

  // Running on in the centre lane, the track brings a barrier (or two stumbles) sooner or later.
  ASSERT_TRUE(RunIntoACrash(90)) << "no crash";
  const StatusHero fall = hero->statusHero;
  EXPECT_TRUE(fall == StatusHero::fallA || fall == StatusHero::fallB || fall == StatusHero::fallC);
  auto* saveMe = Modules::mesSaveMeBox->GetComponent<MessageSaveMe>();
  ASSERT_TRUE(RunUntil([] { return Shown(Modules::mesSaveMeBox); }, 3.2)) << "no offer";
  EXPECT_EQ(saveMe->textKey->text(), "1");
  StepSeconds(0.5, 1.0 / 60);  // the box has opened
  Tap(Centre());               // the revive button
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_EQ(Modules::totalKey, 2);
  EXPECT_EQ(Modules::timeSaveMe, 1);
  EXPECT_EQ(hero->statusHero, StatusHero::run);
  EXPECT_EQ(Modules::distanceEnemy, 2);

  ASSERT_TRUE(RunIntoACrash(90)) << "no second crash";
  ASSERT_TRUE(RunUntil([] { return Shown(Modules::mesSaveMeBox); }, 3.2));
  EXPECT_EQ(saveMe->textKey->text(), "2");  // the price doubles
  const float score = Modules::scorePlayer;
  const int coins = Modules::coinPlayer;
  EXPECT_GT(coins, 0);  // picked up on the way
  // Three seconds of countdown, then the run is over for good.
  ASSERT_TRUE(RunUntil([] { return !Shown(Modules::mesSaveMeBox); }, 3.5));
  EXPECT_TRUE(Modules::showScorePlay);
  EXPECT_EQ(Modules::totalCoin, 100 + coins);
  EXPECT_EQ(Modules::totalKey, 2);
  ASSERT_GT(score, 100.0f);
  EXPECT_EQ(Modules::totalScore, score);  // a new best...
  EXPECT_FALSE(Shown(Modules::containMainGame));
  ASSERT_TRUE(Shown(Modules::containHighScore));  // ...so the high-score page
  GameObject* best = Modules::containHighScore.get();
  const std::string whole = std::to_string(static_cast<long long>(std::nearbyint(score)));
  EXPECT_EQ(TextOf(best, "CanvasHighScore/TextTitleHighScore"), "NEW HIGH SCORE");
  EXPECT_EQ(TextOf(best, "CanvasHighScore/TextTapToContinue"), "Tap to continue");
  StepSeconds(2.5, 1.0 / 60);  // the count-up ends on the new best
  EXPECT_EQ(TextOf(best, "CanvasHighScore/TextHighScore"), whole);

  Tap(Centre());  // no boxes: on to the leaderboard page, which shows the run
  ASSERT_TRUE(Shown(Modules::containAchievement));
  EXPECT_FALSE(Shown(Modules::containHighScore));
  GameObject* results = Modules::containAchievement.get();
  EXPECT_EQ(TextOf(results, "CanvasAchievement/TextScore"), "SCORE");
  StepSeconds(2.5, 1.0 / 60);  // the run's score and coins count up
  EXPECT_EQ(TextOf(results, "CanvasAchievement/TextHighScore"), whole);
  EXPECT_EQ(TextOf(results, "CanvasAchievement/TextHighCoin"), std::to_string(coins));
  EXPECT_EQ(TextOf(results, "CanvasAchievement/TextKey"), "2");
  EXPECT_EQ(TextOf(results, "CanvasAchievement/TextCoin"), std::to_string(100 + coins));

  Tap(CentreOf(results->FindDeep("ButtonHome")));
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  EXPECT_FALSE(Shown(Modules::containAchievement));
  EXPECT_TRUE(Shown(Modules::containMainGame));
  GameObject* camera = world().Find("ContainMainGame/CamContent/MainCamera");
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->GetComponent<PageMainGame>()->containUIMenu->activeSelf());
  EXPECT_TRUE(problems().empty()) << problems().front();

  // What the run saved, as the next launch finds it.
  RelaunchGame();
  Modules::LoadDataSave();
  EXPECT_EQ(Modules::totalCoin, 100 + coins);
  EXPECT_EQ(Modules::totalKey, 2);
  EXPECT_EQ(Modules::totalScore, std::nearbyint(score));  // saved as a whole number
}

TEST_F(ScriptedRun, TheBackKeyOnTheResultsGoesHomeLikeTheTap) {
  LoadGame();
  Modules::gameGuide = "NO";
  Modules::totalScore = 1e9f;  // no new best: the leaderboard page's place
  ASSERT_EQ(Modules::statusGame, StatusGame::menu);
  Tap(Centre());
  ASSERT_TRUE(RunUntil([] { return Modules::statusGame == StatusGame::play; }, 10));
  Modules::statusGame = StatusGame::over;
  Modules::HandleGameOver();
  ASSERT_TRUE(Shown(Modules::containAchievement));
  EXPECT_EQ(TextOf(Modules::containAchievement.get(), "CanvasAchievement/TextScore"), "SCORE");
  TapKey(engine::Key::Back);
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  EXPECT_FALSE(Shown(Modules::containAchievement));
  EXPECT_TRUE(Shown(Modules::containMainGame));
  // The main page took no Back key of its own from it (no settings box over the menu).
  GameObject* camera = world().Find("ContainMainGame/CamContent/MainCamera");
  EXPECT_FALSE(camera->GetComponent<PageMainGame>()->mesSetting->activeSelf());
}

}  // namespace
