/*
 * Builds the shop page under its existing root: a camera, the counters, two tabs, and one
 * scrolling list per tab. The rows for single-use goods come from shop.json, while the upgrade
 * rows come from a fixed table. Both kinds share the same accordion row and add a controller and a
 * buy button to it. PageShopItems holds the labels, so the order matters: the counters come first
 * because the buy buttons take the coin label from the page, and the goods come before the
 * upgrades because they start the list of buy labels afresh.
 */
#include "ShopPage.h"

#include "DataReader.h"
#include "Icons.h"
#include "Palette.h"
#include "UiBuild.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollArea.h"
#include "floor/EffectUpScore.h"
#include "pages/ButtonBuyItem.h"
#include "pages/ButtonDownItem.h"
#include "pages/ButtonUpgradesItem.h"
#include "pages/BuyItemController.h"
#include "pages/PageShopItems.h"
#include "pages/ShopGoods.h"
#include "pages/UpgradesController.h"

namespace content {

using engine::Color;
using engine::GameObject;
using ui::Place;

namespace {

// The accordion rows: closed they show the name, the stock line or bar, and the buy button; open
// they show the description as well.
constexpr float kRowWidth = 450;
// Opening adds 50 units, which must hold the description: it starts at 78 and is 44 high for goods
// (to 122) and 40 for upgrades (to 118).
constexpr float kRowClosed = 78, kRowOpen = 128;  // canvas units
constexpr int kRowSteps = 8;                      // physics steps an opening or closing takes
constexpr float kRowGap = 6;
// A row opened under this height of the reference screen pulls the list up with it.
constexpr float kPullUpBelow = 260;
// The list glides after a flick and gives a little at its ends (see ScrollArea).
constexpr float kListElasticity = 0.1f;      // seconds
constexpr float kListDeceleration = 0.135f;  // of the speed kept each second

engine::ui::Text* Caption(GameObject* parent, const std::string& name, const Place& place, int size,
                          Color color = palette::kText,
                          engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleLeft) {
  engine::ui::Text* label = ui::Label(parent, name, place, "", size, color, align);
  // Captions lie over buttons and the list, so they must let presses and drags through.
  label->SetRaycastTarget(false);
  return label;
}

// Places in a row, from its top edge: the row grows downwards.
Place FromTop(float x, float y, engine::Vector2 size) {
  // `y` is given as a positive distance downwards and negated here, as the canvas counts upwards:
  // FromTop(32, 8) gives the position {32, -8}.
  return Place::Corner({0, 1}, size, {x, -y});
}
Place FromTopRight(float x, float y, engine::Vector2 size) {
  // The same from the right edge: `x` = 10 with a width of 110 covers 330 to 440 of a 450 wide
  // row.
  return Place::Corner({1, 1}, size, {-x, -y});
}

// The scrolling list of one panel: a masked viewport between the tabs and the foot buttons, its
// content stacking the rows.
struct RowList {
  GameObject* content;
  engine::ui::ScrollArea* scroll;
};

RowList List(GameObject* panel) {
  // Clear, but a target: drags between the rows still scroll.
  GameObject* view =
      &ui::Image(panel, "ListView", {{0, 0.12f}, {1, 0.835f}, {0, 0}, {0, 0}}, palette::kClear)
           ->gameObject();
  // Clips the rows to the viewport without drawing the viewport's own image.
  view->AddComponent<engine::ui::Mask>()->showGraphic = false;
  auto* scroll = view->AddComponent<engine::ui::ScrollArea>();
  scroll->elasticity = kListElasticity;
  scroll->decelerationRate = kListDeceleration;
  // Anchor and pivot are both at the top centre, so as the content gets taller it grows downwards
  // and its first row stays in place. The height starts at 0.
  GameObject* content =
      ui::Panel(view, "ListItems", {{0.5f, 1}, {0.5f, 1}, {kRowWidth, 0}, {0, 0}, {0.5f, 1}});
  content->AddComponent<engine::ui::VerticalLayoutGroup>()->spacing = kRowGap;
  scroll->SetContent(content->GetComponent<engine::ui::RectTransform>());
  return {content, scroll};
}

// A row of the list and its "AllElements" with the accordion handle "ButDown" over its name.
GameObject* Row(const RowList& list, const std::string& name, GameObject*& elements) {
  engine::ui::Image* back = ui::Image(
      list.content, name, {{0.5f, 1}, {0.5f, 1}, {kRowWidth, kRowClosed}, {0, 0}, {0.5f, 1}},
      palette::kPanel);
  // The row's background takes no drags, which leaves them to the viewport behind it.
  back->SetRaycastTarget(false);
  GameObject* row = &back->gameObject();
  // Clips the row to its current height. This is what hides the description of a closed row, since
  // that lies just below the closed edge.
  row->AddComponent<engine::ui::Mask>();
  // The height the list's layout group gives the row; it starts closed.
  row->AddComponent<engine::ui::LayoutElement>()->preferredHeight = kRowClosed;
  elements = ui::Panel(row, "AllElements", Place::Fill());
  // A clear button over the left 320 units, the full height of a closed row. The remaining 130
  // stay free for the buy button, so buying does not also open the row.
  engine::ui::Button* handle =
      ui::TextButton(elements, "ButDown", FromTop(0, 0, {kRowWidth - 130, kRowClosed}),
                     palette::kClear, "", 20, nullptr, "");
  ui::ButtonLabel(handle)->gameObject().SetActive(false);
  auto* down = handle->gameObject().AddComponent<ButtonDownItem>();
  handle->onClick.Add(*down, "ButtonClick");
  // The handle gets the list, the two heights and the scroll area, as opening a row can also move
  // the list.
  down->listItems = list.content;
  down->minHeightItem = kRowClosed;
  down->maxHeightItem = kRowOpen;
  down->timeRun = kRowSteps;
  down->objParent = list.content;
  down->myScrollrect = list.scroll;
  down->pointWorld = kPullUpBelow;
  // The sign that the row opens, by its name.
  Caption(elements, "More", FromTop(8, 10, {20, 26}), 22, palette::kGold,
          engine::ui::TextAnchor::MiddleCenter)
      ->SetText("+");
  return row;
}

struct GoodRow {
  const char* name;
  int code;
  TextRef PageShopItems::*title;
  TextRef PageShopItems::*note;
};

void BuildGoods(PageShopItems& page, GameObject* panel, const DataNode& data) {
  // Ties each code to its row name and to the page fields for its title and description. A good in
  // shop.json needs a line here.
  static const GoodRow rows[] = {
      {"RowHoverboard", 2, &PageShopItems::textHoverboard, &PageShopItems::textHoverboardNote},
      {"RowChestBox", 3, &PageShopItems::textChestBox, &PageShopItems::textChestBoxNote},
      {"RowHeadStart", 4, &PageShopItems::textHeadStart, &PageShopItems::textHeadStartNote},
      {"RowScoreBooster", 5, &PageShopItems::textScoreBooster,
       &PageShopItems::textScoreBoosterNote},
  };
  page.textSingleUse = Caption(panel, "TextSingleUse", Place::At({0.5f, 0.855f}, {440, 30}), 24,
                               palette::kGold, engine::ui::TextAnchor::MiddleCenter);
  const RowList list = List(panel);
  // The two advert buttons of the design (coins and keys for a video) are not offered on
  // desktop; their labels keep their places in the list.
  page.textBuy = {nullptr, nullptr};
  // Rows appear in the order of the file, not of the table above.
  for (const DataNode& good : data.Each("goods")) {
    const int code = Required<int>(good, "code");
    const GoodRow* spec = nullptr;
    for (const GoodRow& r : rows)
      if (r.code == code) spec = &r;
    // Stops on a code without a table line; past this point `spec` is used unchecked.
    if (!spec) good.Fail("code", "names no single-use good");
    GameObject* elements = nullptr;
    GameObject* row = Row(list, spec->name, elements);
    page.*(spec->title) = Caption(elements, "Title", FromTop(32, 8, {280, 30}), 24);
    // Starts exactly at the closed height, so it is out of sight until the row grows. It hangs on
    // the row itself, not on "AllElements" like the title.
    page.*(spec->note) = Caption(row, "Note", FromTop(14, kRowClosed, {kRowWidth - 28, 44}), 15);
    (page.*(spec->note))->SetAlignment(engine::ui::TextAnchor::UpperLeft);
    auto* stock = row->AddComponent<BuyItemController>();
    stock->codeItem = code;
    stock->textTotal = Caption(elements, "Total", FromTop(32, 42, {280, 24}), 17, palette::kGold);
    // The chest box row, code 3, stays out of this list; the other goods go in.
    if (code != 3) page.listSingleItems.emplace_back(row);
    engine::ui::Button* buy = ui::TextButton(elements, "ButBuy", FromTopRight(10, 8, {110, 38}),
                                             palette::kGreen, "", 22, nullptr, "");
    auto* button = buy->gameObject().AddComponent<ButtonBuyItem>();
    buy->onClick.Add(*button, "ButtonClick");
    button->codeItem = code;
    // Sits under the buy button: the button covers 8 to 46 from the top and the price 48 to 72,
    // inside the closed 78.
    button->textCost = Caption(elements, "Cost", FromTopRight(10, 48, {110, 24}), 20,
                               palette::kGold, engine::ui::TextAnchor::MiddleCenter);
    button->textCost->SetText(std::to_string(Required<int>(good, "price")));
    // The stock line is also the button's note, so both components write to one label.
    button->textNote = stock->textTotal;
    // Taken from the page now, so Counter must have filled it before the goods are built.
    button->textCoin = page.textCoin;
    // Appended after the two null entries, so the first good's label has index 2. With four goods
    // the upgrades start at index 6.
    page.textBuy.emplace_back(ui::ButtonLabel(buy));
  }
}

struct UpgradeRow {
  const char* name;
  TextRef PageShopItems::*title;
  TextRef PageShopItems::*note;
};

void BuildUpgrades(PageShopItems& page, GameObject* panel, float maxCost) {
  static const UpgradeRow rows[] = {
      {"RowJetpack", &PageShopItems::textJetpack, &PageShopItems::textJetpackNote},
      {"RowSneaker", &PageShopItems::textSuperSneaker, &PageShopItems::textSuperSneakerNote},
      {"RowMagnet", &PageShopItems::textMagnet, &PageShopItems::textMagnetNote},
      {"RowMultiplier", &PageShopItems::textMultiplier, &PageShopItems::textMultiplierNote},
      {"RowHoverbike", &PageShopItems::textHoverbike, &PageShopItems::textHoverbikeNote},
      {"RowHoverboardU", &PageShopItems::textHoverboardU, &PageShopItems::textHoverboardUNote},
  };
  const RowList list = List(panel);
  // The code is also the index into the table, so reordering the lines would give a row another
  // upgrade's code. The bound of 6 has to match the table's length.
  for (int code = 0; code < 6; ++code) {
    const UpgradeRow& spec = rows[code];
    GameObject* elements = nullptr;
    GameObject* row = Row(list, spec.name, elements);
    page.*(spec.title) = Caption(elements, "Title", FromTop(32, 8, {280, 28}), 22);
    page.*(spec.note) = Caption(row, "Note", FromTop(14, kRowClosed, {kRowWidth - 28, 40}), 15);
    (page.*(spec.note))->SetAlignment(engine::ui::TextAnchor::UpperLeft);
    ui::Image(elements, "BarBack", FromTop(32, 46, {270, 14}), Color(0, 0, 0, 0.5f))
        ->SetRaycastTarget(false);
    // Covers the same rectangle as the dark "BarBack" and is drawn over it. A horizontal fill
    // shows part of its width and leaves the dark part as the remainder.
    engine::ui::Image* bar = ui::Image(elements, "Bar", FromTop(32, 46, {270, 14}), palette::kGold);
    bar->SetRaycastTarget(false);
    bar->SetType(engine::ui::ImageType::Filled);
    bar->SetFillMethod(engine::ui::FillMethod::Horizontal);
    // Centred on the bar: both have their middle 53 units below the row's top.
    engine::ui::Text* error = Caption(elements, "Error", FromTop(32, 41, {270, 24}), 18,
                                      Color::White(), engine::ui::TextAnchor::MiddleCenter);
    auto* upgrade = row->AddComponent<UpgradesController>();
    upgrade->codeItem = code;
    upgrade->progressBox = bar;
    upgrade->maxCost = maxCost;
    upgrade->textNote = error;
    upgrade->textCost = Caption(elements, "Cost", FromTopRight(10, 48, {110, 24}), 20,
                                palette::kGold, engine::ui::TextAnchor::MiddleCenter);
    engine::ui::Button* buy = ui::TextButton(elements, "ButBuy", FromTopRight(10, 8, {110, 38}),
                                             palette::kGreen, "", 22, nullptr, "");
    auto* button = buy->gameObject().AddComponent<ButtonUpgradesItem>();
    buy->onClick.Add(*button, "ButtonClick");
    button->codeItem = code;
    // The button takes the bar's object, whereas the controller above takes its image.
    button->progressBox = &bar->gameObject();
    button->textCost = upgrade->textCost;
    button->textNote = error;
    button->textCoin = page.textCoin;
    page.textBuy.emplace_back(ui::ButtonLabel(buy));
    // Comes after the controller's code, bar, cost limit and labels are set, so that loading finds
    // them in place.
    upgrade->LoadDataNow();
  }
}

void Counter(GameObject* canvas, const std::string& name, float x, TextRef& label, Color color,
             icons::Icon icon) {
  // Around `x`, a fraction of the canvas width, the icon covers -60 to -32 and the text -32 to 68,
  // so the number starts right where the icon ends.
  engine::ui::Image* image =
      ui::Image(canvas, "Icon" + name, Place::At({x, 0.95f}, {28, 28}, {-46, 0}), Color::White());
  image->SetSprite(icons::Get(icon));
  image->SetRaycastTarget(false);
  // `label` refers to a page field, which is how the page gets its counter.
  label = Caption(canvas, name, Place::At({x, 0.95f}, {100, 36}, {18, 0}), 26, color);
}

}  // namespace

void BuildShopPage(engine::World& w) {
  GameObject* root = w.Find("ContainShopItem");
  // Each lookup depends on the one before. If the root, its camera or the page component is
  // absent, the function leaves before it reads shop.json or builds anything.
  GameObject* camera = root ? root->Find("MainCamera") : nullptr;
  auto* page = camera ? camera->GetComponent<PageShopItems>() : nullptr;
  if (!page) return;
  const DataNode data = DataDocument("shop.json");
  auto* view = camera->AddComponent<engine::Camera>();
  view->SetClearFlags(engine::CameraClear::SolidColor);
  view->SetBackgroundColor(palette::kNight);
  camera->transform().SetPosition({-400, 0, 0});

  GameObject* canvas = ui::Canvas(w, "CanvasShop", 5, root);
  // The counters are built before the rows because every buy button takes page->textCoin.
  Counter(canvas, "TextKey", 0.15f, page->textKey, Color::Bytes(120, 200, 255), icons::Icon::key);
  Counter(canvas, "TextCoin", 0.45f, page->textCoin, palette::kGold, icons::Icon::coin);
  page->textHighScore = Caption(canvas, "TextHighScore", Place::At({0.8f, 0.95f}, {150, 36}), 26,
                                palette::kText, engine::ui::TextAnchor::MiddleCenter);
  page->textHighScore->gameObject().AddComponent<EffectUpScore>();

  engine::ui::Button* tabBuy =
      ui::TextButton(canvas, "ButBuyItem", Place::At({0.27f, 0.9f}, {210, 40}),
                     Color::Bytes(60, 110, 200), "", 22, page, "ButtonBuyItemClick");
  page->textBuyItemA = ui::ButtonLabel(tabBuy);
  engine::ui::Button* tabUp =
      ui::TextButton(canvas, "ButUpgrades", Place::At({0.73f, 0.9f}, {210, 40}),
                     Color::Bytes(60, 110, 200), "", 22, page, "ButtonUpgradesClick");
  page->textUpgradeA = ui::ButtonLabel(tabUp);

  // Both panels fill the canvas and would overlap, so one of them has to be inactive.
  GameObject* buyPanel = ui::Panel(canvas, "PanelBuyItem", Place::Fill());
  GameObject* upPanel = ui::Panel(canvas, "PanelUpgrades", Place::Fill());
  page->panelBuyItem = buyPanel;
  page->panelUpgrades = upPanel;
  // Must run before BuildUpgrades: it assigns a new list to page.textBuy and would drop the
  // upgrade labels if it ran second.
  BuildGoods(*page, buyPanel, data);
  BuildUpgrades(*page, upPanel, Required<float>(data, "upgradeMaxCost"));
  // The page starts on the single-use goods. The panel is switched off after its rows have been
  // built and loaded.
  upPanel->SetActive(false);

  // Built on the canvas, not in a panel, so the foot buttons stay when the tab changes.
  page->textPlay = ui::PageFootButtons(canvas, page);
}

}  // namespace content
