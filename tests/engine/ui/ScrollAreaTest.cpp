// The feel of a scrolling list: without its two settings it stops where the drag leaves it and
// never passes its ends; with deceleration a flick glides on and slows to a stop; with
// elasticity a drag past an end gives less and less and springs back once let go.
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace engine::ui::testing {
namespace {

class ScrollAreaTest : public UiFixture {
 protected:
  // A 200 x 200 viewport at the centre of the 480 x 800 screen over a 600-unit list.
  void SetUp() override {
    UiFixture::SetUp();
    Canvas* canvas = MakeCanvas();
    RectTransform* viewport =
        Place(*canvas, "Viewport", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {}});
    AddWidget<Image>(viewport->gameObject());
    scroll = AddWidget<ScrollArea>(viewport->gameObject());
    content = Place(*viewport, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 600}, {}});
    scroll->SetContent(content);
    StepFrames(1);
    top = y();
  }
  float y() const { return content->transform().localPosition().y; }
  ScrollArea* scroll = nullptr;
  RectTransform* content = nullptr;
  float top = 0;  // the content's place at the top of the list; the bottom is 400 higher
};

TEST_F(ScrollAreaTest, WithoutItsSettingsTheListStopsWhereTheDragEndsAndNeverPassesItsEnds) {
  Swipe({240, 350}, {240, 450}, 4);
  StepFrames(1);
  const float left = y();
  EXPECT_NEAR(left, top + 100, 1e-3f);
  StepFrames(30);
  EXPECT_EQ(y(), left);
  Swipe({240, 300}, {240, 500}, 4);  // up, but only 300 more to go
  Swipe({240, 300}, {240, 500}, 4);
  StepFrames(1);
  EXPECT_NEAR(y(), top + 400, 1e-3f);
}

TEST_F(ScrollAreaTest, AFlickGlidesOnAndSlowsToAStop) {
  scroll->decelerationRate = 0.135f;
  Swipe({240, 350}, {240, 450}, 4);
  const float released = y();
  StepFrames(1);
  const float speed = scroll->velocity().y;
  EXPECT_GT(speed, 0);
  StepFrames(10);
  EXPECT_GT(y(), released);
  EXPECT_LT(scroll->velocity().y, speed);
  StepFrames(600);
  EXPECT_EQ(scroll->velocity().y, 0);
  EXPECT_LE(y(), top + 400) << "it stops at the end at the latest";
}

TEST_F(ScrollAreaTest, ADragPastTheEndGivesLessAndSpringsBack) {
  scroll->elasticity = 0.1f;
  Swipe({240, 500}, {240, 300}, 4);  // down from the top: 200 past it
  const float stretched = y();
  EXPECT_LT(stretched, top);
  EXPECT_GT(stretched, top - 200) << "it gives less than the drag";
  StepSeconds(0.5);
  EXPECT_NEAR(y(), top, 0.1f);
}

}  // namespace
}  // namespace engine::ui::testing
