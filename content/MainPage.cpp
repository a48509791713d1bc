/*
 * Assembles the main page on one canvas and wires it up: the run screen, the menu and the boxes
 * are built in turn, and pointers to their parts go into the PageMainGame on the camera or into
 * the static fields of Modules. Touches and clicks reach the page through method names given as
 * text, so those names must match its methods. The build order matters twice. Later children of
 * the canvas lie over earlier ones, and the boxes use labels that the menu has stored on the page.
 */
#include "MainPage.h"
#include "BoxBuild.h"

#include "Controllers.h"
#include "GiftBoxes.h"
#include "Icons.h"
#include "MenuScreen.h"
#include "MissionBoxes.h"
#include "Palette.h"
#include "PauseBoxes.h"
#include "RaceBoxes.h"
#include "RunBoxes.h"
#include "SettingBoxes.h"
#include "UiBuild.h"
#include "engine/ui/Widgets.h"
#include "floor/AllLanguages.h"
#include "floor/ButtonStatus.h"
#include "floor/PanelBody2D.h"
#include "pages/DeactiveMessageBox.h"
#include "roof/ButtonItemBuy.h"
#include "roof/PageMainGame.h"
#include "track/Gradient.h"
#include "track/TerrainController.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::TextAnchor;
using ui::Place;

namespace {

using palette::kButton;
using palette::kButtonDark;
using palette::kClear;

using ui::ButtonLabel;

// A corner place uses the same point as anchor and pivot, so its offset runs from the parent's
// corner or edge to the matching one of the element.
const auto Corner = Place::Corner;

// Builds the template of an in-run item button. Its pivot is the middle of its lower edge, and a
// click goes to the ButtonItemBuy on the same object, so a copy needs both components together.
GameObject* ItemButtonTemplate(engine::World& w) {
  GameObject* t = w.CreateTemplate("PanelShowBuyItems");
  auto* rect = t->AddComponent<engine::ui::RectTransform>();
  rect->SetPivot({0.5f, 0});
  rect->SetSizeDelta({104, 110});
  auto* face = t->AddComponent<engine::ui::Image>();
  face->SetColor(kButtonDark);
  auto* button = t->AddComponent<engine::ui::Button>();
  auto* item = t->AddComponent<ButtonItemBuy>();
  button->onClick.Add(*item, "ClickButton");
  t->AddComponent<PanelBody2D>();
  AddAnimator(*t, "ItemButton");
  // The icon ignores touches so that they land on the button's face behind it.
  ui::Image(t, "Icon", Place::At({0.5f, 0.58f}, {64, 64}), Color::White())->SetRaycastTarget(false);
  ui::Label(t, "Number", Corner({1, 0}, {60, 30}, {-6, 4}), "0", 24, palette::kGold,
            TextAnchor::LowerRight);
  // Over the head start's icon while the hoverbike is forbidden (a roof or tunnel above); the
  // roof switches its image and children.
  engine::ui::Image* lock =
      ui::Image(t, "IconLock", Corner({0, 1}, {40, 40}, {2, -2}), Color::White());
  lock->SetSprite(icons::Get(icons::Icon::lock));
  lock->SetRaycastTarget(false);
  // Only the image component is switched off; the lock's object itself stays active.
  lock->SetEnabled(false);
  return t;
}

// The flash of the passed rival's avatar and name under the target panel, a copy for a second.
void BuildAvatarEffect(engine::World& w, GameObject* play, TerrainController* track) {
  GameObject* t = w.CreateTemplate("EffectAvatar");
  auto* rect = t->AddComponent<engine::ui::RectTransform>();
  rect->SetSizeDelta({220, 64});
  auto* back = t->AddComponent<engine::ui::Image>();
  back->SetColor(Color::Bytes(255, 206, 64, 235));
  back->SetRaycastTarget(false);
  ui::Image(t, "Avatar", Corner({0, 0.5f}, {52, 52}, {6, 0}), Color::White())
      ->SetRaycastTarget(false);
  ui::Label(t, "TextHighScore", Corner({0, 0.5f}, {150, 40}, {64, 0}), "", 22, palette::kNight,
            TextAnchor::MiddleLeft);
  // The target panel starts 84 units below the top and is 62 high, so it ends at 146; the offset
  // of 152 leaves 6 units between them.
  GameObject* container =
      ui::Panel(play, "ContainEffectAvatar", Corner({0.5f, 1}, {220, 64}, {0, -152}));
  // Without a track controller the template and the container are still made, but nothing is told
  // of them.
  if (track) {
    track->effectAvatar = t;
    track->containEffectAvatar = container;
  }
}

// Builds the template of the floating "+N". The "+1" is only its first text, and the label fills
// the 120 by 40 rectangle and lets touches through.
GameObject* AddPointTemplate(engine::World& w) {
  GameObject* t = w.CreateTemplate("PanelEffectAddPoint");
  auto* rect = t->AddComponent<engine::ui::RectTransform>();
  rect->SetSizeDelta({120, 40});
  AddAnimator(*t, "EffectAddPoint");
  ui::Label(t, "TextXPoint", Place::Fill(), "+1", 28, palette::kGold)->SetRaycastTarget(false);
  return t;
}

// Builds everything shown during a run under one panel, then the screen-wide effects beside it on
// the canvas. The touch area comes first, so that the pause button and the panels made later lie
// in front of it. Most parts that appear on an event start inactive by their own flag, and so stay
// hidden when the run screen itself is shown.
void BuildRunScreen(GameObject* canvas, PageMainGame* page) {
  GameObject* play = ui::Panel(canvas, "ContainUIPlay", Place::Fill());
  page->containUIPlay = play;
  // Behind the run screen's buttons, every other touch is a swipe or a tap for the hero.
  auto* touch = ui::Image(play, "TouchArea", Place::Fill(), kClear);
  // The three phases of a touch go to separate page methods, so a swipe can be followed from press
  // to release.
  auto* events = touch->gameObject().AddComponent<engine::ui::PointerEvents>();
  events->onDown.Add(*page, "InputButtonDown");
  events->onHeld.Add(*page, "InputButtonStay");
  events->onUp.Add(*page, "InputButtonUp");

  Modules::textScorePlay = ui::Label(play, "TextScorePlay", Corner({1, 1}, {240, 46}, {-16, -14}),
                                     "0000000", 38, palette::kText, TextAnchor::MiddleRight);
  // The icon's right edge is 14 units from the screen's edge and it is 30 wide, so it ends at 44;
  // the count beside it starts at 50 and grows to the left.
  engine::ui::Image* coin =
      ui::Image(play, "IconCoin", Corner({1, 1}, {30, 30}, {-14, -66}), Color::White());
  coin->SetSprite(icons::Get(icons::Icon::coin));
  coin->SetRaycastTarget(false);
  Modules::textCoinPlay = ui::Label(play, "TextCoinPlay", Corner({1, 1}, {160, 34}, {-50, -64}),
                                    "0", 28, palette::kGold, TextAnchor::MiddleRight);
  engine::ui::Button* pause =
      ui::IconButton(play, "ButtonPause", Corner({0, 1}, {58, 58}, {14, -14}), kButtonDark,
                     icons::Get(icons::Icon::pause), 40, "", 26, page, "ButtonPauseGameClick");
  ui::AddButtonStatus(pause);
  page->buttonPause = &pause->gameObject();
  // The pause button covers 14 to 72 units from the left, so an offset of 84 leaves a gap of 12.
  Modules::textXPointPlay = ui::Label(play, "TextXPointPlay", Corner({0, 1}, {80, 40}, {84, -22}),
                                      "x1", 30, palette::kGold, TextAnchor::MiddleLeft);
  // A ghost race's distance to the ghost, under the target panel.
  page->textGhostGap = ui::Label(play, "TextGhostGap", Corner({0.5f, 1}, {220, 32}, {0, -150}), "",
                                 26, palette::kText);
  page->textGhostGap->SetRaycastTarget(false);
  page->textGhostGap->gameObject().SetActive(false);

  // The target: the rival to beat (or the best score) and the score still missing.
  GameObject* target =
      &ui::Image(play, "PanelHighScoreNow", Corner({0.5f, 1}, {200, 62}, {0, -84}), palette::kPanel)
           ->gameObject();
  ui::Image(target, "Avatar", Corner({0, 0.5f}, {50, 50}, {6, 0}), Color::White());
  ui::Label(target, "TextHighScore", Corner({0, 1}, {136, 26}, {62, -4}), "", 16, palette::kText,
            TextAnchor::MiddleLeft);
  // The avatar ends at 6 + 50 = 56 units, so the text begins at 62; with a width of 136 it ends at
  // 198, just inside the panel's 200.
  Modules::textHighScore = ui::Label(target, "TextScoreNeed", Corner({0, 0}, {136, 30}, {62, 4}),
                                     "", 22, palette::kGold, TextAnchor::MiddleLeft);
  Modules::panelHighScoreNow = target;
  target->SetActive(false);
  // The track controller is looked up on the page's own object, so it must have been added to the
  // camera before this build for the effect to be connected.
  BuildAvatarEffect(play->world(), play, page->GetComponent<TerrainController>());
  GameObject* viewEnemy =
      &ui::Image(play, "PanelViewEnemy", Corner({0.5f, 1}, {200, 120}, {0, -84}), palette::kPanel)
           ->gameObject();
  // This panel has the same top edge and width as the target panel, so the two would overlap if
  // shown together.
  Modules::panelViewEnemy = viewEnemy;
  viewEnemy->SetActive(false);

  Modules::containMesItems =
      ui::Panel(play, "ContainMesItems", Corner({0, 0}, {200, 240}, {12, 130}));
  Modules::containButtonBuy =
      ui::Panel(play, "ContainButtonBuy", Corner({1, 0}, {120, 240}, {-12, 130}));
  // Moving the pivot to the middle of the lower edge needs a new offset to keep the panel in
  // place: its right edge was at -12 and half its width is 60, so its centre is at -72.
  Modules::containButtonBuy->GetComponent<engine::ui::RectTransform>()->SetPivot({0.5f, 0});
  Modules::containButtonBuy->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(
      {-72, 130});
  Modules::containEffectAddPoint = ui::Panel(play, "ContainEffectAddPoint", Place::Fill());

  GameObject* guide = ui::Panel(play, "PanelGameGuide", Place::At({0.5f, 0.62f}, {440, 220}));
  engine::ui::Text* guideText =
      ui::Label(guide, "TextGuide", Place::At({0.5f, 1}, {440, 60}, {0, -30}), "Swipe left", 38,
                palette::kGold);
  guideText->SetRaycastTarget(false);
  guideText->SetRichText(true);  // the tutorial's steps colour the hoverboard's name
  // The head is 30 wide and starts 18 units left of the shaft, so the arrow points left, in
  // keeping with the first text "Swipe left".
  GameObject* arrow = ui::Panel(guide, "ArrowGuide", Place::At({0.5f, 0.45f}, {120, 24}));
  ui::Image(arrow, "Shaft", Place::Fill(), palette::kText)->SetRaycastTarget(false);
  ui::Image(arrow, "Head", Corner({0, 0.5f}, {30, 44}, {-18, 0}), palette::kText)
      ->SetRaycastTarget(false);
  auto* icon = ui::Image(guide, "IconItemBuy", Place::At({0.5f, 0.1f}, {64, 64}), palette::kGold);
  icon->SetRaycastTarget(false);
  // The icon has its own switch besides the guide's: showing the guide alone does not show it.
  icon->SetEnabled(false);
  Modules::panelGameGuide = guide;
  guide->SetActive(false);

  // Each pair joins an object name to the address of the static field that receives it. The strips
  // are anchored to both sides of the screen, and the width of -40 makes them 40 units narrower
  // than it, which leaves 20 on each side.
  for (auto [name, field] : {std::pair{"PanelMissions", &Modules::panelMissions},
                             std::pair{"PanelChallenge", &Modules::panelChallenge}}) {
    GameObject* strip =
        &ui::Image(play, name, {{0, 1}, {1, 1}, {-40, 40}, {0, -156}, {0.5f, 1}}, palette::kPanel)
             ->gameObject();
    strip->SetActive(false);
    *field = strip;
  }
  Modules::panelBonus =
      &ui::Image(play, "PanelBonus", Place::At({0.5f, 0.5f}, {300, 200}), palette::kPanel)
           ->gameObject();
  Modules::panelBonus->SetActive(false);
  // All three panels are passed by reference, so their fields must be filled before this call.
  BuildMissionPanels(*Modules::panelMissions, *Modules::panelChallenge, *Modules::panelBonus);

  // Screen-wide effects, in front of the run screen.
  auto* crack = ui::Image(canvas, "PanelCrackGlass", Place::Fill(), Color(1, 1, 1, 0.28f));
  // A full-screen image that took touches would keep them from the touch area and the buttons
  // behind it.
  crack->SetRaycastTarget(false);
  Modules::panelCrackGlass = &crack->gameObject();
  Modules::panelCrackGlass->SetActive(false);

  auto* cover = ui::Image(canvas, "PanelBGEffectBonus", Place::Fill(), palette::kNight);
  cover->SetRaycastTarget(false);
  AddAnimator(cover->gameObject(), "BGEffectBonus");
  Modules::panelBGEffectBonus = &cover->gameObject();
  Modules::panelBGEffectBonus->SetActive(false);

  GameObject* banner =
      ui::Panel(canvas, "PanelTextEffectBonus", Place::At({0.5f, 0.62f}, {440, 160}));
  AddAnimator(*banner, "TextEffectBonus");
  ui::Image(banner, "Back", Place::Fill(), Color(0, 0, 0, 0.35f))->SetRaycastTarget(false);
  GameObject* lines = ui::Panel(banner, "Lines", Place::Fill());
  // The lines are 70 high and centred 36 units above and below the middle, so they cover 1 to 71
  // and -71 to -1 and do not touch.
  for (auto [name, y] : {std::pair{"TextTop", 36.0f}, std::pair{"TextDown", -36.0f}}) {
    engine::ui::Text* line =
        ui::Label(lines, name, Place::At({0.5f, 0.5f}, {440, 70}, {0, y}), "", 52);
    line->SetRaycastTarget(false);
    line->gameObject().AddComponent<Gradient>();
  }
  Modules::panelTextEffectBonus = banner;
  banner->SetActive(false);

  // An empty full-screen holder; nothing is placed in it here.
  GameObject* winLose = ui::Panel(canvas, "PanelTextEffectWinLose", Place::Fill());
  Modules::panelTextEffectWinLose = winLose;
  winLose->SetActive(false);

  // Hiding the parent last hides the whole run screen, whatever the state of its children.
  play->SetActive(false);
}

// Builds the message boxes group by group and hands their pointers to the page or to Modules. It
// must run after BuildMenu, and it returns the race boxes because the race scene is built from
// them.
RaceBoxes BuildBoxes(GameObject* canvas, PageMainGame* page) {
  const RunBoxes run = BuildRunBoxes(*canvas);
  Modules::mesSaveMeBox = run.saveMe;
  // The save-me box's "SHARE VIDEO" shares the recording as the menu's button does.
  if (GameObject* share = run.saveMe->FindDeep("ButShareVideo"))
    if (auto* button = share->GetComponent<engine::ui::Button>())
      button->onClick.Add(*page, "ButtonUploadVideoSaveMeClick");
  Modules::mesNotEnoughKey = run.notEnoughKey;
  Modules::bonusFirstBox = run.bonusFirst;
  // The lookups by name in this function are tested, so a box without such a child leaves the
  // matching field as it was.
  if (GameObject* need = run.notEnoughKey->FindDeep("TextKeyNeed"))
    page->textNeedKeys = need->GetComponent<engine::ui::Text>();
  engine::ui::Text* owned =
      ui::Label(run.notEnoughKey->Find("Panel"), "TextTotalKeySave",
                Place::At({0.5f, 0.5f}, {300, 40}, {0, 10}), "", 26, palette::kKey);
  page->textTotalKeySave = owned;
  // Each pair joins a button's name to a pointer to a member, which picks the page field that gets
  // the button's label.
  for (auto [button, label] : {std::pair{"ButtonApply", &PageMainGame::textButApply},
                               std::pair{"ButtonCancel", &PageMainGame::textButCancel}})
    if (GameObject* b = run.notEnoughKey->FindDeep(button))
      page->*label = b->Find("Text")->GetComponent<engine::ui::Text>();

  GameObject* bonusBox = run.bonusFirst;
  if (GameObject* t = bonusBox->FindDeep("TextTitle"))
    page->textTitleBonusFirst = t->GetComponent<engine::ui::Text>();
  if (GameObject* t = bonusBox->FindDeep("TextContent"))
    page->textContentBonusFirst = t->GetComponent<engine::ui::Text>();
  if (GameObject* t = bonusBox->FindDeep("ButtonClose"))
    page->textButtonBonusFirst = t->Find("Text")->GetComponent<engine::ui::Text>();

  const RaceBoxes race = BuildRaceBoxes(*canvas, *page);
  page->findOpponentsBox = race.findOpponents;
  page->networkBox = race.network;
  page->roomBox = race.room;
  Modules::resultOnlineBox = race.result;
  const MissionBoxes offers = BuildMissionBoxes(*canvas);
  page->missionsBox = offers.missions;
  page->challengeBox = offers.challenge;
  // The two counters passed here are the menu's labels, which TopOfTheScreen has stored on the
  // page.
  const GiftBoxes gifts = BuildGiftBoxes(*canvas, page->textTotalKeys, page->textTotalSkis);
  page->rateBox = gifts.rate;
  page->shareFBBox = gifts.shareFB;
  page->inviteFBBox = gifts.inviteFB;
  page->getKeysBox = gifts.getKeys;
  page->getSkisBox = gifts.getSkis;
  const PauseBoxes pause = BuildPauseBoxes(*canvas);
  page->mesPauseGame = pause.pause;
  page->mesCountTime = pause.countTime;
  // The settings are given the pause box, so that box has to be built first.
  const SettingBoxes setting = BuildSettingBoxes(*canvas, pause.pause);
  page->mesSetting = setting.setting;
  page->listLanguageBox = setting.listLanguage;
  // This reads the pointer stored from the race boxes above, so it cannot move ahead of them.
  if (GameObject* title = page->findOpponentsBox->FindDeep("TextTitle"))
    page->textFindOpponents = title->GetComponent<engine::ui::Text>();
  return race;
}

}  // namespace

void BuildMainPage(engine::World& w, GameObject& mainRoot, GameObject& camera) {
  // A controller already on the camera is kept, along with whatever was set on it; a second one
  // would split the references between two pages.
  auto* page = camera.GetComponent<PageMainGame>();
  if (!page) page = camera.AddComponent<PageMainGame>();
  Modules::containMainGame = &mainRoot;
  // The other roots and the backdrop are found by name, so they must already exist under exactly
  // these names.
  Modules::containHeroConstruct = w.Find("ContainHeroConstruct");
  Modules::containAchievement = w.Find("ContainAchievement");
  Modules::containShopItem = w.Find("ContainShopItem");
  Modules::containHighScore = w.Find("ContainHighScore");
  Modules::containOpenBox = w.Find("ContainOpenBox");
  Modules::panelFakeCity = w.Find("PanelFakeCity");
  page->parentCam = camera.parent();

  page->panelShowBuyItems = ItemButtonTemplate(w);
  Modules::panelEffectAddPoint = AddPointTemplate(w);

  // The canvas is a child of the page root, so it is shown and hidden with it.
  GameObject* canvas = ui::Canvas(w, "CanvasMainGame", 0, &mainRoot);
  BuildRunScreen(canvas, page);
  BuildMenu(canvas, page);  // over the run screen's touch area
  const RaceBoxes race = BuildBoxes(canvas, page);
  // Comes last, as it takes the boxes returned by the step before.
  BuildRaceScene(w, race, camera);
}

}  // namespace content
