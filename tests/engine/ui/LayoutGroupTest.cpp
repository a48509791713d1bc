// Rows stacked by a vertical layout group: their places and the group's height, rows switched
// off leaving no gap, and a row that grows pushing the rows under it within the same frame.
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace engine::ui::testing {
namespace {

class LayoutGroupTest : public UiFixture {};

TEST_F(LayoutGroupTest, RowsStackFromTheTopAndARowThatGrowsPushesTheOthersAtOnce) {
  Canvas* canvas = MakeCanvas();
  RectTransform* list = Place(*canvas, "List", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {300, 0}, {}});
  list->gameObject().AddComponent<VerticalLayoutGroup>()->spacing = 5;
  std::vector<RectTransform*> rows;
  for (float height : {40.0f, 60.0f, 30.0f}) {
    RectTransform* row = Place(*list, "Row" + std::to_string(rows.size()),
                               {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {300, 10}, {}});
    row->gameObject().AddComponent<LayoutElement>()->preferredHeight = height;
    rows.push_back(row);
  }
  // The second row has no element: it keeps its own height.
  RectTransform* plain = Place(*list, "Plain", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {300, 20}, {}});
  StepFrames(1);
  struct Expect {
    RectTransform* row;
    float top, height;
  };
  auto check = [&](const std::vector<Expect>& expected, float total, const char* when) {
    for (const Expect& e : expected) {
      EXPECT_FLOAT_EQ(e.row->transform().localPosition().y, -e.top)
          << when << ": " << e.row->gameObject().name();
      EXPECT_FLOAT_EQ(e.row->size().y, e.height) << when << ": " << e.row->gameObject().name();
    }
    EXPECT_FLOAT_EQ(list->size().y, total) << when;
  };
  check({{rows[0], 0, 40}, {rows[1], 45, 60}, {rows[2], 110, 30}, {plain, 145, 20}}, 165,
        "first layout");

  rows[1]->gameObject().SetActive(false);
  rows[0]->GetComponent<LayoutElement>()->preferredHeight = 90;
  StepFrames(1);
  check({{rows[0], 0, 90}, {rows[2], 95, 30}, {plain, 130, 20}}, 150, "after a change");
  // On the screen in the same frame: the last row's top is the group's top less its offset.
  const float scale = canvas->scaleFactor();
  EXPECT_NEAR(plain->ScreenBounds().yMax(), list->ScreenBounds().yMax() - 130 * scale, 1e-3f);
}

}  // namespace
}  // namespace engine::ui::testing
