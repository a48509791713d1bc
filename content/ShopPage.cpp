#include "ShopPage.h"

#include "DataReader.h"
#include "Palette.h"
#include "UiBuild.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "floor/EffectUpScore.h"
#include "pages/ButtonBuyItem.h"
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

constexpr float kRowHeight = 96;
constexpr float kTopRow = 0.78f;  // anchor of the first row, as a fraction of the screen

engine::ui::Text* Caption(GameObject* parent, const std::string& name, const Place& place, int size,
                          Color color = palette::kText,
                          engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleLeft) {
  engine::ui::Text* label = ui::Label(parent, name, place, "", size, color, align);
  label->SetRaycastTarget(false);
  return label;
}

// A row: a panel band across the screen, `index` rows below the first.
GameObject* Row(GameObject* panel, const std::string& name, int index) {
  const Place place = Place::At({0.5f, kTopRow}, {450, kRowHeight - 8},
                                {0, -kRowHeight * static_cast<float>(index)});
  ui::Image(panel, name + "Back", place, palette::kPanel)->SetRaycastTarget(false);
  return ui::Panel(panel, name, place);
}

struct GoodRow {
  const char* name;
  int code;
  TextRef PageShopItems::*title;
  TextRef PageShopItems::*note;
};

void BuildGoods(PageShopItems& page, GameObject* panel, const DataNode& data) {
  static const GoodRow rows[] = {
      {"RowHoverboard", 2, &PageShopItems::textHoverboard, &PageShopItems::textHoverboardNote},
      {"RowChestBox", 3, &PageShopItems::textChestBox, &PageShopItems::textChestBoxNote},
      {"RowHeadStart", 4, &PageShopItems::textHeadStart, &PageShopItems::textHeadStartNote},
      {"RowScoreBooster", 5, &PageShopItems::textScoreBooster,
       &PageShopItems::textScoreBoosterNote},
  };
  page.textSingleUse = Caption(panel, "TextSingleUse", Place::At({0.5f, 0.86f}, {440, 36}), 26,
                               palette::kGold, engine::ui::TextAnchor::MiddleCenter);
  // The two advert buttons of the design (coins and keys for a video) are not offered on
  // desktop; their labels keep their places in the list.
  page.textBuy = {nullptr, nullptr};
  int index = 0;
  for (const DataNode& good : data.Each("goods")) {
    const int code = Required<int>(good, "code");
    const GoodRow* spec = nullptr;
    for (const GoodRow& r : rows)
      if (r.code == code) spec = &r;
    if (!spec) good.Fail("code", "names no single-use good");
    GameObject* row = Row(panel, spec->name, index++);
    page.*(spec->title) = Caption(row, "Title", Place::At({0.35f, 0.75f}, {300, 30}), 24);
    page.*(spec->note) = Caption(row, "Note", Place::At({0.35f, 0.4f}, {300, 40}), 14);
    auto* stock = row->AddComponent<BuyItemController>();
    stock->codeItem = code;
    stock->textTotal =
        Caption(row, "Total", Place::At({0.35f, 0.1f}, {300, 22}), 16, palette::kGold);
    if (code != 3) page.listSingleItems.emplace_back(row);
    engine::ui::Button* buy = ui::TextButton(row, "ButBuy", Place::At({0.86f, 0.62f}, {110, 40}),
                                             palette::kGreen, "", 22, nullptr, "");
    auto* button = buy->gameObject().AddComponent<ButtonBuyItem>();
    buy->onClick.Add(*button, "ButtonClick");
    button->codeItem = code;
    button->textCost = Caption(row, "Cost", Place::At({0.86f, 0.18f}, {110, 26}), 20,
                               palette::kGold, engine::ui::TextAnchor::MiddleCenter);
    button->textCost->SetText(std::to_string(Required<int>(good, "price")));
    button->textNote = stock->textTotal;
    button->textCoin = page.textCoin;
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
  for (int code = 0; code < 6; ++code) {
    const UpgradeRow& spec = rows[code];
    GameObject* row = Row(panel, spec.name, code);
    page.*(spec.title) = Caption(row, "Title", Place::At({0.35f, 0.78f}, {300, 30}), 22);
    page.*(spec.note) = Caption(row, "Note", Place::At({0.35f, 0.5f}, {300, 24}), 14);
    GameObject* elements = ui::Panel(row, "AllElements", Place::Fill());
    ui::Image(elements, "BarBack", Place::At({0.35f, 0.2f}, {290, 14}), Color(0, 0, 0, 0.5f))
        ->SetRaycastTarget(false);
    engine::ui::Image* bar =
        ui::Image(elements, "Bar", Place::At({0.35f, 0.2f}, {290, 14}), palette::kGold);
    bar->SetRaycastTarget(false);
    bar->SetType(engine::ui::ImageType::Filled);
    bar->SetFillMethod(engine::ui::FillMethod::Horizontal);
    engine::ui::Text* error = Caption(elements, "Error", Place::At({0.35f, 0.2f}, {290, 24}), 18,
                                      Color::White(), engine::ui::TextAnchor::MiddleCenter);
    auto* upgrade = row->AddComponent<UpgradesController>();
    upgrade->codeItem = code;
    upgrade->progressBox = bar;
    upgrade->maxCost = maxCost;
    upgrade->textNote = error;
    upgrade->textCost = Caption(elements, "Cost", Place::At({0.86f, 0.18f}, {110, 26}), 20,
                                palette::kGold, engine::ui::TextAnchor::MiddleCenter);
    engine::ui::Button* buy =
        ui::TextButton(elements, "ButBuy", Place::At({0.86f, 0.62f}, {110, 40}), palette::kGreen,
                       "", 22, nullptr, "");
    auto* button = buy->gameObject().AddComponent<ButtonUpgradesItem>();
    buy->onClick.Add(*button, "ButtonClick");
    button->codeItem = code;
    button->progressBox = &bar->gameObject();
    button->textCost = upgrade->textCost;
    button->textNote = error;
    button->textCoin = page.textCoin;
    page.textBuy.emplace_back(ui::ButtonLabel(buy));
    upgrade->LoadDataNow();
  }
}

void Counter(GameObject* canvas, const std::string& name, float x, TextRef& label, Color color) {
  ui::Image(canvas, "Icon" + name, Place::At({x, 0.95f}, {24, 24}, {-44, 0}), color)
      ->SetRaycastTarget(false);
  label = Caption(canvas, name, Place::At({x, 0.95f}, {100, 36}, {18, 0}), 26, color);
}

}  // namespace

void BuildShopPage(engine::World& w) {
  GameObject* root = w.Find("ContainShopItem");
  GameObject* camera = root ? root->Find("MainCamera") : nullptr;
  auto* page = camera ? camera->GetComponent<PageShopItems>() : nullptr;
  if (!page) return;
  const DataNode data = DataDocument("shop.json");
  auto* view = camera->AddComponent<engine::Camera>();
  view->SetClearFlags(engine::CameraClear::SolidColor);
  view->SetBackgroundColor(palette::kNight);
  camera->transform().SetPosition({-400, 0, 0});

  GameObject* canvas = ui::Canvas(w, "CanvasShop", 5, root);
  Counter(canvas, "TextKey", 0.15f, page->textKey, Color::Bytes(120, 200, 255));
  Counter(canvas, "TextCoin", 0.45f, page->textCoin, palette::kGold);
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

  GameObject* buyPanel = ui::Panel(canvas, "PanelBuyItem", Place::Fill());
  GameObject* upPanel = ui::Panel(canvas, "PanelUpgrades", Place::Fill());
  page->panelBuyItem = buyPanel;
  page->panelUpgrades = upPanel;
  BuildGoods(*page, buyPanel, data);
  BuildUpgrades(*page, upPanel, Required<float>(data, "upgradeMaxCost"));
  upPanel->SetActive(false);

  page->textPlay = ui::PageFootButtons(canvas, page);
}

}  // namespace content
