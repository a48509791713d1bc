// The slider: the pointer sets its value along its width, code sets it clamped, and each change
// (but a silent one) reaches its listeners with the new value.
#include "WorldFixture.h"
#include "engine/ui/Widgets.h"

namespace {

using engine::GameObject;
using testing_support::WorldFixture;

class Listener : public engine::Script<Listener> {
 public:
  static void RegisterMethods(engine::MethodRegistry<Listener>& r) {
    r.Add("Changed", &Listener::Changed);
  }
  void Changed(float value) { values.push_back(value); }
  std::vector<float> values;
};

TEST_F(WorldFixture, ASliderFollowsThePointerAlongItsWidthAndTellsItsListeners) {
  world().input().SetScreenSize(480, 800);
  GameObject* canvasObject = world().CreateObject("Canvas");
  auto* canvas = engine::ui::AddWidget<engine::ui::Canvas>(*canvasObject);
  canvas->SetReferenceResolution({480, 800});
  GameObject* track = world().CreateObject("Track", canvasObject);
  auto* rect = track->AddComponent<engine::ui::RectTransform>();
  rect->SetSizeDelta({200, 20});  // from x 140 to 340 on the screen
  track->AddComponent<engine::ui::Image>();
  auto* slider = track->AddComponent<engine::ui::Slider>();
  GameObject* fillObject = world().CreateObject("Fill", track);
  auto* fill = engine::ui::AddWidget<engine::ui::Image>(*fillObject);
  fill->rectTransform().SetSizeDelta({0, 0});
  slider->SetFillRect(&fill->rectTransform());
  auto* listener = world().CreateObject("Listener")->AddComponent<Listener>();
  slider->onValueChanged.Add(*listener, "Changed");
  StepFrames(1);

  PointerDown({190, 400});
  StepFrames(1);
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4);
  PointerMove({290, 400});
  StepFrames(1);
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4);
  PointerMove({600, 400});  // past the end
  StepFrames(1);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  PointerUp();
  StepFrames(1);
  EXPECT_FLOAT_EQ(fill->rectTransform().anchorMax().x, 1.0f);
  ASSERT_EQ(listener->values.size(), 3u);
  EXPECT_NEAR(listener->values[0], 0.25f, 1e-4);

  slider->SetValue(-3);
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
  EXPECT_FLOAT_EQ(fill->rectTransform().anchorMax().x, 0.0f);
  slider->SetValue(0);  // no change, no call
  slider->SetValueWithoutNotify(0.4f);
  EXPECT_FLOAT_EQ(slider->value(), 0.4f);
  EXPECT_EQ(listener->values.size(), 4u);
}

}  // namespace
