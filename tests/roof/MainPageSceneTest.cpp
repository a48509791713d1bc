// The main page in the game's own main scene: the objects it registers, the menu reset, a run
// started by a tap, the in-run item buttons, the target panel, the menu counters and the rate
// prompt.
#include <string>

#include "GameFixture.h"
#include "content/Scenes.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/Modules.h"
#include "hero/CameraController.h"
#include "hero/EnemyController.h"
#include "hero/HeroController.h"
#include "hero/ParticleEffect.h"
#include "floor/ButtonStatus.h"
#include "roof/ButtonItemBuy.h"
#include "roof/PageMainGame.h"

namespace {

using engine::GameObject;

// Shared ground for the tests on the real main scene. LoadGame must come first, because it fills
// the page pointer that PlayRun and the tests use without a null check. After RelaunchGame it has
// to be called again, since the old page belonged to the previous launch. Much of the state the
// tests set up and read is held in the static fields of Modules.
class MainPageScene : public testing_support::GameFixture {
 protected:
  // Loads the game as it starts and steps until the main scene's first menu reset is done.
  void LoadGame() {
    // A fatal assertion inside a helper leaves only that helper, so its failure has to be asked
    // for here before the scene is searched.
    LoadMainScene();
    if (HasFatalFailure()) return;
    GameObject* camera = world().Find("ContainMainGame/CamContent/MainCamera");
    ASSERT_NE(camera, nullptr);
    page = camera->GetComponent<PageMainGame>();
    ASSERT_NE(page, nullptr);
  }
  // From the menu to the live run (the tutorial skipped), as a tap does.
  void PlayRun() {
    // This has to be set before the click: with "YES" the run would start with the guide panel and
    // its restrictions.
    Modules::gameGuide = "NO";
    page->ClickPlayGame(true);
    // Steps frame by frame, so the caller gets control on the first live frame. The limit of 600
    // frames, 10 s at 60 frames a second, turns a run that never starts into a failure instead of
    // an endless loop.
    for (int i = 0; i < 600 && Modules::statusGame != StatusGame::play; ++i) StepFrames(1);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
  }
  // A missing label gives "(none)", so a comparison fails with a readable text instead of a crash.
  static std::string TextOf(const TextRef& label) { return label ? label->text() : "(none)"; }
  // Takes the result of Find directly: both a null object and an object without a Text component
  // give "(none)".
  static std::string TextOf(GameObject* object) {
    auto* label = object ? object->GetComponent<engine::ui::Text>() : nullptr;
    return label ? label->text() : "(none)";
  }
  // Looks through the direct children of the button container and returns the first one with this
  // code, or null when there is none. Look the button up again after ReCreateButtonItemBuys, since
  // the earlier pointer belongs to a replaced button.
  ButtonItemBuy* ItemButton(const std::string& code) {
    GameObject* container = Modules::containButtonBuy.get();
    for (size_t i = 0; container && i < container->childCount(); ++i)
      if (auto* b = container->GetChild(i)->GetComponent<ButtonItemBuy>(); b && b->codeItem == code)
        return b;
    return nullptr;
  }
  // The previous buttons go at the frame's end.
  void ClearItemButtons() {
    GameObject* container = Modules::containButtonBuy.get();
    // The index may run forward because destroyed children stay in the list until the frame ends.
    // If they left at once, every second one would be skipped.
    for (size_t i = 0; i < container->childCount(); ++i) world().Destroy(container->GetChild(i));
    StepFrames(1);
  }
  // Null until LoadGame has found the page on the main camera.
  PageMainGame* page = nullptr;
};

TEST_F(MainPageScene, TheMainPageRegistersTheSharedSceneObjects) {
  LoadGame();
  struct Case {
    const ObjectRef& field;
    const char* name;
  } objects[] = {
      {Modules::containMainGame, "ContainMainGame"},
      {Modules::containHeroConstruct, "ContainHeroConstruct"},
      {Modules::containAchievement, "ContainAchievement"},
      {Modules::containShopItem, "ContainShopItem"},
      {Modules::containHighScore, "ContainHighScore"},
      {Modules::containOpenBox, "ContainOpenBox"},
      {Modules::containButtonBuy, "ContainButtonBuy"},
      {Modules::containMesItems, "ContainMesItems"},
      {Modules::containEffectAddPoint, "ContainEffectAddPoint"},
      {Modules::panelEffectAddPoint, "PanelEffectAddPoint"},
      {Modules::panelHighScoreNow, "PanelHighScoreNow"},
      {Modules::panelViewEnemy, "PanelViewEnemy"},
      {Modules::panelGameGuide, "PanelGameGuide"},
      {Modules::panelMissions, "PanelMissions"},
      {Modules::panelChallenge, "PanelChallenge"},
      {Modules::panelBonus, "PanelBonus"},
      {Modules::panelCrackGlass, "PanelCrackGlass"},
      {Modules::panelFakeCity, "PanelFakeCity"},
      {Modules::panelBGEffectBonus, "PanelBGEffectBonus"},
      {Modules::panelTextEffectBonus, "PanelTextEffectBonus"},
      {Modules::panelTextEffectWinLose, "PanelTextEffectWinLose"},
      {Modules::parentResultOnline, "ParentResultOnline"},
      {Modules::mesSaveMeBox, "MesSaveMe"},
      {Modules::mesNotEnoughKey, "MesNotEnoughKey"},
      {Modules::bonusFirstBox, "BonusFirstBox"},
      {Modules::resultOnlineBox, "ResultOnlineBox"},
  };
  // The assertion on the reference comes first because the name is read through it. Field and
  // object names need not agree: mesSaveMeBox must hold the object "MesSaveMe".
  for (const Case& c : objects) {
    ASSERT_TRUE(c.field) << c.name;
    EXPECT_EQ(c.field->name(), c.name);
  }
  struct Label {
    const TextRef& field;
    const char* name;
  } labels[] = {{Modules::textCoinPlay, "TextCoinPlay"},
                {Modules::textScorePlay, "TextScorePlay"},
                {Modules::textXPointPlay, "TextXPointPlay"},
                {Modules::textHighScore, "TextScoreNeed"}};
  for (const Label& l : labels) {
    ASSERT_TRUE(l.field) << l.name;
    EXPECT_EQ(l.field->gameObject().name(), l.name);
  }
  EXPECT_EQ(TextOf(Modules::textScorePlay), "0000000");  // the score shows 7 digits
  // What the code looks up by name inside the shared objects.
  for (const char* child : {"TextGuide", "ArrowGuide", "IconItemBuy"})
    EXPECT_NE(Modules::panelGameGuide->Find(child), nullptr) << child;
  for (const char* child : {"Avatar", "TextHighScore"})
    EXPECT_NE(Modules::panelHighScoreNow->Find(child), nullptr) << child;
  EXPECT_NE(Modules::panelEffectAddPoint->Find("TextXPoint"), nullptr);
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(problems().empty()) << problems().front();
}

TEST_F(MainPageScene, TheMenuResetBuildsTheMenuSceneAndTheRunIsGone) {
  LoadGame();
  // The first reset: the menu over the chosen hero, the chaser and the parked car.
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  // The two interface containers exclude each other: the menu shows one, the live run the other.
  EXPECT_TRUE(page->containUIMenu->activeSelf());
  EXPECT_FALSE(page->containUIPlay->activeSelf());
  ASSERT_TRUE(Modules::mainCharacter);
  EXPECT_EQ(Modules::mainCharacter->GetComponent<HeroController>()->idHero, Modules::codeHeroUse);
  ASSERT_TRUE(page->createEnemyLeft);
  ASSERT_TRUE(page->carPolice);
  EXPECT_EQ(TextOf(page->textTotalKeys), std::to_string(Modules::totalKey));
  EXPECT_EQ(TextOf(page->textTotalSkis), std::to_string(Modules::totalSkis));

  PlayRun();
  // From here the test leaves traces of a run that the reset has to clear: coins, their label, and
  // another page standing in front of the main one.
  Modules::coinPlayer = 12;
  Modules::textCoinPlay->SetText("12");
  Modules::totalKey = 4;
  // Kept only to compare addresses later; the object itself need not outlive the reset.
  GameObject* runHero = Modules::mainCharacter.get();
  Modules::containAchievement->SetActive(true);
  Modules::containMainGame->SetActive(false);

  page->ResetGame();
  StepFrames(2);
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  // Coins of the run go back to zero, while the total of 4 keys set above survives and reaches its
  // menu label.
  EXPECT_EQ(Modules::coinPlayer, 0);
  EXPECT_EQ(TextOf(Modules::textCoinPlay), "0");
  EXPECT_TRUE(page->containUIMenu->activeSelf());
  EXPECT_FALSE(page->containUIPlay->activeSelf());
  EXPECT_TRUE(Modules::containMainGame->activeSelf());
  EXPECT_FALSE(Modules::containAchievement->activeSelf());
  EXPECT_EQ(TextOf(page->textTotalKeys), "4");
  ASSERT_TRUE(Modules::mainCharacter);
  EXPECT_NE(Modules::mainCharacter.get(), runHero);  // a new hero stands in the menu
  // The item buttons belong to a run, so the menu must hold none.
  EXPECT_EQ(Modules::containButtonBuy->childCount(), 0u);
  auto* camera = page->gameObject().GetComponent<engine::Animator>();
  ASSERT_NE(camera, nullptr);
  // The camera has to return to its menu state as well, or the next tap would start from the run's
  // view.
  EXPECT_EQ(camera->currentStateName(), "CameraMenu");
}

TEST_F(MainPageScene, ATapOnTheMenuPlaysTheMenuAnimationThenTheIntroThenTheRun) {
  LoadGame();
  Modules::gameGuide = "NO";
  Tap({240, 400});  // where no menu button is
  auto* camera = page->gameObject().GetComponent<engine::Animator>();
  EXPECT_EQ(camera->currentStateName(), "CameraMenuMove");
  EXPECT_FALSE(page->containUIMenu->activeSelf());
  // The tap alone does not change the status: it stays at menu while the camera moves, which is
  // what the loop below waits on.
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  // The animation's end starts the intro.
  int frames = 0;
  // Counts the frames of the camera move. The cap of 300, or 5 s, ends the wait if the status
  // never changes, and the assertion after the loop then reports it.
  while (Modules::statusGame == StatusGame::menu && frames < 300) {
    StepFrames(1);
    ++frames;
  }
  ASSERT_EQ(Modules::statusGame, StatusGame::start);
  // 1.2 s is 72 frames at 60 a second, and the tolerance of 0.1 s allows 6 frames either way.
  EXPECT_NEAR(frames / 60.0, 1.2, 0.1);
  EXPECT_TRUE(page->mesAniStart);
  EXPECT_FALSE(page->containUIPlay->activeSelf());
  // Copied during the intro, so the hero's final position is compared with the goal he was given
  // at that time.
  const engine::Vector3 target = page->pointHeroTarget;
  // The intro lasts the hero's "oh no" clip, then the run is live.
  StepSeconds(page->timeAniStart + 0.1);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_FALSE(page->mesAniStart);
  EXPECT_TRUE(page->containUIPlay->activeSelf());
  // Compared exactly: at the end of the intro the hero must stand on the target's x, not merely
  // close to it.
  EXPECT_EQ(Modules::mainCharacter->transform().position().x, target.x);
  auto* pause = page->buttonPause->GetComponent<ButtonStatus>();
  EXPECT_TRUE(pause->enabled());
  // The police car stays behind 5 s after the intro began.
  ASSERT_TRUE(page->carPolice);
  // The wait above already took the intro's length plus 0.1 s. Adding 5.0 s minus that length
  // brings the total to 5.1 s after the intro began, just past the moment the car is hidden.
  StepSeconds(5.0 - page->timeAniStart);
  EXPECT_FALSE(page->carPolice->activeSelf());
}

TEST_F(MainPageScene, ATapOrASwipeOnTheLeftSideOfTheScreenIsHeardLikeAnywhereElse) {
  // The frame-rate label sits at the bottom left; the touches around it reach the touch area.
  const engine::Vector2 spots[] = {{20, 400}, {100, 300}, {180, 500}, {60, 450}};
  for (const engine::Vector2& at : spots) {
    SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
    // Each spot needs a fresh launch, because the previous pass ended in a live run where a tap no
    // longer starts anything.
    RelaunchGame();
    LoadGame();
    if (HasFatalFailure()) return;
    Modules::gameGuide = "NO";
    Tap(at);
    auto* camera = page->gameObject().GetComponent<engine::Animator>();
    EXPECT_EQ(camera->currentStateName(), "CameraMenuMove") << "the tap starts a run";
    // The run is awaited here rather than through PlayRun, since PlayRun would click by code and
    // bypass the touch being tested.
    for (int i = 0; i < 600 && Modules::statusGame != StatusGame::play; ++i) StepFrames(1);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    StepSeconds(0.5);
    // Read just before the swipe, so the check holds whichever lane the hero is in.
    const int lane = HeroController::Main()->numberLaneNew;
    // Goes 80 units to the right from the same spot, for example from x 20 to x 100, and must move
    // the hero exactly one lane up in number.
    Swipe(at, at + engine::Vector2{80, 0});
    EXPECT_EQ(HeroController::Main()->numberLaneNew, lane + 1) << "the swipe changes lane";
  }
}

TEST_F(MainPageScene, TheTutorialRunShowsTheGuideAndSendsTheChaserFar) {
  LoadGame();
  ASSERT_EQ(Modules::gameGuide, "YES");  // a first launch
  // PlayRun cannot be used here, because it sets the guide to "NO" before starting.
  page->ClickPlayGame(true);
  for (int i = 0; i < 600 && Modules::statusGame != StatusGame::play; ++i) StepFrames(1);
  ASSERT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_TRUE(Modules::panelGameGuide->activeSelf());
  // The guide opens with its first instruction, the swipe to the left, in the current language.
  EXPECT_EQ(TextOf(Modules::panelGameGuide->Find("TextGuide")),
            AllLanguages::Text(AllLanguages::playSwipeLeft));
  // Later steps colour the hoverboard's name: the label reads its colour tags, not shows them.
  EXPECT_TRUE(
      Modules::panelGameGuide->Find("TextGuide")->GetComponent<engine::ui::Text>()->richText());
  EXPECT_EQ(Modules::distanceEnemy, 2);
  EXPECT_FALSE(Modules::allowUseHoverbike);
}

TEST_F(MainPageScene, ItemButtonsStandAtZeroAndOneTwentyAndTheOtherDropsIntoTheFreedPlace) {
  LoadGame();
  struct Case {
    int headStarts, boosters;
    // The expected heights show the rule: the head start takes 0 and the booster 120, but a
    // booster without a head start takes 0 itself. With counts 0 and 1, the heights are therefore
    // -1 and 0.
    float headStartY, boosterY;  // -1: no button
  } cases[] = {{2, 3, 0, 120}, {0, 1, -1, 0}, {1, 0, 0, -1}, {0, 0, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.headStarts << " head starts, " << c.boosters << " boosters");
    // The container is emptied so that ItemButton can find only buttons made for this case.
    ClearItemButtons();
    Modules::totalHeadStart = c.headStarts;
    Modules::totalScoreBooster = c.boosters;
    page->CreateButtonItemBuys();
    StepFrames(1);
    ButtonItemBuy* head = ItemButton("headStart");
    ButtonItemBuy* booster = ItemButton("scoreBooster");
    // An expected height of -1 turns into "must be absent". Being fatal, this check also guards
    // the case against going on with the wrong set of buttons.
    ASSERT_EQ(head != nullptr, c.headStartY >= 0);
    ASSERT_EQ(booster != nullptr, c.boosterY >= 0);
    if (head) {
      EXPECT_EQ(head->transform().localPosition().y, c.headStartY);
      EXPECT_EQ(TextOf(head->gameObject().Find("Number")), std::to_string(c.headStarts));
    }
    if (booster) {
      EXPECT_EQ(booster->transform().localPosition().y, c.boosterY);
    }
    EXPECT_FALSE(Modules::allowUseHoverbike);  // until the hero sees open sky
  }

  // Using up the head starts closes its button; the booster drops into its place.
  PlayRun();
  // One head start is the last one, so a single click uses them up and makes its button close.
  Modules::totalHeadStart = 1;
  Modules::totalScoreBooster = 2;
  page->ReCreateButtonItemBuys();
  StepFrames(1);
  // Set by hand because a head start is refused while the hoverbike is forbidden.
  Modules::allowUseHoverbike = true;
  ButtonItemBuy* head = ItemButton("headStart");
  ButtonItemBuy* booster = ItemButton("scoreBooster");
  ASSERT_TRUE(head && booster);
  head->GetComponent<engine::ui::Button>()->Click();
  EXPECT_EQ(Modules::totalHeadStart, 0);
  EXPECT_TRUE(Modules::useCable);  // a head start is a hoverbike ride
  // The button is still there with a count of 0; it closes over the following moments.
  EXPECT_EQ(TextOf(head->gameObject().Find("Number")), "0");
  // A quarter of a second falls inside the drop, so the height must lie strictly between 120 and
  // 0. This tells a slide from a jump.
  StepSeconds(0.25);
  EXPECT_GT(booster->transform().localPosition().y, 0.0f);
  EXPECT_LT(booster->transform().localPosition().y, 120.0f);  // on its way down
  StepSeconds(1.5);
  EXPECT_FALSE(head->gameObject().activeSelf());
  // The slide must end exactly on 0, the same place a booster gets when it is made alone.
  EXPECT_EQ(booster->transform().localPosition().y, 0.0f);
  // Read before the click because the booster adds one to whatever multiplier the run already has.
  const int multiplier = Modules::xPointPlayer;
  booster->ClickButton();
  EXPECT_EQ(Modules::totalScoreBooster, 1);
  EXPECT_EQ(Modules::xPointPlayer, multiplier + 1);
  // The counts were saved.
  RelaunchGame();
  // Reads the counts back from storage after the relaunch. The values 0 and 1 can only come from
  // the clicks, since the test itself had set 1 and 2.
  Modules::LoadDataSave();
  EXPECT_EQ(Modules::totalHeadStart, 0);
  EXPECT_EQ(Modules::totalScoreBooster, 1);
}

TEST_F(MainPageScene, InTheTutorialOnlyTheHeadStartCountsAndOnlyWhenTheGuideAsksForIt) {
  LoadGame();
  PlayRun();
  struct Case {
    const char* code;
    std::string guide;
    int step;
    bool used;
  } cases[] = {
      {"headStart", "YES", 3, false},    {"headStart", "YES", 4, false},
      {"headStart", "YES", 5, true},     {"scoreBooster", "YES", 5, false},
      {"scoreBooster", "YES", 0, false}, {"scoreBooster", "NO", 0, true},
      {"headStart", "NO", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " guide " << c.guide << " step " << c.step);
    // Both counts start at 2 in each case, so a used item leaves 1 and a refused one leaves 2.
    Modules::totalHeadStart = Modules::totalScoreBooster = 2;
    Modules::allowUseHoverbike = true;
    Modules::gameGuide = c.guide;
    Modules::stepGuide = c.step;
    Modules::panelGameGuide->SetActive(c.guide == "YES");
    // The buttons are made again for each case, because the previous one may have used or closed
    // them.
    page->ReCreateButtonItemBuys();
    StepFrames(1);
    // Set again after the frame, since the flag can change while the buttons are made and the game
    // runs. A refusal must then come from the guide alone.
    Modules::allowUseHoverbike = true;
    ItemButton(c.code)->ClickButton();
    const int left =
        std::string(c.code) == "headStart" ? Modules::totalHeadStart : Modules::totalScoreBooster;
    EXPECT_EQ(left, c.used ? 1 : 2);
    if (c.guide == "YES" && c.used) {
      // The guide's last step: it says so, is over for good and goes a second later.
      EXPECT_EQ(Modules::stepGuide, 6);
      EXPECT_EQ(Modules::gameGuide, "NO");
      EXPECT_EQ(TextOf(Modules::panelGameGuide->Find("TextGuide")),
                AllLanguages::Text(AllLanguages::playBeginMove));
      // The two waits stand on either side of one second: the panel is still there at 0.9 s and
      // gone at 1.1 s.
      StepSeconds(0.9);
      EXPECT_TRUE(Modules::panelGameGuide->activeSelf());
      StepSeconds(0.2);
      EXPECT_FALSE(Modules::panelGameGuide->activeSelf());
    }
  }
  // A head start needs the sky open above the hero, and only a live run takes any.
  Modules::totalHeadStart = 2;
  Modules::gameGuide = "NO";
  page->ReCreateButtonItemBuys();
  StepFrames(1);
  // Each of the two clicks breaks one condition only: first the sky is closed in a live run, then
  // it is open but the run is over. Both must leave the count at 2.
  Modules::allowUseHoverbike = false;
  ItemButton("headStart")->ClickButton();
  Modules::allowUseHoverbike = true;
  Modules::statusGame = StatusGame::over;
  ItemButton("headStart")->ClickButton();
  EXPECT_EQ(Modules::totalHeadStart, 2);
}

TEST_F(MainPageScene, TheHeadStartButtonsLockShowsWhileTheHoverbikeIsForbidden) {
  LoadGame();
  // Set before the run starts, so that the run's own buttons include the head start.
  Modules::totalHeadStart = 2;
  PlayRun();
  ButtonItemBuy* button = ItemButton("headStart");
  ASSERT_NE(button, nullptr);
  GameObject* lock = button->gameObject().Find("IconLock");
  ASSERT_NE(lock, nullptr);
  auto* image = lock->GetComponent<engine::ui::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->sprite().valid()) << "a drawn lock";
  EXPECT_TRUE(image->enabled()) << "forbidden when the buttons are made";
  StepSeconds(1.0);  // the ceiling probe finds open sky
  EXPECT_TRUE(Modules::allowUseHoverbike);
  EXPECT_FALSE(image->enabled());
  // Goes through the setter instead of writing the field as other tests do. The lock is checked
  // with no frame in between, so the setter itself must refresh the icon.
  Modules::SetAllowHoverbike(false);  // a tunnel's entry
  EXPECT_TRUE(image->enabled());
  // A button made again while forbidden shows the lock at once.
  page->ReCreateButtonItemBuys();
  StepFrames(1);
  ButtonItemBuy* again = ItemButton("headStart");
  ASSERT_NE(again, nullptr);
  // The image is looked up anew, because the earlier pointer belongs to the replaced button.
  EXPECT_TRUE(again->gameObject().Find("IconLock")->GetComponent<engine::ui::Image>()->enabled());
}

TEST_F(MainPageScene, PassingTheTargetScoreFlashesTheAvatarEffectForASecond) {
  LoadGame();
  PlayRun();
  // No rivals: the target is the player's best score, shown with his (stand-in) picture.
  Modules::fbHighScore.clear();
  Modules::totalScore = 5000;
  page->UpdateAvatarEnemy();
  ASSERT_TRUE(Modules::panelHighScoreNow->activeInHierarchy());
  // Replaces that far target with one three points ahead, so the running hero passes it within the
  // frames allowed below. It is set after UpdateAvatarEnemy so that the call cannot overwrite it.
  Modules::totalScoreNow = Modules::scorePlayer + 3;
  GameObject* effects =
      world().Find("ContainMainGame/CanvasMainGame/ContainUIPlay/ContainEffectAvatar");
  ASSERT_NE(effects, nullptr);
  int frames = 0;
  while (effects->childCount() == 0 && frames++ < 300) StepFrames(1);
  ASSERT_EQ(effects->childCount(), 1u);
  GameObject* effect = effects->GetChild(0);
  EXPECT_TRUE(effect->activeInHierarchy());
  EXPECT_EQ(TextOf(effect->Find("TextHighScore")), AllLanguages::Text(AllLanguages::playHighScore));
  EXPECT_TRUE(effect->Find("Avatar")->GetComponent<engine::ui::Image>()->sprite().valid());
  // The target panel disappears when its score is passed, and the effect takes over the picture
  // and the text.
  EXPECT_FALSE(Modules::panelHighScoreNow->activeSelf());
  // The effect removes itself: after 1.1 s its object must be gone, not just hidden.
  StepSeconds(1.1);
  EXPECT_EQ(effects->childCount(), 0u);
}

TEST_F(MainPageScene, HeadStartsAndBoostersRewardedOutsideARunMakeNoRunButtons) {
  LoadGame();
  GameObject* container = Modules::containButtonBuy.get();
  struct Case {
    const char* when;
    StatusGame status;
    size_t buttons;
  } cases[] = {{"in the menu", StatusGame::menu, 0},
               {"after a crash", StatusGame::over, 0},
               {"in a run", StatusGame::play, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    Modules::statusGame = c.status;
    // The number of live objects catches what the container cannot show: a button that was created
    // but never attached would leave the child count at 0 and still raise this number.
    const size_t live = engine::Object::LiveCount();
    Modules::BonusMissionsChallenge(3, "", 1, {});  // a head start
    Modules::BonusMissionsChallenge(4, "", 1, {});  // a score booster
    StepFrames(1);
    EXPECT_EQ(container->childCount(), c.buttons);
    if (c.buttons == 0) {
      EXPECT_EQ(engine::Object::LiveCount(), live);
    }
  }
}

TEST_F(MainPageScene, ACrashInTheGamePlaysTheImpactBurstBeforeTheHeroAndShakesTheCamera) {
  LoadGame();
  PlayRun();
  auto* cam = page->GetComponent<CameraController>();
  ASSERT_NE(cam, nullptr);
  ASSERT_TRUE(cam->crashBurst);
  Modules::distanceEnemy = 2;
  // The collision is reported directly, so the test does not depend on where barriers stand in the
  // run.
  HeroController::Main()->ColliderWithBarrier(TypeFalling::front);
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  EXPECT_TRUE(cam->crashBurst->activeInHierarchy());
  EXPECT_GT(cam->shakeTime, 0.0f);
  StepFrames(3);
  auto* burst = cam->crashBurst->GetComponentInChildren<ParticleEffect>();
  ASSERT_NE(burst, nullptr);
  EXPECT_TRUE(burst->isPlaying());
  // Between the camera and the hero, above the ground.
  const engine::Vector3 at = cam->crashBurst->transform().position();
  // Depth grows from the camera towards the hero, so the burst has to lie between the two z values
  // to be seen in front of him.
  EXPECT_LT(at.z, Modules::mainCharacter->transform().position().z);
  EXPECT_GT(at.z, cam->transform().position().z);
  EXPECT_GT(at.y, 0.5f);
}

TEST_F(MainPageScene, KeysAndHoverboardsGainedInTheMenuPopUpAsPlusN) {
  LoadGame();
  StepSeconds(2.1);  // the first pass shows what the menu opened with
  // Collects the texts of the pops now under a counter. Children without a "TextXPoint" are passed
  // over, so an anchor with other content still gives an empty list.
  auto popsUnder = [](GameObject* anchor) {
    std::vector<std::string> texts;
    for (size_t i = 0; i < anchor->childCount(); ++i)
      if (GameObject* t = anchor->GetChild(i)->Find("TextXPoint"))
        texts.push_back(t->GetComponent<engine::ui::Text>()->text());
    return texts;
  };
  StepSeconds(0.5);  // the first pops are gone
  EXPECT_TRUE(popsUnder(page->parentKey).empty());
  const int keysBefore = Modules::totalKey;
  Modules::totalKey += 3;
  // Within the 2 s of the next pass "+3" shows at the key counter; 0.3 s later the count.
  int frames = 0;
  // Stops at the first frame with a pop, which fixes the time for the checks below. 130 frames are
  // about 2.17 s, a little more than one full pass of 2 s.
  while (popsUnder(page->parentKey).empty() && frames < 130) {
    StepFrames(1);
    ++frames;
  }
  ASSERT_LT(frames, 130);
  EXPECT_EQ(popsUnder(page->parentKey), std::vector<std::string>{"+3"});
  // While the pop is up, the label still shows the old number; the new one appears only when the
  // pop has gone.
  EXPECT_EQ(TextOf(page->textKey), std::to_string(keysBefore));
  EXPECT_TRUE(popsUnder(page->parentSkis).empty());  // hoverboards did not change
  StepSeconds(0.32);
  EXPECT_EQ(TextOf(page->textKey), std::to_string(keysBefore + 3));
  EXPECT_TRUE(popsUnder(page->parentKey).empty());  // the pop is gone

  Modules::totalSkis -= 2;
  // The last pop marked the start of a pass, and 0.32 s have gone since. This wait ends about 2.32
  // s after it, just beyond the next pass at 2 s and its 0.3 s delay, so the label has caught up.
  StepSeconds(2.0);
  StepFrames(1);
  EXPECT_EQ(TextOf(page->textSkis), std::to_string(Modules::totalSkis));
  // During a run nothing pops.
  PlayRun();
  Modules::totalKey += 1;
  // Longer than one pass, so a pop would have appeared if the counters were still watched during
  // the run.
  StepSeconds(2.1);
  EXPECT_TRUE(popsUnder(page->parentKey).empty());
}

TEST_F(MainPageScene, ADecreaseInTheMenuPopsAPlusAndANegativeNumber) {
  LoadGame();
  // Lets the first pass and its pops go by; otherwise the loop could pick up the opening text
  // instead of the decrease.
  StepSeconds(2.6);
  Modules::totalSkis -= 2;
  std::string shown;
  for (int i = 0; i < 130 && shown.empty(); ++i) {
    StepFrames(1);
    if (page->parentSkis->childCount() > 0)
      shown = TextOf(page->parentSkis->GetChild(0)->Find("TextXPoint"));
  }
  // The plus is put before the signed difference, so a change of -2 reads "+-2".
  EXPECT_EQ(shown, "+-2");
}

TEST_F(MainPageScene, WithoutRivalsTheTargetPanelShowsThePlayerOrTheHighScoreText) {
  struct Case {
    bool picture;
    // In the case without a picture this text only names the case in the trace; the text really
    // expected comes from the language table below.
    std::string expected;
  } cases[] = {{false, "(high score)"}, {true, "ANNA-LENA"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    RelaunchGame();
    LoadGame();
    Modules::totalScore = 1234;
    Modules::fbHighScore.clear();
    Modules::fbName = "anna-lena";
    if (c.picture) {
      auto texture = std::make_shared<engine::Texture>(4, 4);
      // The picture decides between the two displays: the name is set in both cases, yet it is
      // shown only when the picture is there.
      Modules::fbMyAvatar = texture;
    }
    page->CheckAvatarEnemy();  // 1 s after the intro
    // The rival list stays empty, so the panel must wait. It is still hidden 4.9 s after the check
    // and visible at 5.1 s.
    StepSeconds(4.9);          // waits for the rival list ...
    EXPECT_FALSE(Modules::panelHighScoreNow->activeSelf());
    StepSeconds(0.2);  // ... about 6 s after the intro
    EXPECT_TRUE(Modules::panelHighScoreNow->activeSelf());
    EXPECT_EQ(Modules::totalScoreNow, 1234.0f);
    const std::string expected =
        c.picture ? c.expected : AllLanguages::Text(AllLanguages::playHighScore);
    // The player's name is shown in capitals: "anna-lena" becomes "ANNA-LENA".
    EXPECT_EQ(TextOf(Modules::panelHighScoreNow->Find("TextHighScore")), expected);
    auto* avatar = Modules::panelHighScoreNow->Find("Avatar")->GetComponent<engine::ui::Image>();
    if (c.picture) {
      EXPECT_EQ(avatar->sprite().texture, Modules::fbMyAvatar);
    } else {
      EXPECT_EQ(avatar->sprite().texture, Modules::iconAvatarNull.texture);
    }
  }
}

TEST_F(MainPageScene, WithARivalTheTargetIsTheLastRivalsScore) {
  LoadGame();
  Modules::totalScore = 1234;
  // The three lists run in parallel, one index for each rival. The last entry is the target, so
  // 5000 and "near one" count here, not 9000 and "far".
  Modules::fbHighScore = {9000, 5000};
  Modules::fbNameEnemy = {"far", "near one"};
  Modules::fbAvatarEnemy = {"Null", "Null"};
  page->CheckAvatarEnemy();
  // No time is stepped: with rivals already known, the panel appears within the call.
  EXPECT_TRUE(Modules::panelHighScoreNow->activeSelf());
  EXPECT_EQ(Modules::totalScoreNow, 5000.0f);
  EXPECT_EQ(TextOf(Modules::panelHighScoreNow->Find("TextHighScore")), "NEAR ONE");
}

TEST_F(MainPageScene, TheRateBoxShowsASecondAfterTheMenuFromTheThirdLaunchUnlessRatedOrBusy) {
  struct Case {
    const char* what;
    int launches, rated;
    bool otherBox;
    // The first case meets all the conditions. The others each break one: too few launches,
    // already rated, or another box in the way.
    bool shown;
  } cases[] = {
      {"third launch", 3, 0, false, true},
      {"second launch", 2, 0, false, false},
      {"rated", 5, 1, false, false},
      {"another box open", 5, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RelaunchGame();
    LoadGame();
    Modules::totalUseGame = c.launches;
    Modules::clickRate = c.rated;
    // Without this, a request left from loading could fire during the waits below and hide what
    // this reset does.
    page->CancelInvoke("ShowRateBox");  // the launch's own reset asked with other values
    page->ResetGame();
    // Opened after the reset, so the box can be suppressed only if the page looks for other boxes
    // when the second is over, not when it starts.
    if (c.otherBox) page->mesSetting->SetActive(true);
    // Checks just before and just after the full second: at 0.9 s the box is hidden in every case,
    // at 1.1 s it follows the table.
    StepSeconds(0.9);
    EXPECT_FALSE(page->rateBox->activeSelf());
    StepSeconds(0.2);
    EXPECT_EQ(page->rateBox->activeSelf(), c.shown);
  }
}

TEST_F(MainPageScene, TheBackKeyPausesARunAndOpensTheSettingsInTheMenuButNotOverABox) {
  LoadGame();
  TapKey(engine::Key::Back);
  EXPECT_TRUE(page->mesSetting->activeSelf());
  TapKey(engine::Key::Back);  // a box is showing: nothing more
  EXPECT_FALSE(page->mesPauseGame->activeSelf());
  // Closed by hand, because an open box would swallow the next press of the Back key in the run.
  page->mesSetting->SetActive(false);
  PlayRun();
  TapKey(engine::Key::Back);
  EXPECT_TRUE(page->mesPauseGame->activeSelf());
  EXPECT_FALSE(page->mesSetting->activeSelf());
}

TEST_F(MainPageScene, MenuButtonsOpenTheirPagesAndBoxes) {
  LoadGame();
  struct Case {
    const char* button;
    // Points to the reference, not to the object, so the object is fetched only after the click.
    const ObjectRef* opens;
    bool page;  // a page replaces the main page; a box opens over it
  } cases[] = {
      {"ButtonRanking", &Modules::containAchievement, true},
      {"ButtonHero", &Modules::containHeroConstruct, true},
      {"ButtonShop", &Modules::containShopItem, true},
      {"ButtonOnline", &page->findOpponentsBox, false},
      {"ButtonSetting", &page->mesSetting, false},
      {"ButtonSkisMenu", &page->getSkisBox, false},
      {"ButtonKeyMenu", &page->getKeysBox, false},
      {"ButtonMissions", &page->missionsBox, false},
      {"ButtonChallenge", &page->challengeBox, false},
      {"ButtonRate", &page->rateBox, false},
      {"ButtonShareFacebook", &page->shareFBBox, false},
      {"ButtonInviteFacebook", &page->inviteFBBox, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Searches the whole tree under the menu, so a button may sit at any depth.
    GameObject* button = page->containUIMenu->FindDeep(c.button);
    ASSERT_NE(button, nullptr);
    button->GetComponent<engine::ui::Button>()->Click();
    StepFrames(1);
    GameObject* opened = c.opens->get();
    EXPECT_TRUE(opened->activeSelf());
    // A page hides the main page while it is open; a box leaves it visible underneath.
    EXPECT_EQ(Modules::containMainGame->activeSelf(), !c.page);
    if (!c.page) {
      EXPECT_EQ(opened->GetComponent<engine::Animator>()->currentStateName(), "Open");
    }
    // Undoes the click by hand so that the next button is pressed from the plain menu again.
    opened->SetActive(false);
    Modules::containMainGame->SetActive(true);
  }
}

}  // namespace

namespace {

// Adds a button lookup for boxes to the main page's fixture; loading and starting a run work as
// there.
class PauseScene : public MainPageScene {
 protected:
  // The path is relative to the box. A missing box, a wrong path or an object without a Button
  // gives null.
  engine::ui::Button* ButtonIn(GameObject* box, const char* path) {
    GameObject* o = box ? box->Find(path) : nullptr;
    return o ? o->GetComponent<engine::ui::Button>() : nullptr;
  }
};

TEST_F(PauseScene, PausingFreezesTheRunAndResumingCountsThreeTwoOneFirst) {
  LoadGame();
  PlayRun();
  StepSeconds(1.0);
  page->ButtonPauseGameClick();
  // The step helper goes on in real time while the game's time scale is 0, which gives the box
  // time to open.
  StepSeconds(0.5);
  GameObject* box = page->mesPauseGame.get();
  ASSERT_TRUE(box && box->activeSelf());
  EXPECT_EQ(world().time().timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(box->transform().localScale().x, 1.0f);  // opened in real time
  const auto score = Modules::scorePlayer;
  StepSeconds(2.0);
  EXPECT_EQ(Modules::scorePlayer, score);  // nothing moves
  // The freeze comes from the time scale alone; the status stays at play, so resuming needs no new
  // start.
  EXPECT_EQ(Modules::statusGame, StatusGame::play);

  ButtonIn(box, "Panel/ButtonResume")->Click();
  // Halfway through the countdown the pause box has already gone, but the game is still frozen.
  StepSeconds(1.5);
  GameObject* count = page->mesCountTime.get();
  ASSERT_TRUE(count->activeSelf());
  EXPECT_FALSE(box->activeSelf());
  EXPECT_EQ(world().time().timeScale(), 0.0f);  // still counting
  // Brings the wait to 3.5 s after the click, enough for three numbers of about one second each.
  StepSeconds(2.0);
  EXPECT_FALSE(count->activeSelf());
  EXPECT_EQ(world().time().timeScale(), 1.0f);
  StepSeconds(1.0);
  EXPECT_GT(Modules::scorePlayer, score);
}

TEST_F(PauseScene, HomeFromThePauseKeepsTheRunsCoinsAndGoesBackToTheMenu) {
  LoadGame();
  PlayRun();
  StepSeconds(2.0);
  // Overwrites whatever the hero picked up in the first two seconds, so the amount to be added is
  // known.
  Modules::coinPlayer = 30;
  const int coins = Modules::totalCoin;
  page->ButtonPauseGameClick();
  StepSeconds(0.5);
  ButtonIn(page->mesPauseGame.get(), "Panel/ButtonHome")->Click();
  StepFrames(2);
  // Leaving must also lift the freeze, or the menu would stand still.
  EXPECT_EQ(world().time().timeScale(), 1.0f);
  // The coins of the interrupted run are added to the total before the reset clears them.
  EXPECT_EQ(Modules::totalCoin, coins + 30);
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  EXPECT_FALSE(page->mesPauseGame->activeSelf());
}

}  // namespace
