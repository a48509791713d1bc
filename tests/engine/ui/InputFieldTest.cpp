/*
 * Drives a text field with taps, queued text and keys, and checks its text, its focus, the label
 * and the placeholder. Input takes effect in a frame, so Type queues the text and then steps one.
 * The field takes text while it has focus, which a tap gives and a tap elsewhere or a return ends.
 * The end of an edit hands the text to Log, where the tests read it back.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace engine::ui::testing {
namespace {

class InputFieldTest : public UiFixture {
 protected:
  void SetUp() override {
    Canvas* canvas = MakeCanvas();
    RectTransform* box =
        Place(*canvas, "Name", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 60}, {}});
    AddWidget<Image>(box->gameObject());
    field = AddWidget<InputField>(box->gameObject());
    RectTransform* label = Place(*field, "Text", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}});
    shown = AddWidget<Text>(label->gameObject());
    RectTransform* hint = Place(*field, "Placeholder", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}});
    placeholder = AddWidget<Text>(hint->gameObject());
    placeholder->SetText("Your name");
    placeholder->SetColor({0.5f, 0.5f, 0.5f, 0.8f});
    field->SetTextComponent(shown);
    field->SetPlaceholder(placeholder);
    field->onEndEdit.Add(Log(), "Log");  // no fixed argument: gets the text
    // The tap points depend on the fixture's screen size: inside has to hit the centred box of 300
    // by 60, and elsewhere has to miss it.
    elsewhere = {240, 100};
    inside = {240, 400};
  }
  void Type(const std::string& text) {
    world().input().QueueText(text);
    StepFrames(1);
  }
  InputField* field = nullptr;
  Text* shown = nullptr;
  Text* placeholder = nullptr;
  Vector2 inside, elsewhere;
};

TEST_F(InputFieldTest, TapFocusesTypingFillsAndTapElsewhereEnds) {
  EXPECT_TRUE(placeholder->enabled());
  Type("ignored");  // not focused yet
  EXPECT_EQ(field->text(), "");
  Tap(inside);
  ASSERT_TRUE(field->isFocused());
  // The text typed before the tap was dropped, not held back, so the field starts from empty here.
  Type("Ann");
  Type(" Bo\x01\x7f");  // control characters are dropped
  EXPECT_EQ(field->text(), "Ann Bo");
  EXPECT_EQ(shown->text(), "Ann Bo");
  EXPECT_FALSE(placeholder->enabled());
  TapKey(Key::Backspace);
  EXPECT_EQ(field->text(), "Ann B");
  Tap(elsewhere);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(Log().calls, std::vector<std::string>{"Ann B"});
  Type("more");
  EXPECT_EQ(field->text(), "Ann B");
}

TEST_F(InputFieldTest, CharacterLimitCountsCharactersNotBytes) {
  field->SetCharacterLimit(5);
  Tap(inside);
  struct Step {
    std::string typed;
    std::string text;
  };
  // With a limit of 5, "ab" makes 2 characters and the next step makes 4 in 7 bytes. Then x is the
  // fifth, and y, z and the later q are dropped.
  const Step steps[] = {
      {"ab", "ab"},
      {"\xC3\xA9\xE4\xB8\xAD", "ab\xC3\xA9\xE4\xB8\xAD"},  // two 2- and 3-byte characters
      {"xyz", "ab\xC3\xA9\xE4\xB8\xADx"},                  // only one more fits
      {"q", "ab\xC3\xA9\xE4\xB8\xADx"},
  };
  for (const Step& s : steps) {
    Type(s.typed);
    EXPECT_EQ(field->text(), s.text) << s.typed;
  }
  TapKey(Key::Backspace);  // removes the whole last character
  TapKey(Key::Backspace);
  // The first press took the x, the second all three bytes of the character before it.
  EXPECT_EQ(field->text(), "ab\xC3\xA9");
  // SetText obeys the limit too: one 4-byte character and six digits make 7, cut to 5. The literal
  // is split because the hex escape would otherwise take in the digits after it.
  field->SetText(
      "\xF0\x9F\x98\x80"
      "123456");
  EXPECT_EQ(field->text(),
            "\xF0\x9F\x98\x80"
            "1234");
  // Lowering the limit also shortens the text already there, from 5 characters to 2.
  field->SetCharacterLimit(2);
  EXPECT_EQ(field->text(),
            "\xF0\x9F\x98\x80"
            "1");
}

TEST_F(InputFieldTest, ReturnEndsTheEditAndADisabledFieldTakesNoFocus) {
  Tap(inside);
  // The line feed ends the edit in the middle of the queued text, and what follows it is dropped.
  Type("Zed\nafter");
  EXPECT_EQ(field->text(), "Zed");
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(Log().calls, std::vector<std::string>{"Zed"});

  field->SetInteractable(false);
  Tap(inside);
  EXPECT_FALSE(field->isFocused());
  // What the player types is never read as colour tags.
  field->SetText("<color=red>x</color>");
  EXPECT_EQ(shown->runs().size(), 1u);
}

}  // namespace
}  // namespace engine::ui::testing
