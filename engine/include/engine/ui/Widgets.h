// The interface widgets in one include, and AddWidget: adds a widget component together with
// the rectangle it needs.
//
//   auto* canvas = ui::AddWidget<ui::Canvas>(*world.CreateObject("Menu"));
//   GameObject* play = world.CreateObject("Play", &canvas->gameObject());
//   auto* image = ui::AddWidget<ui::Image>(*play);
//   auto* button = ui::AddWidget<ui::Button>(*play);
//   button->onClick.Add(*page, "ButtonPlayClick");
#pragma once

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/MethodBinding.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

template <class T, class... Args>
T* AddWidget(GameObject& object, Args&&... args) {
  if (!object.GetComponent<RectTransform>()) object.AddComponent<RectTransform>();
  return object.AddComponent<T>(std::forward<Args>(args)...);
}

}  // namespace engine::ui
