// A button's two looks: disabled it takes no presses and shows its greyed colours on background,
// label and icon; enabled again it has its own colours back. Parts it lacks stay untouched.
#include "WorldFixture.h"
#include "content/Icons.h"
#include "content/UiBuild.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "floor/ButtonStatus.h"

namespace {

using engine::Color;
using testing_support::WorldFixture;

TEST_F(WorldFixture, ButtonStatusSwitchesPressesAndColoursOfWhatTheButtonHas) {
  namespace ui = content::ui;
  engine::GameObject* canvas = ui::Canvas(world(), "Canvas");
  const Color background = Color::Bytes(70, 190, 90), label = Color::Bytes(255, 230, 120);
  struct Case {
    const char* name;
    bool text, icon;
  };
  for (const Case c : {Case{"TextAndIcon", true, true}, Case{"TextOnly", true, false},
                       Case{"Bare", false, false}}) {
    engine::ui::Button* button =
        c.icon ? ui::IconButton(canvas, c.name, ui::Place::At({0.5f, 0.5f}, {120, 40}), background,
                                content::icons::Get(content::icons::Icon::coin), 30, "Go", 20,
                                nullptr, "")
               : ui::TextButton(canvas, c.name, ui::Place::At({0.5f, 0.5f}, {120, 40}), background,
                                "Go", 20, nullptr, "");
    engine::ui::Text* text = ui::ButtonLabel(button);
    text->SetColor(label);
    if (!c.text) text->gameObject().SetParent(nullptr, false);  // a button without a label
    ButtonStatus* status = ui::AddButtonStatus(button);
    EXPECT_EQ(static_cast<bool>(status->myText), c.text) << c.name;
    EXPECT_EQ(static_cast<bool>(status->myIcon), c.icon) << c.name;
    EXPECT_TRUE(status->enabled()) << c.name;
    auto* image = button->gameObject().GetComponent<engine::ui::Image>();

    status->Disable();
    EXPECT_FALSE(button->interactable()) << c.name;
    EXPECT_EQ(image->color(), status->disableColorBackground) << c.name;
    EXPECT_NE(status->disableColorBackground, background) << c.name;
    // Label and icon: greyed when the button has them; a detached label keeps its colour.
    EXPECT_EQ(text->color(), c.text ? status->disableColorText : label) << c.name;
    if (c.icon) {
      EXPECT_EQ(status->myIcon->color(), status->disableColorText) << c.name;
    }

    status->Enable();
    EXPECT_TRUE(button->interactable()) << c.name;
    EXPECT_EQ(image->color(), background) << c.name;
    EXPECT_EQ(text->color(), label) << c.name;
    if (c.icon) {
      EXPECT_EQ(status->myIcon->color(), status->enableColorText) << c.name;
    }
  }
}

}  // namespace
