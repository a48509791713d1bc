#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace engine::ui::testing {
namespace {

using Calls = std::vector<std::string>;

class PointerTest : public UiFixture {
 protected:
  void SetUp() override {
    canvas = MakeCanvas();
    // Full-screen tap area at the back: a transparent image with pointer bindings.
    RectTransform* area = Place(*canvas, "TapArea", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}});
    AddWidget<Image>(area->gameObject())->SetColor(Color::Clear());
    auto* events = AddWidget<PointerEvents>(area->gameObject());
    events->onDown.Add(Log(), "Log", std::string("down"));
    events->onUp.Add(Log(), "Log", std::string("up"));
    events->onClick.Add(Log(), "Log", std::string("tap"));
  }
  Canvas* canvas = nullptr;
};

TEST_F(PointerTest, PressesReachTheTopMostWidget) {
  Button* a = MakeButton(*canvas, "A", {200, 400}, 100, Log());
  Button* b = MakeButton(*canvas, "B", {260, 400}, 100, Log());  // later sibling: over A
  Button* c = MakeButton(*canvas, "C", {140, 400}, 60, Log());   // over A's left edge
  c->SetInteractable(false);
  // A child of A drawn over B, which does not catch the pointer itself.
  RectTransform* label =
      Place(*a, "Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 20}, {}});
  AddWidget<Image>(label->gameObject())->SetRaycastTarget(false);

  struct Case {
    Vector2 at;
    Calls calls;
  };
  const Case cases[] = {
      {{180, 420}, {"A"}},                  // A alone
      {{230, 420}, {"B"}},                  // A and B overlap: B is on top
      {{230, 400}, {"B"}},                  // under A's label, which lets the pointer through
      {{130, 400}, {}},                     // the disabled button swallows the press
      {{400, 700}, {"down", "up", "tap"}},  // no button: the tap area takes it
  };
  for (const Case& k : cases) {
    Log().calls.clear();
    Tap(k.at);
    EXPECT_EQ(Log().calls, k.calls) << k.at.x << "," << k.at.y;
  }
  EXPECT_EQ(b->targetGraphic()->tint(), b->normalColor);
  EXPECT_EQ(c->targetGraphic()->tint(), c->disabledColor);
}

TEST_F(PointerTest, HigherCanvasesComeFirstAndInactiveOnesAreSkipped) {
  Canvas* overlay = MakeCanvas("Overlay", 5);
  MakeButton(*overlay, "Over", {240, 400}, 200, Log());
  MakeButton(*canvas, "Under", {240, 400}, 200, Log());  // later, but on the lower canvas
  Tap({240, 400});
  EXPECT_EQ(Log().calls, Calls{"Over"});
  overlay->gameObject().SetActive(false);
  Log().calls.clear();
  Tap({240, 400});
  EXPECT_EQ(Log().calls, Calls{"Under"});
}

TEST_F(PointerTest, ClickNeedsTheReleaseOverTheButtonAndTintsWhilePressed) {
  Button* a = MakeButton(*canvas, "A", {240, 400}, 100, Log());
  PointerDown({240, 400});
  StepFrames(1);
  EXPECT_TRUE(a->pressed());
  EXPECT_EQ(a->targetGraphic()->tint(), a->pressedColor);
  PointerMove({240, 600});  // off the button
  StepFrames(1);
  PointerUp();
  StepFrames(1);
  // Released off the button: no click, and the press began on the button, not the tap area.
  EXPECT_EQ(Log().calls, Calls{});
  EXPECT_FALSE(a->pressed());
  EXPECT_EQ(a->targetGraphic()->tint(), a->normalColor);
  // Screen pixels: on a screen twice the reference size the button is twice as large.
  world().input().SetScreenSize(960, 1600);
  Tap({480 + 90, 800 + 90});
  EXPECT_EQ(Log().calls, Calls{"A"});
}

TEST_F(PointerTest, HeldReachesTheTouchAreaEveryFrameUntilRelease) {
  auto* events = world().Find("Canvas/TapArea")->GetComponent<PointerEvents>();
  events->onHeld.Add(Log(), "Log", std::string("held"));
  PointerDown({10, 10});
  StepFrames(1);
  PointerMove({60, 10});
  StepFrames(2);
  PointerUp();
  StepFrames(1);
  EXPECT_EQ(Log().calls, (Calls{"down", "held", "held", "up", "tap"}));
}

TEST_F(PointerTest, ClicksCallMethodsOnTheCopiedTarget) {
  // A template whose button calls a component inside the same template: the copy calls its own.
  GameObject* tmpl = world().CreateTemplate("Row");
  auto* rt = tmpl->AddComponent<RectTransform>();
  rt->SetSizeDelta({480, 100});
  auto* log = tmpl->AddComponent<CallLog>();
  AddWidget<Image>(*tmpl);
  AddWidget<Button>(*tmpl)->onClick.Add(*log, "Log", std::string("row"));
  GameObject* copy = world().Instantiate(*tmpl, &canvas->gameObject());
  copy->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
  Tap({240, 400});
  EXPECT_EQ(copy->GetComponent<CallLog>()->calls, Calls{"row"});
  EXPECT_TRUE(log->calls.empty());
}

TEST_F(PointerTest, MasksClipThePointerAndScrollAreasDragTheirContent) {
  // A 200 x 200 viewport at the centre with a 200 x 600 list of three 200-unit rows.
  RectTransform* viewport =
      Place(*canvas, "Viewport", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {}});
  AddWidget<Image>(viewport->gameObject());
  viewport->gameObject().AddComponent<Mask>()->showGraphic = false;
  auto* scroll = AddWidget<ScrollArea>(viewport->gameObject());
  RectTransform* content = Place(*viewport, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 600}, {}});
  scroll->SetContent(content);
  for (int i = 0; i < 3; ++i) {
    RectTransform* row = Place(*content, "Row" + std::to_string(i),
                               {{0, 1}, {1, 1}, {0.5f, 1}, {0, 200}, {0, -200.0f * i}});
    AddWidget<Image>(row->gameObject());
    AddWidget<Button>(row->gameObject())->onClick.Add(Log(), "Log", "Row" + std::to_string(i));
  }
  StepFrames(1);
  EXPECT_EQ(scroll->normalizedPosition().y, 1);  // at the top

  Tap({240, 400});
  EXPECT_EQ(Log().calls, Calls{"Row0"});
  // Row 1 lies below the viewport: the mask keeps the press from reaching it.
  Log().calls.clear();
  Tap({240, 250});
  EXPECT_EQ(Log().calls, (Calls{"down", "up", "tap"}));

  // Dragging up by 150 pixels scrolls the list by 150 and cancels the row's click.
  Log().calls.clear();
  Swipe({240, 400}, {240, 550}, 5);
  StepFrames(1);
  EXPECT_EQ(Log().calls, Calls{});
  EXPECT_FLOAT_EQ(content->transform().localPosition().y, 100 + 150);
  Tap({240, 400});
  EXPECT_EQ(Log().calls, Calls{"Row1"});
  // Dragging far past the end stops at the bottom of the list.
  Swipe({240, 320}, {240, 790}, 5);
  StepFrames(1);
  EXPECT_FLOAT_EQ(content->transform().localPosition().y, 100 + 400);
  EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0);
  scroll->SetNormalizedPosition({0, 1});
  EXPECT_FLOAT_EQ(content->transform().localPosition().y, 100);
}

}  // namespace
}  // namespace engine::ui::testing
