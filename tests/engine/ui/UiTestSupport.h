// Helpers for the widget tests: a canvas, widgets placed by anchors, and a component that
// records the calls by name it receives.
#pragma once

#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/ui/Widgets.h"

namespace engine::ui::testing {

class CallLog : public Script<CallLog> {
 public:
  std::vector<std::string> calls;
  void Log(const std::string& what) { calls.push_back(what); }
  static void RegisterMethods(MethodRegistry<CallLog>& r) { r.Add("Log", &CallLog::Log); }
};

struct Placement {
  Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};
  Vector2 position{};
};

class UiFixture : public testing_support::WorldFixture {
 protected:
  Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    auto* canvas = AddWidget<Canvas>(*world().CreateObject(name));
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
  }
  RectTransform* Place(Component& parent, const std::string& name, const Placement& p) {
    GameObject* o = world().CreateObject(name, &parent.gameObject());
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(p.anchorMin, p.anchorMax);
    rt->SetPivot(p.pivot);
    rt->SetSizeDelta(p.sizeDelta);
    rt->SetAnchoredPosition(p.position);
    return rt;
  }
  // A square button of `size` canvas units centred at `center` (canvas units from the lower-left
  // corner) that logs `name` when clicked.
  Button* MakeButton(Component& parent, const std::string& name, Vector2 center, float size,
                     CallLog& log) {
    RectTransform* rt = Place(parent, name, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {size, size}, center});
    AddWidget<Image>(rt->gameObject());
    auto* button = AddWidget<Button>(rt->gameObject());
    button->onClick.Add(log, "Log", name);
    return button;
  }
  CallLog& Log() {
    if (!log_) log_ = world().CreateObject("Log")->AddComponent<CallLog>();
    return *log_;
  }

 private:
  CallLog* log_ = nullptr;
};

}  // namespace engine::ui::testing
