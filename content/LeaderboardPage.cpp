/*
 * Fills in an already existing results and leaderboard page: it finds the page component in the
 * world, places its camera and hero from data, then creates the canvas with the totals, run
 * figures, four tabbed boards and the exit buttons. The small helpers each create one kind of
 * widget and hand back the part the caller keeps, usually a text. Those parts are stored in the
 * page's own fields, and clicks are bound to its methods by name, so the page fills in texts and
 * reacts to taps later. The rows are not made here: three boards get a hidden-away list template
 * holding a single sample row.
 */
#include "LeaderboardPage.h"

#include "DataReader.h"
#include "Icons.h"
#include "LookParts.h"
#include "Palette.h"
#include "UiBuild.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollArea.h"
#include "floor/EffectUpScore.h"
#include "floor/TextLoading.h"
#include "online/GhostRaceButton.h"
#include "online/PageAchievement.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using ui::Place;

namespace {

// Rows of a board and the area that shows them, in canvas units of the 480 x 800 screen.
constexpr float kRowHeight = 44;
// Seven rows high (7 x 44 = 308) and 8 units short of the screen on each side (480 - 16 = 464).
// Centred at 0.3125 x 800 = 250 it spans 96 to 404, between the bottom buttons, which end at 86,
// and the tabs, which start at 406. A change of height has to keep within that gap.
constexpr engine::Vector2 kBoardSize{464, 308};

// Starts empty, as the page supplies the words later. Raycasts are off so that a label lying over
// a button or a scrolling list does not take the touch.
engine::ui::Text* PageLabel(GameObject* parent, const std::string& name, const Place& place,
                            int size, Color color = palette::kText,
                            engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter) {
  engine::ui::Text* label = ui::Label(parent, name, place, "", size, color, align);
  label->SetRaycastTarget(false);
  return label;
}

// A button that races a verified run's ghost (the page's rows fill in which one).
engine::ui::Button* GhostButton(GameObject* parent, const std::string& name, const Place& place,
                                int fontSize) {
  engine::ui::Button* button =
      ui::TextButton(parent, name, place, palette::kBlue, ">>", fontSize, nullptr, "");
  // The button is created with no click target because its handler lives on this component, which
  // can only be added once the button's object exists.
  auto* race = button->gameObject().AddComponent<GhostRaceButton>();
  button->onClick.Add(*race, "ButtonRaceClick");
  race->label = ui::ButtonLabel(button);
  return button;
}

// A list of one board: a scrolling viewport, its "Content" and the first row "Item" (a tinted
// strip with "Avatar", "Name", "Score" and "Index").
GameObject* ListTemplate(engine::World& w, const std::string& name) {
  GameObject* list = w.CreateTemplate(name);
  // The size of the boards' area: a template has no parent to stretch over, and its rows are
  // placed against this rectangle.
  auto* rect = list->AddComponent<engine::ui::RectTransform>();
  rect->SetSizeDelta(kBoardSize);
  auto* back = list->AddComponent<engine::ui::Image>();
  // The mask takes its shape from this image, so the image has to be there even though it is
  // almost clear and showGraphic keeps it from being drawn.
  back->SetColor(Color(0, 0, 0, 0.01f));
  list->AddComponent<engine::ui::Mask>()->showGraphic = false;
  auto* scroll = list->AddComponent<engine::ui::ScrollArea>();
  // Hangs from the top edge and grows downwards, with room for 30 rows: 30 x 44 = 1320 units, of
  // which the viewport shows 308.
  GameObject* content =
      ui::Panel(list, "Content", {{0, 1}, {1, 1}, {0, kRowHeight * 30}, {0, 0}, {0.5f, 1}});
  scroll->SetContent(content->GetComponent<engine::ui::RectTransform>());
  // 4 units lower than the row height and 8 narrower than the list (456 x 40), so rows set 44
  // apart keep a gap between them.
  auto* item = ui::Image(content, "Item", {{0, 1}, {1, 1}, {-8, kRowHeight - 4}, {0, 0}, {0.5f, 1}},
                         Color::White());
  item->SetRaycastTarget(false);
  GameObject* row = &item->gameObject();
  // The left columns are measured from the row's left edge: index 4 to 48, avatar 52 to 88, name
  // from 96.
  PageLabel(row, "Index", Place::Corner({0, 0.5f}, {44, 36}, {4, 0}), 22, palette::kNight);
  auto* avatar =
      ui::Image(row, "Avatar", Place::Corner({0, 0.5f}, {36, 36}, {52, 0}), Color::White());
  avatar->SetSprite(icons::Get(icons::Icon::avatar));
  avatar->SetRaycastTarget(false);
  PageLabel(row, "Name", Place::Corner({0, 0.5f}, {220, 36}, {96, 0}), 22, palette::kNight,
            engine::ui::TextAnchor::MiddleLeft);
  PageLabel(row, "Score", Place::Corner({1, 0.5f}, {120, 36}, {-8, 0}), 22, palette::kNight,
            engine::ui::TextAnchor::MiddleRight);
  // Ends 132 units from the right edge, just left of the score, which takes up 8 to 128 from that
  // edge.
  GhostButton(row, "ButtonRace", Place::Corner({1, 0.5f}, {44, 30}, {-132, 0}), 18);
  return list;
}

// A board's tab container with its loading text.
GameObject* Board(GameObject* area, const std::string& name, ObjectRef& loadingPanel,
                  TextRef& loadingText) {
  // Both loading parts go straight into the page fields passed by reference, so the caller can use
  // them as soon as this returns. The loading panel is left active.
  GameObject* board = ui::Panel(area, name, Place::Fill());
  GameObject* loading = ui::Panel(board, "PanelLoading", Place::Fill());
  engine::ui::Text* label =
      PageLabel(loading, "TextLoading", Place::At({0.5f, 0.6f}, {300, 50}), 28);
  label->gameObject().AddComponent<TextLoading>()->textLoading = label;
  loadingPanel = loading;
  loadingText = label;
  return board;
}

// `from` and `to` are fractions of the bar's width. The label is returned instead of the button,
// since the page needs only the text to write the tab's title.
engine::ui::Text* TabButton(GameObject* bar, const std::string& name, float from, float to,
                            PageAchievement* page, const std::string& method) {
  engine::ui::Button* b = ui::TextButton(bar, name, Place::Band(from, to, 0, 52, 6),
                                         palette::kButton, "", 14, page, method);
  return ui::ButtonLabel(b);
}

}  // namespace

// Needs "ContainAchievement" with a child "MainCamera" that carries the PageAchievement, and does
// nothing without them. It does not look for parts built earlier, so a second call would add
// another camera component and another canvas.
void BuildLeaderboardPage(engine::World& w) {
  GameObject* root = w.Find("ContainAchievement");
  GameObject* camera = root ? root->Find("MainCamera") : nullptr;
  auto* page = camera ? camera->GetComponent<PageAchievement>() : nullptr;
  if (!page) return;
  const DataNode spec = DataDocument("results.json").Object("leaderboard");
  // The stage is the common origin: camera and hero positions are offsets from it, so moving it
  // shifts both together. With a stage of (100, 0, 0), a camera offset of (0, 1, -5) gives (100,
  // 1, -5). Angles and scale are used as they are.
  const Vector3 stage = Required<Vector3>(spec, "stage");
  camera->transform().SetPosition(stage + Required<Vector3>(spec, "camera"));
  camera->transform().SetEulerAngles(Required<Vector3>(spec, "angles"));
  auto* view = camera->AddComponent<engine::Camera>();
  view->SetClearFlags(engine::CameraClear::SolidColor);
  view->SetBackgroundColor(palette::kNight);
  page->pointShowHero = stage + Required<Vector3>(spec, "pointShowHero");
  page->scaleShowHero = Required<Vector3>(spec, "scaleShowHero");

  GameObject* canvas = ui::Canvas(w, "CanvasAchievement", 5, root);
  // The totals.
  ui::Image(canvas, "IconKey", Place::Corner({0, 1}, {40, 40}, {12, -12}), Color::White())
      ->SetSprite(icons::Get(icons::Icon::key));
  page->textKey = PageLabel(canvas, "TextKey", Place::Corner({0, 1}, {120, 40}, {58, -12}), 28,
                            palette::kKey, engine::ui::TextAnchor::MiddleLeft);
  ui::Image(canvas, "IconCoin", Place::Corner({1, 1}, {40, 40}, {-140, -12}), Color::White())
      ->SetSprite(icons::Get(icons::Icon::coin));
  // 124 wide and 12 from the edge, so it reaches 136 inwards and stops 4 short of the coin icon.
  page->textCoin = PageLabel(canvas, "TextCoin", Place::Corner({1, 1}, {124, 40}, {-12, -12}), 28,
                             palette::kGold, engine::ui::TextAnchor::MiddleRight);
  // The run's figures (the totals when opened from the menu), left of the hero.
  page->textScore =
      PageLabel(canvas, "TextScore", Place::At({0.3f, 0.88f}, {260, 40}), 28, palette::kSky);
  page->textHighScore = PageLabel(canvas, "TextHighScore", Place::At({0.3f, 0.82f}, {260, 64}), 56);
  page->textHighScore->gameObject().AddComponent<EffectUpScore>();
  page->textHighCoin =
      PageLabel(canvas, "TextHighCoin", Place::At({0.3f, 0.75f}, {260, 50}), 40, palette::kGold);
  page->textHighCoin->gameObject().AddComponent<EffectUpScore>();
  engine::ui::Button* twice =
      ui::TextButton(canvas, "ButtonDoubleCoin", Place::At({0.3f, 0.68f}, {220, 56}),
                     Color::White(), "", 24, page, "DoubleCoins");
  page->doubleCoin = twice;
  page->textDoubleCoin = ui::ButtonLabel(twice);
  // The starting colour comes from the page's own blink setting. The label field must be assigned
  // before this line.
  page->textDoubleCoin->SetColor(page->colorBlinkTextA);
  page->textNoteBonus =
      PageLabel(canvas, "TextNoteBonus", Place::At({0.3f, 0.635f}, {280, 28}), 16);
  page->textNoVideo =
      PageLabel(canvas, "TextNoVideo", Place::At({0.5f, 0.6f}, {440, 34}), 22, palette::kGold);
  page->textNoVideo->gameObject().SetActive(false);

  // The boards.
  GameObject* tabs = ui::Panel(canvas, "Tabs", {{0, 0.54f}, {1, 0.54f}, {-16, 52}, {0, 0}});
  // The handlers are given as strings, so renaming a page method means changing its name here too.
  page->textTopFriendA =
      TabButton(tabs, "ButtonTopFriend", 0, 0.25f, page, "ButtonTopFacebookClick");
  page->textTopCountryA =
      TabButton(tabs, "ButtonTopCountry", 0.25f, 0.5f, page, "ButtonTopCountryClick");
  page->textTopWorldA = TabButton(tabs, "ButtonTopWorld", 0.5f, 0.75f, page, "ButtonTopWorldClick");
  page->textTopMultiplayerA =
      TabButton(tabs, "ButtonTopMultiplayer", 0.75f, 1, page, "ButtonTopMultiplayerClick");
  auto* area = &ui::Image(canvas, "Boards", Place::At({0.5f, 0.3125f}, kBoardSize), palette::kPanel)
                    ->gameObject();
  GameObject* friends = Board(area, "ParentListFriend", page->panelLoadingA, page->textLoadingA);
  // Board leaves the loading panel showing; this board has fixed labels in the same area and no
  // list template, so it starts hidden.
  page->panelLoadingA->SetActive(false);
  page->fbScore =
      PageLabel(friends, "FbScore", Place::At({0.5f, 0.7f}, {300, 60}), 44, palette::kGold);
  page->textLoginFB = PageLabel(friends, "TextLoginFB", Place::At({0.5f, 0.45f}, {400, 40}), 22);
  // The player's own best run, raced as a ghost (rank 0).
  GhostButton(friends, "ButtonRaceBest", Place::At({0.5f, 0.22f}, {120, 48}), 28);
  page->textNoName = PageLabel(friends, "TextNoName", Place::At({0.5f, 0.85f}, {300, 36}), 24);
  page->parentListFriend = friends;
  // The letters of the loading fields do not follow the tab order: A is friends, C country, B
  // world and D multiplayer.
  page->parentListCountry =
      Board(area, "ParentListCountry", page->panelLoadingC, page->textLoadingC);
  page->parentListWorld = Board(area, "ParentListWorld", page->panelLoadingB, page->textLoadingB);
  page->parentListMultiplayer =
      Board(area, "ParentListMultiplayer", page->panelLoadingD, page->textLoadingD);
  // Templates belong to the world, not to a board, which is why each list carries its own size.
  page->listTempCountry = ListTemplate(w, "ListTopCountry");
  page->listTempWorld = ListTemplate(w, "ListTopWorld");
  page->listTempMultiplayer = ListTemplate(w, "ListTopMultiplayer");
  // The country board first: the run's post shows there.
  page->parentListFriend->SetActive(false);
  // The four boards fill the same area on top of each other, so just one may be active at a time.
  page->parentListWorld->SetActive(false);
  page->parentListMultiplayer->SetActive(false);

  // Leaving.
  GameObject* bar = ui::Panel(canvas, "Buttons", {{0, 0}, {1, 0}, {-16, 70}, {0, 16}, {0.5f, 0}});
  ui::IconButton(bar, "ButtonHome", Place::Band(0, 0.3f, 0, 64, 8), palette::kBlue,
                 icons::Get(icons::Icon::home), 40, "", 34, page, "ButtonGoHomeClick");
  // The middle button takes 40% of the bar and the outer two 30% each. Only this one's label is
  // kept, because its text is left empty for the page to set.
  page->textPlay =
      ui::ButtonLabel(ui::TextButton(bar, "ButtonPlay", Place::Band(0.3f, 0.7f, 0, 64, 8),
                                     palette::kGreen, "", 32, page, "ButtonPlayClick"));
  ui::IconButton(bar, "ButtonShop", Place::Band(0.7f, 1, 0, 64, 8), palette::kBlue,
                 icons::Get(icons::Icon::coin), 40, "", 20, page, "ButtonShopClick");
}

}  // namespace content
