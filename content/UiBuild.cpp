/*
 * Builds interface objects in layers: Panel makes a placed child, Image and Label each put one
 * component on a Panel, TextButton sets a Label on an Image, and IconButton adds a picture to a
 * TextButton. The child names "Text" and "Icon" tie the builders together, since ButtonLabel and
 * AddButtonStatus find a button's parts by them. Give a button its final colours before
 * AddButtonStatus, which copies them as they are at the call.
 */
#include "UiBuild.h"

#include "Icons.h"
#include "Palette.h"
#include "floor/ButtonStatus.h"
#include "floor/LabelLanguage.h"

namespace content::ui {

using engine::GameObject;

namespace {
// An object that already has a RectTransform keeps it and only gets new values, so laying it out
// again never adds a second one.
engine::ui::RectTransform* Layout(GameObject* o, const Place& p) {
  auto* rt = o->GetComponent<engine::ui::RectTransform>();
  if (!rt) rt = o->AddComponent<engine::ui::RectTransform>();
  rt->SetAnchors(p.anchorMin, p.anchorMax);
  rt->SetPivot(p.pivot);
  rt->SetSizeDelta(p.size);
  rt->SetAnchoredPosition(p.position);
  return rt;
}
}  // namespace

GameObject* Canvas(engine::World& w, const std::string& name, int sortingOrder,
                   GameObject* parent) {
  GameObject* o = w.CreateObject(name, parent);
  auto* canvas = engine::ui::AddWidget<engine::ui::Canvas>(*o);
  canvas->SetReferenceResolution({480, 800});
  canvas->SetSortingOrder(sortingOrder);
  return o;
}

GameObject* Panel(GameObject* parent, const std::string& name, const Place& place) {
  GameObject* o = parent->world().CreateObject(name, parent);
  Layout(o, place);
  return o;
}

engine::ui::Image* Image(GameObject* parent, const std::string& name, const Place& place,
                         engine::Color color) {
  GameObject* o = Panel(parent, name, place);
  auto* image = o->AddComponent<engine::ui::Image>();
  image->SetColor(color);
  return image;
}

engine::ui::Text* Label(GameObject* parent, const std::string& name, const Place& place,
                        const std::string& text, int fontSize, engine::Color color,
                        engine::ui::TextAnchor align) {
  GameObject* o = Panel(parent, name, place);
  auto* label = o->AddComponent<engine::ui::Text>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetAlignment(align);
  // A label is read, not touched: taking touches it would hide the buttons and the touch area
  // under it.
  label->SetRaycastTarget(false);
  return label;
}

engine::ui::Button* TextButton(GameObject* parent, const std::string& name, const Place& place,
                               engine::Color color, const std::string& text, int fontSize,
                               engine::Component* target, const std::string& method) {
  engine::ui::Image* face = Image(parent, name, place, color);
  auto* button = face->gameObject().AddComponent<engine::ui::Button>();
  if (target) button->onClick.Add(*target, method);
  // The label is made even when the text is empty, so ButtonLabel still finds one to fill in
  // later, as with the play button of PageFootButtons.
  Label(&face->gameObject(), "Text", Place::Fill(), text, fontSize);
  return button;
}

engine::ui::Button* IconButton(GameObject* parent, const std::string& name, const Place& place,
                               engine::Color color, const engine::Sprite& icon, float iconSize,
                               const std::string& text, int fontSize, engine::Component* target,
                               const std::string& method) {
  engine::ui::Button* button =
      TextButton(parent, name, place, color, text, fontSize, target, method);
  // The gap above and below the icon, used again at its left. A button 50 high with an icon of 38
  // gives 6. This needs place.size.y to be the button's real height, not the offset of a
  // vertically stretched Place.
  const float margin = 0.5f * (place.size.y - iconSize);
  const Place spot = text.empty() ? Place::At({0.5f, 0.5f}, {iconSize, iconSize})
                                  : Place::Corner({0, 0.5f}, {iconSize, iconSize}, {margin, 0});
  engine::ui::Image* image = Image(&button->gameObject(), "Icon", spot, engine::Color::White());
  image->SetSprite(icon);
  image->SetRaycastTarget(false);
  if (!text.empty()) {
    // The label takes the room right of the icon.
    engine::ui::RectTransform& r = ButtonLabel(button)->rectTransform();
    // The label fills the button, so its size delta counts from the button's own width. With an
    // icon of 38 and a margin of 6 it becomes 44 narrower, and the shift of 22 to the right puts
    // its left edge at 44 and its right edge back on the button's.
    r.SetSizeDelta({-(iconSize + margin), 0});
    r.SetAnchoredPosition({0.5f * (iconSize + margin), 0});
  }
  return button;
}

// Also works for a button from IconButton, which is built through TextButton. The button must have
// its "Text" child.
engine::ui::Text* ButtonLabel(engine::ui::Button* button) {
  return button->gameObject().Find("Text")->GetComponent<engine::ui::Text>();
}

ButtonStatus* AddButtonStatus(engine::ui::Button* button) {
  // A disabled button is greyed out: its colour's brightness, dimmed, and half seen through.
  auto grey = [](engine::Color c, float dim) {
    // The weights add up to 1, so white keeps its full brightness before dimming. An opaque pure
    // red background gives 0.3 * 0.7 = 0.21 in each channel, with alpha 0.6.
    const float v = (0.3f * c.r + 0.59f * c.g + 0.11f * c.b) * dim;
    return engine::Color(v, v, v, c.a * 0.6f);
  };
  GameObject& o = button->gameObject();
  auto* status = o.AddComponent<ButtonStatus>();
  status->myBackground = o.GetComponent<engine::ui::Image>();
  if (GameObject* text = o.Find("Text")) status->myText = text->GetComponent<engine::ui::Text>();
  if (GameObject* icon = o.Find("Icon")) status->myIcon = icon->GetComponent<engine::ui::Image>();
  status->enableColorBackground = status->myBackground->color();
  status->disableColorBackground = grey(status->enableColorBackground, 0.7f);
  // Without a label, white stands in so that both text colours are still defined.
  status->enableColorText = status->myText ? status->myText->color() : engine::Color::White();
  status->disableColorText = grey(status->enableColorText, 0.8f);
  // The two looks are the whole difference: no second, general tint on top.
  button->disabledColor = button->normalColor;
  // Comes last, when the widgets and both sets of colours are in place.
  status->Enable();
  return status;
}

// The first call makes the template and later calls find it by name, so all callers share one
// badge.
GameObject* SaleBadge(engine::World& w) {
  if (GameObject* made = w.FindTemplate("IconSale")) return made;
  GameObject* badge = w.CreateTemplate("IconSale");
  engine::ui::AddWidget<engine::ui::Image>(*badge)->SetSprite(icons::Get(icons::Icon::sale));
  return badge;
}

const std::string& Tr(const AllLanguages::Texts& key) {
  return AllLanguages::Text(key);
}

// The component keeps the address of `key`, not a copy, so the key must outlive the label; never
// pass a temporary.
engine::ui::Text* Localized(engine::ui::Text* label, const AllLanguages::Texts& key, bool fontB) {
  auto* language = label->gameObject().AddComponent<LabelLanguage>();
  language->key = &key;
  language->fontB = fontB;
  language->UpdateLanguage();
  return label;
}

// On a canvas 480 wide the buttons span about 22 to 142, 160 to 320 and 338 to 458, leaving gaps
// of some 18 units. The click methods are given by name, so renaming one on a page means changing
// the string here too. The play label starts empty for the caller to fill.
engine::ui::Text* PageFootButtons(engine::GameObject* canvas, engine::Component* page) {
  IconButton(canvas, "ButHome", Place::At({0.17f, 0.06f}, {120, 50}), palette::kRed,
             icons::Get(icons::Icon::home), 38, "", 26, page, "ButtonGoHomeClick");
  engine::ui::Text* play =
      ButtonLabel(TextButton(canvas, "ButPlay", Place::At({0.5f, 0.06f}, {160, 56}),
                             palette::kGreen, "", 28, page, "ButtonPlayClick"));
  IconButton(canvas, "ButRank", Place::At({0.83f, 0.06f}, {120, 50}),
             engine::Color::Bytes(60, 110, 200), icons::Get(icons::Icon::ranking), 38, "", 26, page,
             "ButtonRankClick");
  return play;
}

}  // namespace content::ui
