// Touches on the run screen's touch area as the hero's swipes and double taps, and the arrow
// keys as the same swipes.
#include <vector>

#include "../hero/HeroWorld.h"
#include "content/UiBuild.h"
#include "engine/ui/Widgets.h"
#include "roof/PageMainGame.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using hero_test::HeroWorld;

class MainPageInput : public HeroWorld {
 protected:
  // The main page on the main camera with a full-screen touch area, and the hero running.
  void SetUpPage(int screenWidth = 480, int screenHeight = 800) {
    world().input().SetScreenSize(screenWidth, screenHeight);
    Ground();
    CameraController* camera = MakeCamera();
    GameObject* main = Modules::containMainGame.get();
    page = camera->gameObject().AddComponent<PageMainGame>();
    Modules::containMainGame = main;
    Modules::containMainGame = main;
    GameObject* canvas = content::ui::Canvas(world(), "Canvas", 0, main);
    auto* area = content::ui::Image(canvas, "TouchArea", content::ui::Place::Fill(),
                                    engine::Color(0, 0, 0, 0));
    auto* events = area->gameObject().AddComponent<engine::ui::PointerEvents>();
    events->onDown.Add(*page, "InputButtonDown");
    events->onHeld.Add(*page, "InputButtonStay");
    events->onUp.Add(*page, "InputButtonUp");
    StepFrames(1);  // the page's menu reset
    hero = MakeHero();
    hero->speedMoveLeftRight = 12;  // a lane in about 0.2 s, as the game's hero
    StepFrames(1);
    Modules::statusGame = StatusGame::play;
    hero->ReStart();
    StepFrames(10);  // settled on the ground
  }
  // Press at `from`, drag to `to` over a few frames, keep holding.
  void Drag(Vector2 from, Vector2 to) {
    PointerDown(from);
    StepFrames(1);
    for (int i = 1; i <= 4; ++i) {
      PointerMove(from + (to - from) * (static_cast<float>(i) / 4));
      StepFrames(1);
    }
  }
  void Release() {
    PointerUp();
    StepFrames(1);
  }
  PageMainGame* page = nullptr;
  HeroController* hero = nullptr;
};

TEST_F(MainPageInput, TheSensitivityMovesTheSwipeThresholdsByAPixelPerFivePoints) {
  struct Case {
    int sensitivity;
    float threshold;
  } cases[] = {{60, 48}, {50, 50}, {63, 47}, {0, 60}, {100, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sensitivity);
    Fresh();
    Modules::valueSensitivity = c.sensitivity;
    SetUpPage();
    EXPECT_FLOAT_EQ(page->originSwipeDistX, 50);
    EXPECT_FLOAT_EQ(page->minSwipeDistX, c.threshold);
    EXPECT_FLOAT_EQ(page->minSwipeDistY, c.threshold);
  }
}

TEST_F(MainPageInput, DragsBecomeSwipesPastTheScaledThresholdAndDiagonalsAreVertical) {
  struct Case {
    const char* what;
    int screenWidth, screenHeight;
    Vector2 drag;
    std::string swipe;  // what the page saw; empty: no swipe
    int lane;           // the hero's lane after it
  } cases[] = {
      {"47 px right", 480, 800, {47, 0}, "", 0},
      {"49 px right", 480, 800, {49, 0}, "right", 1},
      {"49 px left", 480, 800, {-49, 0}, "left", -1},
      {"47 px up", 480, 800, {0, 47}, "", 0},
      {"49 px up", 480, 800, {0, 49}, "up", 0},
      {"49 px down", 480, 800, {0, -49}, "down", 0},
      {"diagonal up right", 480, 800, {60, 60}, "up", 0},
      {"diagonal down left", 480, 800, {-60, -60}, "down", 0},
      {"95 px right on a screen twice as wide", 960, 1600, {95, 0}, "", 0},
      {"97 px right on a screen twice as wide", 960, 1600, {97, 0}, "right", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    SetUpPage(c.screenWidth, c.screenHeight);
    const Vector2 from{c.screenWidth * 0.5f, c.screenHeight * 0.5f};
    Drag(from, from + c.drag);
    EXPECT_EQ(page->oldSwipe, c.swipe);
    EXPECT_EQ(page->firstSwipe, c.swipe.empty());  // a swipe ends what the touch may do
    EXPECT_EQ(hero->numberLaneNew, c.lane);
    if (c.swipe == "up") {
      EXPECT_FALSE(hero->doneJumpHero);  // in the air
    }
    if (c.swipe == "down") {
      EXPECT_TRUE(hero->isDown);
    }
    Release();
    EXPECT_EQ(page->oldSwipe, "");
    EXPECT_FALSE(page->firstSwipe);
  }
}

TEST_F(MainPageInput, ATouchSwipesOnceAndTheNextTouchSwipesAgain) {
  SetUpPage();
  Drag({240, 400}, {300, 400});
  EXPECT_EQ(hero->numberLaneNew, 1);
  StepSeconds(1.0);  // the lane change is over
  // Dragging on in the same touch does nothing more, however far.
  for (int i = 1; i <= 6; ++i) {
    PointerMove({300.0f - 40.0f * i, 400});
    StepFrames(1);
  }
  StepSeconds(1.0);
  EXPECT_EQ(hero->numberLaneNew, 1);
  EXPECT_EQ(hero->addMoreMove, 0);  // nothing waiting either
  Release();
  Drag({240, 400}, {180, 400});
  EXPECT_EQ(hero->numberLaneNew, 0);
}

TEST_F(MainPageInput, AFlickThatMovesAndLiftsBetweenTwoFramesIsStillASwipe) {
  struct Case {
    const char* what;
    std::vector<Vector2> held;  // positions of the frames the touch is held after the press
    Vector2 release;            // moved to and lifted before the same frame
    int lane;
  } cases[] = {
      {"pressed, then moved 80 px right and lifted", {}, {320, 400}, 1},
      {"pressed, then moved 80 px left and lifted", {}, {160, 400}, -1},
      {"held 10 px right, then moved on and lifted", {{250, 400}}, {330, 400}, 1},
      {"moved 30 px and lifted: too short", {}, {270, 400}, 0},
      {"swiped right while held, then lifted far left: one swipe", {{320, 400}}, {100, 400}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    SetUpPage();
    PointerDown({240, 400});
    StepFrames(1);
    for (Vector2 at : c.held) {
      PointerMove(at);
      StepFrames(1);
    }
    PointerMove(c.release);
    PointerUp();
    StepFrames(1);
    EXPECT_EQ(hero->numberLaneNew, c.lane);
    EXPECT_FALSE(page->firstSwipe);
    EXPECT_EQ(page->oldSwipe, "");
  }
}

TEST_F(MainPageInput, AFlickWithinOneFrameIsStillASwipe) {
  struct Case {
    const char* what;
    std::vector<Vector2> strokes;  // moves between the press at (240, 400) and the release
    bool lifted;                   // released in the same frame
    int lane;
  } cases[] = {
      {"pressed, moved 80 px right and lifted in one frame", {{320, 400}}, true, 1},
      {"pressed, moved 80 px left and lifted in one frame", {{160, 400}}, true, -1},
      {"pressed and moved 80 px right in one frame, lifted later", {{320, 400}}, false, 1},
      {"out 80 px right and back within the frame: one swipe", {{320, 400}, {240, 400}}, true, 1},
      {"moved 30 px and lifted in one frame: too short", {{270, 400}}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    SetUpPage();
    PointerDown({240, 400});
    for (Vector2 at : c.strokes) PointerMove(at);
    if (c.lifted) PointerUp();
    StepFrames(1);
    if (!c.lifted) {
      PointerUp();
      StepFrames(1);
    }
    EXPECT_EQ(hero->numberLaneNew, c.lane);
    EXPECT_FALSE(page->firstSwipe);
  }
}

TEST_F(MainPageInput, TwoPressesCloseInTimeAndPlaceRideTheHoverboard) {
  struct Case {
    const char* what;
    double gapSeconds;
    Vector2 second;  // where the second press lands, the first at (240, 400)
    bool rides;
  } cases[] = {
      {"0.2 s apart, 5 px", 0.2, {245, 400}, true},
      {"0.2 s apart, 9 px", 0.2, {240, 409}, true},
      {"0.3 s apart, 5 px", 0.3, {245, 400}, false},
      {"0.2 s apart, 15 px", 0.2, {255, 400}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    SetUpPage();
    Modules::totalSkis = 3;
    Tap({240, 400});
    StepSeconds(c.gapSeconds - 2.0 / 60);  // a tap takes two frames
    Tap(c.second);
    EXPECT_EQ(Modules::useSkis, c.rides);
    EXPECT_EQ(Modules::totalSkis, c.rides ? 2 : 3);
    // A used double tap is disarmed: a third press right after does not count again.
    if (c.rides) {
      EXPECT_EQ(page->oldTap, (Vector2{-1000, -1000}));
    }
  }
}

TEST_F(MainPageInput, TheDoubleTapRadiusGrowsWithTheScreenWidth) {
  SetUpPage(960, 1600);  // radius 20 px
  Modules::totalSkis = 3;
  Tap({480, 800});
  Tap({495, 800});
  EXPECT_TRUE(Modules::useSkis);
}

TEST_F(MainPageInput, ArrowKeysAreSwipesAndSpaceIsADoubleTap) {
  SetUpPage();
  Modules::totalSkis = 1;
  TapKey(engine::Key::Left);
  EXPECT_EQ(hero->numberLaneNew, -1);
  StepSeconds(1.0);
  TapKey(engine::Key::Right);
  EXPECT_EQ(hero->numberLaneNew, 0);
  TapKey(engine::Key::Space);
  EXPECT_TRUE(Modules::useSkis);
}

TEST_F(MainPageInput, APausedGameDropsTheTouchInProgress) {
  SetUpPage();
  PointerDown({240, 400});
  StepFrames(1);
  EXPECT_TRUE(page->firstSwipe);
  world().time().SetTimeScale(0);
  StepFrames(1);
  EXPECT_FALSE(page->firstSwipe);
  world().time().SetTimeScale(1);
  PointerMove({300, 400});
  StepFrames(2);
  EXPECT_EQ(hero->numberLaneNew, 0);
}

}  // namespace
