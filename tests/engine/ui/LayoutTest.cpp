#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace engine::ui::testing {
namespace {

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, NestedRectanglesFollowTheScreenAtTwoSizes) {
  Canvas* canvas = MakeCanvas();
  canvas->SetMatch(0);  // follow the width: 480 -> 1080 is a scale of 2.25
  // A panel 20 units inside the canvas edges, a badge pinned 10 units inside its top-right
  // corner, and a centred icon inside the badge at twice the scale.
  RectTransform* panel = Place(*canvas, "Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {}});
  RectTransform* badge = Place(*panel, "Badge", {{1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}});
  RectTransform* icon =
      Place(*badge, "Icon", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 10}, {}});
  icon->transform().SetLocalScale({2, 2, 1});

  struct Screen {
    int width, height;
    float scale;
    Vector2 panelSize, badgeLowerLeft, badgeUpperRight, iconLowerLeft;
  };
  const float tall = 1920 / 2.25f;  // canvas height at 1080 x 1920
  const Screen screens[] = {
      {480, 800, 1, {440, 760}, {350, 720}, {450, 770}, {380, 735}},
      {1080,
       1920,
       2.25f,
       {440, tall - 40},
       Vector2(350, tall - 80) * 2.25f,
       Vector2(450, tall - 30) * 2.25f,
       Vector2(380, tall - 65) * 2.25f},
  };
  for (const Screen& s : screens) {
    world().input().SetScreenSize(s.width, s.height);
    StepFrames(1);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), s.scale);
    ExpectNear(panel->size(), s.panelSize, "panel size");
    ExpectNear(badge->ScreenCorners()[0], s.badgeLowerLeft, "badge lower-left");
    ExpectNear(badge->ScreenCorners()[2], s.badgeUpperRight, "badge upper-right");
    ExpectNear(icon->ScreenCorners()[0], s.iconLowerLeft, "icon lower-left");
    ExpectNear(badge->anchoredPosition(), {-10, -10}, "anchored position kept");
  }
}

TEST_F(LayoutTest, MatchBlendsWidthAndHeightInLogarithms) {
  Canvas* canvas = MakeCanvas();
  world().input().SetScreenSize(960, 3200);  // width ratio 2, height ratio 4
  const std::pair<float, float> cases[] = {{0, 2}, {1, 4}, {0.5f, 2.8284271f}};
  for (auto [match, scale] : cases) {
    canvas->SetMatch(match);
    EXPECT_NEAR(canvas->scaleFactor(), scale, 1e-4f) << match;
    EXPECT_NEAR(canvas->size().x * scale, 960, 1e-2f);
  }
}

TEST_F(LayoutTest, GameCodeMovesWidgetsThroughTheirTransform) {
  Canvas* canvas = MakeCanvas();
  RectTransform* holder =
      Place(*canvas, "Holder", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {200, 300}, {0, 40}});
  // A copy put under the holder without keeping its world placement, then placed at (0, 120)
  // relative to the holder's pivot, as the in-run item buttons are.
  GameObject* tmpl = world().CreateTemplate("ItemButton");
  auto* rt = tmpl->AddComponent<RectTransform>();
  rt->SetSizeDelta({80, 80});
  GameObject* copy = world().Instantiate(*tmpl);
  copy->SetParent(&holder->gameObject(), false);
  copy->transform().SetLocalPosition({0, 120, 0});
  StepFrames(1);
  auto* copyRect = copy->GetComponent<RectTransform>();
  // Holder's pivot is its bottom centre at (240, 40).
  ExpectNear(copyRect->ScreenCorners()[0], {200, 120}, "copy lower-left");
  // The reference point of centre anchors in a bottom-pivoted parent is 150 above its pivot.
  ExpectNear(copyRect->anchoredPosition(), {0, -30}, "anchored position");
  copyRect->SetAnchoredPosition({10, 0});
  EXPECT_EQ(copy->transform().localPosition(), Vector3(10, 150, 0));
}

TEST_F(LayoutTest, SetSizeKeepsStretchAnchors) {
  Canvas* canvas = MakeCanvas();
  RectTransform* bar = Place(*canvas, "Bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {}});
  EXPECT_EQ(bar->size(), Vector2(480, 60));
  bar->SetWidth(400);
  EXPECT_EQ(bar->sizeDelta(), Vector2(-80, 60));
  world().input().SetScreenSize(960, 1600);
  EXPECT_EQ(bar->size(), Vector2(400, 60));  // the canvas is still 480 units wide
  bar->Stretch();
  EXPECT_EQ(bar->size(), Vector2(480, 800));
}

TEST_F(LayoutTest, DrawListFollowsWidgetsAddedAndRemovedBetweenFrames) {
  Canvas* canvas = MakeCanvas();
  RectTransform* a = Place(*canvas, "A", {});
  RectTransform* b = Place(*canvas, "B", {});
  AddWidget<Image>(a->gameObject());
  StepFrames(1);
  const auto& draws = UiSystem::Of(world()).drawList();
  ASSERT_EQ(draws.size(), 1u);
  Text* label = AddWidget<Text>(a->gameObject());  // a second graphic on a laid-out widget
  AddWidget<Image>(b->gameObject());
  StepFrames(1);
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[1].graphic, label);
  world().Destroy(label);
  AddWidget<RawImage>(a->gameObject());  // same number of components as before
  b->gameObject().SetActive(false);
  StepFrames(1);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_NE(dynamic_cast<RawImage*>(draws[1].graphic), nullptr);
}

}  // namespace
}  // namespace engine::ui::testing
