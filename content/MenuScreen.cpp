/*
 * Lays out the main menu over a full-screen tap area and ties each button to a page method by
 * name. BuildMenu makes the panel and the tap area first, then fills the top with counters,
 * settings and recording, and the foot with three rows of buttons. Along the way it stores on the
 * page the labels and objects that the page needs later. The page must therefore exist beforehand,
 * and code that reads its counters has to run after this build.
 */
#include "MenuScreen.h"

#include "Icons.h"
#include "Palette.h"
#include "UiBuild.h"
#include "engine/ui/Widgets.h"
#include "floor/AllLanguages.h"
#include "floor/ButtonStatus.h"
#include "roof/PageMainGame.h"

namespace content {

using engine::GameObject;
using engine::Vector2;
using engine::ui::TextAnchor;
using palette::kButton;
using palette::kButtonDark;
using ui::ButtonLabel;
using ui::Place;

namespace {

// The rows at the foot of the screen stretch with its width (canvas units from the bottom);
// the 3D menu scene and the tap-to-play text keep the middle of the screen.
constexpr float kPageRowY = 16, kPageRowHeight = 66;
// The rows are stacked by hand: the page row covers 16 to 82, this one 92 to 146 and the share row
// 156 to 200, with the tap-to-play text from 214. A taller row means moving everything above it.
constexpr float kGoalRowY = 92, kGoalRowHeight = 54;
constexpr float kShareRowY = 156, kShareRowHeight = 44;
constexpr float kTapToPlayY = 214;
constexpr float kGap = 8;

// A counter of the menu (hoverboards or keys): a button that opens its free-gift box, with the
// anchor under which its "+N" pops.
engine::ui::Text* MenuCounter(GameObject* menu, const char* name, Vector2 position,
                              icons::Icon icon, PageMainGame* page, const char* method,
                              GameObject*& anchor) {
  engine::ui::Button* button =
      ui::IconButton(menu, name, Place::Corner({0, 1}, {150, 52}, position), kButtonDark,
                     icons::Get(icon), 40, "", 26, page, method);
  // The icon at the left end, the count right-aligned.
  auto* iconRect = button->gameObject().Find("Icon")->GetComponent<engine::ui::RectTransform>();
  // Anchor and pivot both go to the middle of the left edge, so the offset of 6 is the gap between
  // the button's edge and the icon.
  iconRect->SetAnchors({0, 0.5f}, {0, 0.5f});
  iconRect->SetPivot({0, 0.5f});
  iconRect->SetAnchoredPosition({6, 0});
  engine::ui::Text* label = ButtonLabel(button);
  label->SetAlignment(TextAnchor::MiddleRight);
  label->rectTransform().SetSizeDelta({-20, 0});
  label->rectTransform().SetAnchoredPosition({-6, 0});
  // The positive offset pushes the plus sign 8 units beyond the button's upper right corner.
  ui::Label(&button->gameObject(), "Plus", Place::Corner({1, 1}, {24, 24}, {8, 8}), "+", 26,
            palette::kGreen);
  // The anchor goes back through the reference parameter, since the return value is the label. Its
  // centre is 20 units below the button's lower edge.
  anchor =
      ui::Panel(&button->gameObject(), "AnchorAddPoint", Place::At({0.5f, 0}, {10, 10}, {0, -20}));
  return label;
}

// Builds the two counters on the left and the settings, recording and video buttons on the right,
// and stores on the page the parts it has to update.
void TopOfTheScreen(GameObject* menu, PageMainGame* page) {
  GameObject* anchor = nullptr;
  // Both page fields refer to one and the same label, so a text set through either shows in the
  // same place.
  page->textTotalSkis = page->textSkis =
      MenuCounter(menu, "ButtonSkisMenu", {14, -14}, icons::Icon::hoverboard, page,
                  "ButtonSkisMenuClick", anchor);
  // The local anchor is overwritten by the next MenuCounter call, so it has to be stored before
  // that.
  page->parentSkis = anchor;
  // The first counter ends at 14 + 52 = 66 units from the top, so 76 leaves a gap of 10; this one
  // ends at 128, just above the note at 134.
  page->textTotalKeys = page->textKey = MenuCounter(
      menu, "ButtonKeyMenu", {14, -76}, icons::Icon::key, page, "ButtonKeyMenuClick", anchor);
  page->parentKey = anchor;
  page->textNoteGetFree =
      ui::Label(menu, "TextNoteGetFree", Place::Corner({0, 1}, {220, 26}, {14, -134}),
                ui::Tr(AllLanguages::menuGetFree), 16, palette::kText, TextAnchor::MiddleLeft);

  ui::IconButton(menu, "ButtonSetting", Place::Corner({1, 1}, {56, 56}, {-14, -14}), kButtonDark,
                 icons::Get(icons::Icon::settings), 40, "", 20, page, "ButtonSettingClick");
  // The settings button covers 14 to 70 units from the right edge, so an offset of 80 leaves 10
  // between the two.
  engine::ui::Button* record =
      ui::IconButton(menu, "ButtonRecord", Place::Corner({1, 1}, {56, 56}, {-80, -14}), kButtonDark,
                     icons::Get(icons::Icon::record), 40, "", 20, page, "ButtonRecord");
  // The record icon's colour tells whether a recording runs.
  page->imgRecordIcon = record->gameObject().Find("Icon")->GetComponent<engine::ui::Image>();
  // The colour is read from the page at build time, so the icon starts in the stopped state.
  page->imgRecordIcon->SetColor(page->colorRecordStop);
  engine::ui::Button* shareVideo = ui::TextButton(
      menu, "ButShareVideo", Place::Corner({1, 1}, {150, 44}, {-14, -80}), palette::kRed,
      ui::Tr(AllLanguages::menuUpVideo), 16, page, "ButtonUploadVideoClick");
  ui::AddButtonStatus(shareVideo);
  page->butShareVideo = &shareVideo->gameObject();
  page->textButUpVideo = ButtonLabel(shareVideo);
}

void FootOfTheScreen(GameObject* menu, PageMainGame* page) {
  // Rate, share and invite: one row of thirds.
  const engine::Sprite& share = icons::Get(icons::Icon::share);
  // No page refreshes these three by name: their labels follow the language themselves.
  ui::Localized(ButtonLabel(ui::TextButton(
                    menu, "ButtonRate", Place::Band(0, 1.0f / 3, kShareRowY, kShareRowHeight, kGap),
                    kButtonDark, ui::Tr(AllLanguages::menuRate), 16, page, "ButtonRateClick")),
                AllLanguages::menuRate);
  ui::Localized(ButtonLabel(ui::IconButton(
                    menu, "ButtonShareFacebook",
                    Place::Band(1.0f / 3, 2.0f / 3, kShareRowY, kShareRowHeight, kGap), kButtonDark,
                    share, 28, ui::Tr(AllLanguages::menuShare), 16, page, "ButtonShareFacebook")),
                AllLanguages::menuShare);
  ui::Localized(
      ButtonLabel(ui::TextButton(
          menu, "ButtonInviteFacebook", Place::Band(2.0f / 3, 1, kShareRowY, kShareRowHeight, kGap),
          kButtonDark, ui::Tr(AllLanguages::menuInvite), 16, page, "ButtonInviteFacebook")),
      AllLanguages::menuInvite);

  // These labels are stored on the page, unlike the three above, which are bound to their texts
  // directly.
  page->textButMission = ButtonLabel(
      ui::TextButton(menu, "ButtonMissions", Place::Band(0, 0.5f, kGoalRowY, kGoalRowHeight, kGap),
                     kButton, ui::Tr(AllLanguages::menuMissions), 22, page, "ButtonMissionsClick"));
  page->textButChallenge = ButtonLabel(ui::TextButton(
      menu, "ButtonChallenge", Place::Band(0.5f, 1, kGoalRowY, kGoalRowHeight, kGap), kButton,
      ui::Tr(AllLanguages::menuChallenge), 22, page, "ButtonChallengeClick"));

  // One entry for each button of the lowest row. The text is held by reference, so it must outlive
  // the table, and the pointer to a member names the page field for the label.
  struct Bottom {
    const char* name;
    const AllLanguages::Texts& text;
    const char* method;
    TextRef PageMainGame::*label;
  };
  const Bottom bottom[] = {
      {"ButtonRanking", AllLanguages::menuTopRun, "ButtonRankingClick",
       &PageMainGame::textButTopRun},
      {"ButtonHero", AllLanguages::menuHero, "ButtonHeroClick", &PageMainGame::textButHero},
      {"ButtonShop", AllLanguages::menuShop, "ButtonShopClick", &PageMainGame::textButShop},
      {"ButtonOnline", AllLanguages::menuOnline, "ButtonOnlineClick", &PageMainGame::textButOnline},
  };
  // The row is cut into quarters: the second button, with i = 1, runs from 0.25 to 0.5 of the
  // width. The divisor is fixed at 4, so a fifth entry would start at 1.0, off the screen, unless
  // it changes too.
  for (size_t i = 0; i < std::size(bottom); ++i) {
    const float from = static_cast<float>(i) / 4, to = static_cast<float>(i + 1) / 4;
    engine::ui::Button* b =
        ui::TextButton(menu, bottom[i].name, Place::Band(from, to, kPageRowY, kPageRowHeight, kGap),
                       kButton, ui::Tr(bottom[i].text), 20, page, bottom[i].method);
    page->*bottom[i].label = ButtonLabel(b);
  }
}

}  // namespace

// The panel fills the canvas and is left active, while the run screen is hidden at the end of its
// own build, so the menu is what shows first.
void BuildMenu(GameObject* canvas, PageMainGame* page) {
  GameObject* menu = ui::Panel(canvas, "ContainUIMenu", Place::Fill());
  page->containUIMenu = menu;
  // Behind every button of the menu: a tap anywhere else starts the run.
  auto* tapArea = ui::Image(menu, "ButtonTapToPlay", Place::Fill(), palette::kClear);
  tapArea->gameObject().AddComponent<engine::ui::Button>()->onClick.Add(*page,
                                                                        "ButtonTapToPlayClick");
  page->textTapToPlay =
      ui::Label(menu, "TextTapToPlay", Place::Corner({0.5f, 0}, {440, 60}, {0, kTapToPlayY}),
                ui::Tr(AllLanguages::menuTapToPlay), 40, palette::kGold);
  TopOfTheScreen(menu, page);
  FootOfTheScreen(menu, page);
}

}  // namespace content
