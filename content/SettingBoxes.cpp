/*
 * Builds the settings box and the language list box and wires them to their controllers. Small
 * helpers make the parts that rows share (panel, caption, value button, slider), and each widget
 * is stored in a controller field so that the controller can reach it later. The settings box
 * comes first because the list box needs a pointer to it; the link back is set once both exist.
 * Clicks, slider changes and the back key are bound by method name, which the compiler does not
 * check.
 */
#include "SettingBoxes.h"

#include "BoxBuild.h"
#include "Palette.h"
#include "UiBuild.h"
#include "engine/ui/Slider.h"
#include "floor/CloseOnBack.h"
#include "pages/ButtonLanguage.h"
#include "pages/MessageListLanguage.h"
#include "pages/MessageSetting.h"

namespace content {

using engine::GameObject;
using engine::ui::TextAnchor;
using ui::Place;

namespace {

// Mostly transparent, so the highlight only tints the row.
constexpr engine::Color kRowFocus = engine::Color(1, 1, 1, 0.18f);
constexpr engine::Color kValue = engine::Color::Bytes(40, 110, 200);
constexpr engine::Color kTrack = engine::Color::Bytes(10, 12, 26);

// Place of a widget by its anchor corner: `anchor` is both the anchor and the pivot.
Place Corner(engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 position) {
  // With anchor {1, 1} and position {-12, -12}, the widget's top right corner sits 12 units in
  // from the parent's top right corner, whatever the widget's size.
  return {anchor, anchor, size, position, anchor};
}

// Callers pass the method name that their close button uses, so both close the box in the same
// way.
void AddCloseOnBack(GameObject& box, engine::Component& controller, const char* method) {
  auto* back = box.AddComponent<CloseOnBack>();
  back->target = &controller;
  back->method = method;
}

GameObject* CloseButton(GameObject* panel, engine::Component& controller, const char* method) {
  return &ui::TextButton(panel, "ButtonClose", Corner({1, 1}, {52, 52}, {-12, -12}), palette::kRed,
                         "X", 28, &controller, method)
              ->gameObject();
}

// A row of the settings box with the highlight shown while the keys pick it.
GameObject* RowPanel(GameObject* panel, const char* name, float y) {
  // `y` is measured from the panel's top edge and is negative downwards.
  GameObject* row = ui::Panel(panel, name, Place::At({0.5f, 1}, {420, 56}, {0, y}));
  // The first child of the row, so the caption and button added later are drawn over it. It starts
  // hidden and takes no taps.
  auto* focus = ui::Image(row, "Focus", Place::Fill(), kRowFocus);
  focus->SetRaycastTarget(false);
  focus->gameObject().SetActive(false);
  return row;
}

// A setting's row: its caption on the left.
GameObject* Row(GameObject* panel, const char* name, float y, const AllLanguages::Texts& caption,
                TextRef& captionLabel) {
  GameObject* row = RowPanel(panel, name, y);
  // `captionLabel` refers to a field of the controller, so this assignment stores the label there.
  captionLabel = ui::Label(row, "Caption", Corner({0, 0.5f}, {250, 56}, {8, 0}), ui::Tr(caption),
                           18, palette::kText, TextAnchor::MiddleLeft);
  captionLabel->SetRaycastTarget(false);
  return row;
}

// The value of a setting on a button that changes it.
engine::ui::Text* ValueButton(GameObject* row, MessageSetting* box, const char* method) {
  // The label starts empty; the returned pointer is what lets the controller write the current
  // value on it.
  return ui::ButtonLabel(ui::TextButton(row, "ButtonValue", Corner({1, 0.5f}, {140, 46}, {-6, 0}),
                                        kValue, "", 20, box, method));
}

engine::ui::Slider* SensitivitySlider(GameObject* row, MessageSetting* box) {
  // The track is the slider's tap target. The fill and the handle are not, so a press on them goes
  // through to the track.
  auto* track = ui::Image(row, "SliderSensitivity", Corner({1, 0.5f}, {150, 16}, {-10, 0}), kTrack);
  auto* slider = track->gameObject().AddComponent<engine::ui::Slider>();
  auto* fill = ui::Image(&track->gameObject(), "Fill", Place::Fill(), palette::kGreen);
  fill->SetRaycastTarget(false);
  auto* handle =
      ui::Image(&track->gameObject(), "Handle", Place::At({0, 0.5f}, {22, 40}), palette::kGold);
  handle->SetRaycastTarget(false);
  slider->SetFillRect(&fill->rectTransform());
  slider->SetHandleRect(&handle->rectTransform());
  slider->onValueChanged.Add(*box, "SliderSensitivity");
  return slider;
}

GameObject* BuildSetting(GameObject& canvas) {
  GameObject* panel = nullptr;
  GameObject* box = ClosedBox(canvas, "MesSetting", {{450, 740}}, &panel);
  auto* setting = box->AddComponent<MessageSetting>();
  AddCloseOnBack(*box, *setting, "ButtonCloseMessage");
  setting->textTitle = ui::Label(panel, "TextTitle", Place::At({0.5f, 1}, {340, 56}, {0, -42}),
                                 ui::Tr(AllLanguages::menuSetting), 32, palette::kGold);
  CloseButton(panel, *setting, "ButtonCloseMessage");

  // Rows are 56 high, so a step of 62 leaves a gap of 6.
  constexpr float kTop = -112, kStep = 62;
  float y = kTop;
  // Returns the current height and moves down one step: the first call gives -112, the second
  // -174. The order of the calls is therefore the order of the rows on screen.
  auto next = [&] {
    const float at = y;
    y -= kStep;
    return at;
  };
  GameObject* language =
      Row(panel, "RowLanguage", next(), AllLanguages::menuLanguage, setting->textLanguage);
  setting->valueLanguage = ValueButton(language, setting, "ButtonLanguageClick");
  // Moves the text right to make room for the flag, which covers 10 to 52 of the button's 140
  // units.
  setting->valueLanguage->rectTransform().SetAnchoredPosition({20, 0});
  // "ButtonValue" is the name ValueButton gives its button; the two must stay the same.
  auto* flag = ui::Image(language->Find("ButtonValue"), "IconFlag",
                         Corner({0, 0.5f}, {42, 28}, {10, 0}), engine::Color::White());
  flag->SetRaycastTarget(false);
  setting->iconFlag = flag;

  struct Toggle {
    const char* row;
    const AllLanguages::Texts& caption;
    TextRef MessageSetting::*captionLabel;
    TextRef MessageSetting::*value;
    const char* method;
  };
  // Pointers to members let one loop fill a different caption and value field for each line of the
  // table.
  const Toggle toggles[] = {
      {"RowMusic", AllLanguages::menuBGMusic, &MessageSetting::textBGMusic,
       &MessageSetting::valueVolumeBG, "ButtonVolumeBGClick"},
      {"RowSounds", AllLanguages::menuActionSound, &MessageSetting::textAGMusic,
       &MessageSetting::valueVolumeAT, "ButtonVolumeATClick"},
      {"RowEffects", AllLanguages::menuLevelEffect, &MessageSetting::textLevelEffect,
       &MessageSetting::valueReducedEffect, "ButtonReducedEffects"},
  };
  // The rows the keys can pick, from top to bottom. It must follow the order on screen, so a new
  // row has to be pushed where it is built.
  std::vector<ObjectRef> keyRows = {language};
  for (const Toggle& t : toggles) {
    GameObject* row = Row(panel, t.row, next(), t.caption, setting->*t.captionLabel);
    setting->*t.value = ValueButton(row, setting, t.method);
    keyRows.push_back(row);
  }

  // Nothing changes the sky effect: its value is shown, not offered.
  GameObject* sky =
      Row(panel, "RowSky", next(), AllLanguages::menuSkyEffect, setting->textSkyEffect);
  // A plain image in the place of the value button. The row also stays out of keyRows, as there is
  // nothing to press.
  auto* skyBack = ui::Image(sky, "Value", Corner({1, 0.5f}, {140, 46}, {-6, 0}), kTrack);
  setting->valueSkyEffect = ui::Label(&skyBack->gameObject(), "Text", Place::Fill(), "", 20);
  setting->valueSkyEffect->SetRaycastTarget(false);

  GameObject* sensitivity =
      Row(panel, "RowSensitivity", next(), AllLanguages::menuSensitivity, setting->textSensitivity);
  setting->sliderSensitivity = SensitivitySlider(sensitivity, setting);
  keyRows.push_back(sensitivity);

  GameObject* rivals =
      Row(panel, "RowCompetitor", next(), AllLanguages::menuCompititor, setting->textCompetitor);
  // Smaller than the 18 of the other captions.
  setting->textCompetitor->SetFontSize(16);
  setting->valueCountryEnemy = ValueButton(rivals, setting, "ButtonCountryEnemy");
  keyRows.push_back(rivals);
  GameObject* curved =
      Row(panel, "RowCurvedWorld", next(), AllLanguages::menuCurvedWorld, setting->textCurvedWorld);
  setting->valueCurvedWorld = ValueButton(curved, setting, "ButtonCurvedWorld");
  keyRows.push_back(curved);
  // Looked up once, while building, so the object has to be in the world before this box is built.
  setting->curvedWorld = canvas.world().Find("CurvedWorld");

  struct Action {
    const char* row;
    const AllLanguages::Texts& text;
    TextRef MessageSetting::*label;
    engine::Color color;
    const char* method;
  };
  const Action actions[] = {
      {"RowPrivacyPolicy", AllLanguages::menuPrivacyPolicy,
       &MessageSetting::textButtonPrivacyPolicy, palette::kBlue, "ButtonPrivacyPolicy"},
      {"RowQuitGame", AllLanguages::menuQuitGame, &MessageSetting::textButtonQuitGame,
       palette::kRed, "ButtonQuitGame"},
  };
  // Sets the two action rows apart from the settings. After eight rows `y` is -608, so they land
  // at -616 and -678; the last one ends at -706, inside the panel's 740.
  y -= 8;
  for (const Action& a : actions) {
    GameObject* row = RowPanel(panel, a.row, next());
    setting->*a.label =
        ui::ButtonLabel(ui::TextButton(row, "Button", Place::At({0.5f, 0.5f}, {320, 48}), a.color,
                                       ui::Tr(a.text), 20, setting, a.method));
    keyRows.push_back(row);
  }
  // Handed over after the last push, with nine rows: the eight settings without the sky, plus the
  // two actions.
  setting->keyRows = keyRows;
  return box;
}

GameObject* BuildListLanguage(GameObject& canvas, GameObject* settingBox, GameObject* pauseBox) {
  GameObject* panel = nullptr;
  GameObject* box = ClosedBox(canvas, "ListLanguageBox", {{450, 540}}, &panel);
  auto* list = box->AddComponent<MessageListLanguage>();
  AddCloseOnBack(*box, *list, "CloseListLanguage");
  // The list box keeps both boxes; `pauseBox` is passed on unchecked and can be null here.
  list->settingBox = settingBox;
  list->pauseBox = pauseBox;
  list->textTitle = ui::Label(panel, "TextTitle", Place::At({0.5f, 1}, {340, 56}, {0, -42}),
                              ui::Tr(AllLanguages::menuLanguage), 32, palette::kGold);
  CloseButton(panel, *list, "CloseListLanguage");

  // Centred 300 below the panel's top and 420 high, so it runs from 90 to 510 of the panel's 540,
  // clear of the title.
  GameObject* content =
      ui::Panel(panel, "ContentList", Place::At({0.5f, 1}, {420, 420}, {0, -300}));
  list->contentList = content;
  list->columns = 2;
  // The step from one item to the next. Items are 206 by 58, which leaves gaps of 8, and two
  // columns take 214 + 206 = 420, exactly the width of the content. Change these sizes together.
  list->rowStep = {214, 66};
  // The single item built here. Its anchor and pivot are the top left corner, so its position
  // counts from the content's top left.
  auto* face = ui::Image(content, "Item", Corner({0, 1}, {206, 58}, {0, 0}), palette::kBlue);
  auto* row = face->gameObject().AddComponent<ButtonLanguage>();
  face->gameObject().AddComponent<engine::ui::Button>()->onClick.Add(*row, "ClickButton");
  ui::Image(&face->gameObject(), "Avatar", Corner({0, 0.5f}, {48, 32}, {8, 0}),
            engine::Color::White())
      ->SetRaycastTarget(false);
  // Stretched over the item but 70 narrower and shifted right by 31: on 206 units the name covers
  // 66 to 202, clear of the avatar, which ends at 56.
  ui::Label(&face->gameObject(), "Name", {{0, 0}, {1, 1}, {-70, 0}, {31, 0}}, "", 22,
            palette::kText, TextAnchor::MiddleCenter)
      ->SetRaycastTarget(false);
  return box;
}

}  // namespace

SettingBoxes BuildSettingBoxes(GameObject& canvas, GameObject* pauseBox) {
  SettingBoxes out;
  out.setting = BuildSetting(canvas);
  // After the settings box, so that it is drawn (and takes the back key) in front of it.
  out.listLanguage = BuildListLanguage(canvas, out.setting, pauseBox);
  // Each box points to the other, so this half of the link has to wait until the list box exists.
  out.setting->GetComponent<MessageSetting>()->listLanguages = out.listLanguage;
  return out;
}

}  // namespace content
