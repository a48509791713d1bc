// The run's boxes as a player meets them: taps on the save-me box's revive button, on its panel
// and beside it, through the real widgets and hit-testing.
#include "GameFixture.h"
#include "content/RunBoxes.h"
#include "content/UiBuild.h"
#include "floor/Modules.h"
#include "floor/SceneAnimation.h"
#include "hero/MessageSaveMe.h"

namespace {

using testing_support::GameFixture;

class RunBoxesTest : public GameFixture {
 protected:
  RunBoxesTest() {
    canvas = content::ui::Canvas(world(), "CanvasMainGame");
    boxes = content::BuildRunBoxes(*canvas);
    Modules::mesSaveMeBox = boxes.saveMe;
    Modules::mesNotEnoughKey = boxes.notEnoughKey;
    Modules::bonusFirstBox = boxes.bonusFirst;
    Modules::bonusFirst = 1;
    Modules::statusGame = StatusGame::over;
    StepFrames(1);
  }
  void OpenSaveMe() {
    boxes.saveMe->SetActive(true);
    FireTrigger(*boxes.saveMe, "TriOpen");
    boxes.saveMe->GetComponent<MessageSaveMe>()->StartShowMessage();
    StepSeconds(0.5);  // opened
  }
  engine::Vector2 Centre() {
    return {world().input().screenWidth() / 2.0f, world().input().screenHeight() / 2.0f};
  }

  engine::GameObject* canvas;
  content::RunBoxes boxes;
};

TEST_F(RunBoxesTest, TheReviveButtonInTheMiddleBuysTheRevive) {
  Modules::totalKey = 2;
  OpenSaveMe();
  Tap(Centre());
  StepSeconds(0.5);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_EQ(Modules::totalKey, 1);
  EXPECT_FALSE(boxes.saveMe->activeSelf());  // closed by its animation
}

TEST_F(RunBoxesTest, ATapOnThePanelDoesNothingAndOneBesideItEndsTheRun) {
  Modules::totalKey = 0;
  OpenSaveMe();
  Tap({Centre().x, Centre().y + 140});  // the title, on the panel
  StepFrames(2);
  EXPECT_TRUE(boxes.saveMe->activeSelf());
  EXPECT_EQ(Modules::statusGame, StatusGame::over);

  Tap({20, 20});
  StepFrames(2);
  EXPECT_FALSE(boxes.saveMe->activeSelf());
  EXPECT_TRUE(Modules::showScorePlay);  // the results path was taken
}

TEST_F(RunBoxesTest, WithoutKeysTheBuyKeysBoxOpensAndCancelEndsTheRun) {
  Modules::totalKey = 0;
  OpenSaveMe();
  Tap(Centre());
  StepSeconds(0.5);
  ASSERT_TRUE(boxes.notEnoughKey->activeSelf());
  engine::GameObject* cancel = boxes.notEnoughKey->Find("Panel/ButtonCancel");
  ASSERT_NE(cancel, nullptr);
  cancel->GetComponent<engine::ui::Button>()->Click();
  EXPECT_FALSE(boxes.notEnoughKey->activeSelf());
  EXPECT_TRUE(Modules::showScorePlay);
}

}  // namespace
