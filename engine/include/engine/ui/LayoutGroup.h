// Rows stacked from the top, as in an accordion list.
//
// A VerticalLayoutGroup places its active children one under the other from the top of its
// rectangle, `spacing` apart, each as tall as its LayoutElement's preferredHeight (or its own
// height without one), and makes itself as tall as the stack, so a scroll area over it scrolls
// the whole list. It works in the layout pass, before its children are laid out, so a row that
// grows pushes the rows under it in the same frame.
//
// The group and its rows hang from their tops: pivot y 1 and both y anchors equal (a row's
// horizontal placement is its own).
#pragma once

#include "engine/Component.h"

namespace engine::ui {

class LayoutElement : public Script<LayoutElement> {
 public:
  float preferredHeight = 0;  // canvas units
};

class VerticalLayoutGroup : public Script<VerticalLayoutGroup> {
 public:
  float spacing = 0;  // canvas units between rows
  // Places the rows and sizes the group; the layout pass calls it every frame.
  void Arrange();
};

}  // namespace engine::ui
