/*
 * Builds a full-screen advert card in code and runs it through a countdown. Both kinds of advert
 * set their reward fields first and then share Play, which resets the countdown and activates the
 * card. Update then counts down, refreshes the number and the close button, and reports a rewarded
 * card that reaches zero. Closing only hides the object, so the same card can be played again.
 */
#include "AdvertCard.h"

#include <cmath>

#include "engine/ui/Widgets.h"
#include "floor/AllLanguages.h"

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;

// Reuses a RectTransform the object already has, so it works on new and prepared objects alike.
// With both anchors on one point, the size is the widget's own; with anchors {0, 0} and {1, 1} and
// a zero size, it fills the parent.
ui::RectTransform* Place(GameObject& o, Vector2 anchorMin, Vector2 anchorMax, Vector2 size,
                         Vector2 position) {
  auto* rt = o.GetComponent<ui::RectTransform>();
  if (!rt) rt = o.AddComponent<ui::RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

ui::Text* Label(GameObject& parent, const char* name, Vector2 anchor, Vector2 size, int fontSize,
                Color color) {
  GameObject* o = parent.world().CreateObject(name, &parent);
  Place(*o, anchor, anchor, size, {0, 0});
  auto* label = o->AddComponent<ui::Text>();
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetAlignment(ui::TextAnchor::MiddleCenter);
  label->SetWrap(true);
  // Labels ignore touches, so a press on the close button's text reaches the button under it.
  label->SetRaycastTarget(false);
  return label;
}

// The features the house adverts show in turn, by their menu titles.
const AllLanguages::Texts* Feature(int index) {
  const AllLanguages::Texts* features[] = {&AllLanguages::menuOnline, &AllLanguages::menuShop,
                                           &AllLanguages::menuHero, &AllLanguages::menuMissions,
                                           &AllLanguages::menuChallenge};
  constexpr int count = sizeof(features) / sizeof(features[0]);
  // The second remainder keeps negative indices in range: with five features, -1 gives -1 + 5 = 4,
  // and 7 gives 2.
  return features[((index % count) + count) % count];
}
}  // namespace

AdvertCard* AdvertCard::Build(GameObject& parent) {
  engine::World& world = parent.world();
  GameObject* canvasObject = world.CreateObject("AdvertCanvas", &parent);
  auto* canvas = ui::AddWidget<ui::Canvas>(*canvasObject);
  canvas->SetReferenceResolution({480, 800});
  canvas->SetSortingOrder(1000);  // above every page and box

  GameObject* cardObject = world.CreateObject("AdvertCard", canvasObject);
  Place(*cardObject, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // The backdrop takes every touch, so nothing under the card reacts while it shows.
  auto* backdrop = cardObject->AddComponent<ui::Image>();
  backdrop->SetColor(Color::Bytes(24, 28, 48));
  auto* card = cardObject->AddComponent<AdvertCard>();

  card->textTitle = Label(*cardObject, "Title", {0.5f, 0.7f}, {440, 80}, 44, Color::White());
  card->textFeature =
      Label(*cardObject, "Feature", {0.5f, 0.55f}, {440, 120}, 34, Color::Bytes(255, 214, 64));
  card->textCount = Label(*cardObject, "Count", {0.5f, 0.35f}, {200, 90}, 64, Color::White());

  GameObject* closeObject = world.CreateObject("ButClose", cardObject);
  // Both anchors sit on the top right corner, so the negative offsets move the button inwards.
  Place(*closeObject, {1, 1}, {1, 1}, {64, 64}, {-44, -44});
  auto* face = closeObject->AddComponent<ui::Image>();
  face->SetColor(Color::Bytes(200, 60, 60));
  auto* close = closeObject->AddComponent<ui::Button>();
  close->SetTargetGraphic(face);
  // The click finds its method by this text, which must match the name given in RegisterMethods.
  close->onClick.Add(*card, "ButtonCloseClick");
  Label(*closeObject, "Text", {0.5f, 0.5f}, {64, 64}, 36, Color::White());
  closeObject->Find("Text")->GetComponent<ui::Text>()->SetText("X");
  card->buttonClose = close;

  cardObject->SetActive(false);
  return card;
}

// The caller must have set rewarded already, because ShowCount reads it here to decide whether the
// close button is visible from the start.
void AdvertCard::Play(float seconds) {
  remaining = seconds;
  completed = false;
  ++shown;
  const ui::FontHandle font = AllLanguages::FontA();
  for (ui::Text* label : {textTitle.get(), textFeature.get(), textCount.get()})
    if (label) label->SetFont(font);
  if (textTitle) textTitle->SetText(AllLanguages::gameName);
  // shown was raised above, so the first card takes feature 0 and the sixth starts the round
  // again.
  if (textFeature) textFeature->SetText(AllLanguages::Text(*Feature(shown - 1)));
  gameObject().SetActive(true);
  ShowCount();
}

// Clears the type and target a rewarded card may have left, so an interstitial holds no request to
// answer.
void AdvertCard::PlayInterstitial() {
  rewarded = false;
  typeText.clear();
  bridge = nullptr;
  Play(kInterstitialSeconds);
}

void AdvertCard::PlayRewarded(GameObject& target, const std::string& type) {
  rewarded = true;
  typeText = type;
  bridge = &target;
  Play(kRewardedSeconds);
}

// Rounds up so that the last second still reads 1: 2.1 seconds left shows 3, and at zero the
// number is blank.
void AdvertCard::ShowCount() {
  if (textCount)
    textCount->SetText(remaining > 0 ? std::to_string(static_cast<int>(std::ceil(remaining)))
                                     : std::string());
  // An interstitial closes once it has run; a rewarded video may be given up at any time.
  if (buttonClose) buttonClose->gameObject().SetActive(rewarded || remaining <= 0);
}

void AdvertCard::Update() {
  // Once the countdown is at zero, whether it ran out or ButtonCloseClick cut it short, nothing
  // below runs until the next Play. This is why a card closed early never reaches the reward
  // message.
  if (remaining <= 0) return;
  remaining -= world().time().unscaledDeltaTime();
  if (remaining <= 0) {
    remaining = 0;
    if (rewarded && !completed) {
      completed = true;
      // The native side's reply: the bridge pays the request it belongs to.
      if (GameObject* target = bridge.get())
        world().SendMessage(*target, "AdSuccessCallBack", typeText);
    }
  }
  // Runs in the finishing frame too, which is what brings up an interstitial's close button.
  ShowCount();
}

void AdvertCard::ButtonCloseClick() {
  // A rewarded video closed before its end reports nothing: no reward.
  remaining = 0;
  gameObject().SetActive(false);
}
