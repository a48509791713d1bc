/*
 * Builds a full-screen results page from an opaque background and five labels, and stores the
 * labels in the fields of a ::ResultsStandIn component on the same canvas. That component is also
 * given the page root and receives the background button's click. The texts start empty and
 * nothing here fills them.
 */
#include "ResultsStandIn.h"

#include "Palette.h"
#include "UiBuild.h"
#include "engine/ui/Button.h"
#include "roof/ResultsStandIn.h"

namespace content {

using engine::GameObject;
using ui::Place;

namespace {
void BuildOne(engine::World& w, GameObject& root) {
  GameObject* canvas = ui::Canvas(w, "CanvasResults", 5, &root);
  auto* screen = canvas->AddComponent<::ResultsStandIn>();
  screen->pageRoot = &root;
  // Opaque: with the main page hidden no camera draws the world behind it.
  auto* back = ui::Image(canvas, "Background", Place::Fill(), palette::kNight);
  back->gameObject().AddComponent<engine::ui::Button>()->onClick.Add(*screen, "TapToContinue");
  screen->textTitle =
      ui::Label(canvas, "TextTitle", Place::At({0.5f, 0.78f}, {440, 70}), "", 44, palette::kGold);
  screen->textScore =
      ui::Label(canvas, "TextScore", Place::At({0.5f, 0.62f}, {440, 80}), "", 64, palette::kText);
  screen->textCoin =
      ui::Label(canvas, "TextCoin", Place::At({0.5f, 0.52f}, {440, 50}), "", 32, palette::kGold);
  screen->textBest =
      ui::Label(canvas, "TextBest", Place::At({0.5f, 0.44f}, {440, 44}), "", 26, palette::kText);
  screen->textTapToContinue = ui::Label(
      canvas, "TextTapToContinue", Place::At({0.5f, 0.25f}, {440, 50}), "", 30, palette::kText);
  // The labels lie over the background, so as raycast targets they would take the taps meant for
  // its button.
  for (engine::ui::Text* label :
       {screen->textTitle.get(), screen->textScore.get(), screen->textCoin.get(),
        screen->textBest.get(), screen->textTapToContinue.get()})
    label->SetRaycastTarget(false);
}
}  // namespace

void BuildResultsStandIns(engine::World& w) {
  // The root must already be in the world; without it nothing is built.
  if (GameObject* root = w.Find("ContainAchievement")) BuildOne(w, *root);
}

}  // namespace content
