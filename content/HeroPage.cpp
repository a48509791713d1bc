/*
 * Builds the page where characters and hoverboards are viewed and bought, and wires it to its
 * PageConstructHero. BuildHeroPage first sets up the showcase camera and stage, then the canvas
 * with its counters and tabs, then two panels that share one builder, and last the parts that
 * depend on how many characters and boards ListCharacterUse holds. The texts start empty and the
 * lists without thumbnails: what is made here is stored in the page's fields, together with the
 * positions, scales and scroll offsets that go with it. Buttons reach the page through method
 * names given as strings, so those have to match its methods.
 */
#include "HeroPage.h"

#include <algorithm>
#include <vector>

#include "HeroContent.h"
#include "Icons.h"
#include "LookParts.h"
#include "Palette.h"
#include "UiBuild.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Widgets.h"
#include "floor/EffectUpScore.h"
#include "floor/ListCharacterUse.h"
#include "hero/HeroController.h"
#include "pages/ChangeImageClick.h"
#include "pages/PageConstructHero.h"
#include "pages/ThumbnailCamera.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::MeshKind;
using engine::Vector3;
using ui::Place;

namespace {

// The page's stage stands far from the track, the menu and the other pages' stages.
const Vector3 kStage{-800, 0, 0};
// The thumbnail faces are 88 wide, which leaves a gap of 8 between neighbours.
constexpr float kThumbSpacing = 96;  // canvas units
// With the content's inset of 14, four items take 14 + 4 * 96 = 398 of the strip's 470 units; a
// fifth would end at 398 + 88 = 486, cut off by the mask.
constexpr int kThumbsInView = 4;

// The text is left empty for the page to fill. A caption takes no raycasts, so it cannot catch a
// press meant for something beneath it.
engine::ui::Text* Caption(GameObject* parent, const std::string& name, const Place& place, int size,
                          Color color = palette::kText) {
  engine::ui::Text* label = ui::Label(parent, name, place, "", size, color);
  label->SetRaycastTarget(false);
  return label;
}

// One thumbnail: a button that lights when its item is viewed, its sale badge as child 0. It
// lives under a template, so the list is made of copies and this one never shows.
GameObject* ThumbTemplate(engine::World& w, const std::string& method) {
  GameObject* t = w.CreateTemplate("ItemTemp" + method);
  engine::ui::Image* face =
      ui::Image(t, "Item", Place::Corner({0, 0.5f}, {88, 88}, {0, 0}), Color(1, 1, 1, 0.5f));
  GameObject* item = &face->gameObject();
  // Added before any other child so that it is child 0; the alpha of 0 keeps it unseen until its
  // colour is changed.
  ui::Image(item, "Sale", Place::Corner({1, 1}, {30, 30}, {4, 4}), Color(1, 1, 1, 0))
      ->SetRaycastTarget(false);
  auto* thumb = item->AddComponent<ChangeImageClick>();
  // Tells the two lists apart: a character's thumbnail carries "ButtonHeroClick", a board's
  // "ButtonSkisClick".
  thumb->nameFunction = method;
  thumb->colorFontButton = palette::kGold;
  thumb->colorOriginButton = Color(1, 1, 1, 0.5f);
  item->AddComponent<engine::ui::Button>()->onClick.Add(*thumb, "ButtonClick");
  return item;
}

// The list of thumbnails: a masked strip the player drags sideways, its "Content" holding the
// items, and over them the picture of the thumbnail models that stand in front of the items.
GameObject* ThumbList(engine::World& w, GameObject* panel) {
  engine::ui::Image* strip =
      ui::Image(panel, "ListView", Place::At({0.5f, 0.17f}, {470, 104}), palette::kPanel);
  GameObject* view = &strip->gameObject();
  view->AddComponent<engine::ui::Mask>();
  auto* scroll = view->AddComponent<engine::ui::ScrollArea>();
  scroll->horizontal = true;
  scroll->vertical = false;
  // The width of ten items is provisional; BuildHeroPage sets the final one from the real count.
  GameObject* content =
      ui::Panel(view, "Content", Place::Corner({0, 0.5f}, {kThumbSpacing * 10, 96}, {14, 0}));
  scroll->SetContent(content->GetComponent<engine::ui::RectTransform>());
  // The picture stretches over the whole strip, so it must not be a raycast target, or it would
  // take the presses and drags meant for the thumbnails.
  auto* picture = engine::ui::AddWidget<engine::ui::RawImage>(*w.CreateObject("Thumbs", view));
  picture->rectTransform().Stretch();
  picture->SetRaycastTarget(false);
  GameObject* eye = w.CreateObject("ThumbCamera", view);
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->SetClearFlags(engine::CameraClear::SolidColor);
  // With a clear alpha of 0, the strip and the thumbnail faces show through around the models.
  camera->SetBackgroundColor(Color(0, 0, 0, 0));
  camera->SetCullingMask(engine::Layers::GetMask({"Default", "PXR-Night"}));
  auto* thumbs = view->AddComponent<ThumbnailCamera>();
  thumbs->view = camera;
  thumbs->picture = picture;
  return content;
}

// The pieces of one panel that BuildHeroPage still has to store in the page's separate hero and
// board fields; the world's objects are only pointed to here, not owned.
struct Panel {
  GameObject* root;
  GameObject* content;
  engine::ui::Text* value;
  engine::ui::Text* note;
  engine::ui::Text* caption;
};

// Both panels get the same layout and child names; they differ only in the panel's own name and in
// the page method that the buy button calls.
Panel BuildPanel(engine::World& w, GameObject* canvas, const std::string& name,
                 PageConstructHero& page, const std::string& buyMethod) {
  Panel p{};
  p.root = ui::Panel(canvas, name, Place::Fill());
  p.caption = Caption(p.root, "Caption", Place::At({0.5f, 0.84f}, {400, 40}), 30, palette::kGold);
  p.content = ThumbList(w, p.root);
  p.note = Caption(p.root, "Note", Place::Corner({0, 0.62f}, {170, 200}, {12, 0}), 15);
  p.note->SetAlignment(engine::ui::TextAnchor::UpperLeft);
  engine::ui::Button* buy = ui::TextButton(p.root, "ButCoin", Place::At({0.5f, 0.32f}, {220, 56}),
                                           palette::kGreen, "", 28, &page, buyMethod);
  p.value = ui::ButtonLabel(buy);
  (void)w;
  return p;
}

// The content's x for each item: the first four rest at the inset of 14, and each later one moves
// the row left by one more spacing, so that it comes in at the right end. Index 3 gives 14, index
// 4 gives 14 - 96 = -82, index 6 gives 14 - 288 = -274.
std::vector<float> ScrollOffsets(size_t count) {
  std::vector<float> out;
  for (size_t i = 0; i < count; ++i) {
    const int past = std::max(0, static_cast<int>(i) - (kThumbsInView - 1));
    out.push_back(14 - kThumbSpacing * static_cast<float>(past));
  }
  return out;
}

}  // namespace

// Does nothing unless the root, its "MainCamera" and the page controller on it are all there. It
// adds components and appends to `audioHero` without looking for earlier ones, so a second call
// would double them.
void BuildHeroPage(engine::World& w) {
  GameObject* root = w.Find("ContainHeroConstruct");
  GameObject* camera = root ? root->Find("MainCamera") : nullptr;
  auto* page = camera ? camera->GetComponent<PageConstructHero>() : nullptr;
  if (!page) return;
  camera->transform().SetPosition(kStage + Vector3{0, 2.2f, -7});
  camera->transform().SetEulerAngles({8, 0, 0});
  auto* view = camera->AddComponent<engine::Camera>();
  view->SetClearFlags(engine::CameraClear::SolidColor);
  view->SetBackgroundColor(Color::Bytes(34, 46, 92));
  page->audioVoice = camera->AddComponent<engine::AudioSource>();

  GameObject* stage = w.CreateObject("Stage", root);
  stage->transform().SetPosition(kStage);
  look::Shape(w, stage, "Floor", MeshKind::Cylinder, {0.6f, -0.1f, 0}, {4, 0.1f, 4},
              look::Paint("HeroStageFloor", palette::kPanel));
  look::Shape(w, stage, "Rim", MeshKind::Cylinder, {0.6f, -0.16f, 0}, {4.3f, 0.08f, 4.3f},
              look::Paint("HeroStageRim", palette::kGold, engine::ShaderKind::Unlit));
  // The same x of 0.6 as the floor and its rim, so the shown model stands over the middle of the
  // disc; a board is held half a unit higher.
  page->pointShowHero = kStage + Vector3{0.6f, 0, 0};
  page->pointShowSkis = kStage + Vector3{0.6f, 0.5f, 0};
  page->scaleShowHero = {1, 1, 1};
  page->scaleShowSkis = {1, 1, 1};
  // In canvas units: x 44 is the middle of an 88-unit face, and under the canvas scale of 0.01 set
  // below, a model scale of 30 comes to 0.3 in the world.
  page->pointShowThumHero = {44, -40, -20};
  page->pointShowThumSkis = {44, 0, -20};
  page->scaleShowThumHero = {30, 30, 30};
  page->scaleShowThumSkis = {34, 34, 34};
  page->spacingThumb = kThumbSpacing;

  GameObject* canvas = ui::Canvas(w, "CanvasHeroConstruct", 5, root);
  // The thumbnail models stand in the canvas's space (see ThumbnailCamera): a hundredth of a
  // world unit per canvas unit keeps their camera well inside the fog's start, and below the
  // stage they are out of the showcase camera's sight. The interface itself ignores this.
  canvas->transform().SetPosition(kStage + Vector3{0, -40, 0});
  canvas->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  // `label` refers to the page's own field, so one call both makes the text and binds it. The
  // icon, 28 wide and centred at -46, ends at -32, just where the text, 100 wide and centred at
  // 18, begins.
  auto counter = [&](const std::string& name, float x, TextRef& label, Color color,
                     icons::Icon icon) {
    engine::ui::Image* image =
        ui::Image(canvas, "Icon" + name, Place::At({x, 0.95f}, {28, 28}, {-46, 0}), Color::White());
    image->SetSprite(icons::Get(icon));
    image->SetRaycastTarget(false);
    label = Caption(canvas, name, Place::At({x, 0.95f}, {100, 36}, {18, 0}), 26, color);
  };
  counter("TextKey", 0.15f, page->textKey, Color::Bytes(120, 200, 255), icons::Icon::key);
  counter("TextCoin", 0.45f, page->textCoin, palette::kGold, icons::Icon::coin);
  page->textHighScore =
      Caption(canvas, "TextHighScore", Place::At({0.8f, 0.95f}, {150, 36}), 26, palette::kText);
  page->textHighScore->gameObject().AddComponent<EffectUpScore>();

  page->textCharactersA =
      ui::ButtonLabel(ui::TextButton(canvas, "ButHeroes", Place::At({0.27f, 0.9f}, {210, 40}),
                                     Color::Bytes(60, 110, 200), "", 22, page, "ButtonBuyHeroTab"));
  page->textHoverboardA =
      ui::ButtonLabel(ui::TextButton(canvas, "ButBoards", Place::At({0.73f, 0.9f}, {210, 40}),
                                     Color::Bytes(60, 110, 200), "", 22, page, "ButtonBuySkisTab"));

  const Panel heroes = BuildPanel(w, canvas, "PanelBuyHero", *page, "ButtonCoinHeroClick");
  page->panelBuyHero = heroes.root;
  page->contentHero = heroes.content;
  page->textValueHero = heroes.value;
  page->textNoteHero = heroes.note;
  page->textCharactersB = heroes.caption;
  page->itemTempHero = ThumbTemplate(w, "ButtonHeroClick");
  page->iconHeroSale =
      ui::Image(heroes.root, "IconSale", Place::At({0.8f, 0.72f}, {48, 48}), Color(1, 1, 1, 0));

  const Panel boards = BuildPanel(w, canvas, "PanelBuySkis", *page, "ButtonCoinSkisClick");
  page->panelBuySkis = boards.root;
  page->contentSkis = boards.content;
  page->textValueSkis = boards.value;
  page->textNoteSkis = boards.note;
  page->textHoverboardB = boards.caption;
  page->itemTempSkis = ThumbTemplate(w, "ButtonSkisClick");
  page->iconSkisSale =
      ui::Image(boards.root, "IconSale", Place::At({0.8f, 0.72f}, {48, 48}), Color(1, 1, 1, 0));
  // Hidden only now that all its parts are made and bound, so the page starts on the characters'
  // panel.
  boards.root->SetActive(false);

  // Without a list both counts are 0: the page still gets its panels, but no voices or scroll
  // offsets, and strips with no width to drag.
  const auto* lists = w.FindObjectOfType<ListCharacterUse>(true);
  const size_t heroCount = lists ? lists->listHeroUse.size() : 0;
  const size_t boardCount = lists ? lists->listSkisUse.size() : 0;
  // One voice per character, in the list's order.
  if (lists)
    for (const ObjectRef& hero : lists->listHeroUse) {
      // An entry without a controller still adds a null, so that an index into `audioHero` means
      // the same character as in `listHeroUse`.
      auto* controller = hero ? hero->GetComponent<HeroController>() : nullptr;
      page->audioHero.push_back(controller ? HeroVoice(controller->idHero) : nullptr);
    }
  page->valueScrollHero = ScrollOffsets(heroCount);
  page->valueScrollSkis = ScrollOffsets(boardCount);
  // As wide as its items, so a drag stops at the last one.
  for (auto [content, count] :
       {std::pair{page->contentHero.get(), heroCount}, {page->contentSkis.get(), boardCount}})
    content->GetComponent<engine::ui::RectTransform>()->SetSizeDelta(
        {kThumbSpacing * static_cast<float>(count), 96});

  page->textPlay = ui::PageFootButtons(canvas, page);
}

}  // namespace content
