/*
 * Spends one owned item when its button is pressed during a live run and hands the effect to the
 * hero. ClickButton checks the game state and the tutorial, lowers and saves the count in Modules,
 * then calls UseOne for the button's look and RunBought for the effect. RemoveGuide and
 * AddForeDown are registered by name so that they can be called later, the first by the delayed
 * Invoke here.
 */
#include "ButtonItemBuy.h"

#include "PageMainGame.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/Modules.h"
#include "floor/PanelBody2D.h"
#include "floor/SceneAnimation.h"
#include "hero/HeroController.h"

using engine::GameObject;

namespace {
// The tutorial's step at which it asks for the head start.
constexpr int kGuideStepHeadStart = 5;
// What AddForeDown pushes the remaining button with, canvas units.
constexpr engine::Vector2 kDropForce{1, -7000};
}  // namespace

void ButtonItemBuy::ClickButton() {
  if (Modules::statusGame != StatusGame::play) return;
  const bool inGuide = Modules::gameGuide == "YES";
  if (codeItem == "headStart") {
    if (!Modules::allowUseHoverbike) return;
    if (inGuide) {
      // At any other step of the tutorial the press does nothing and costs nothing.
      if (Modules::stepGuide != kGuideStepHeadStart) return;
      Modules::stepGuide = kGuideStepHeadStart + 1;
      if (GameObject* guide = Modules::panelGameGuide.get()) {
        if (GameObject* text = guide->Find("TextGuide"))
          if (auto* label = text->GetComponent<engine::ui::Text>())
            label->SetText(AllLanguages::Text(AllLanguages::playBeginMove));
        if (GameObject* icon = guide->Find("IconItemBuy"))
          if (auto* image = icon->GetComponent<engine::ui::Image>()) image->SetEnabled(false);
      }
      Modules::gameGuide = "NO";
      Modules::SaveGameGuide();
      // The tutorial is already saved as finished; only its panel stays for one more second, so
      // the new text can be read.
      Invoke("RemoveGuide", 1.0f);
    }
    if (Modules::totalHeadStart >= 1) {
      Modules::totalHeadStart -= 1;
      Modules::SaveHeadStart();
      // With one left, the count goes to 0, the label shows "0" and the button closes; with three,
      // it shows "2" and stays open.
      UseOne(Modules::totalHeadStart);
      RunBought(TypeItems::hoverbike);  // a head start is a hoverbike ride
    }
    return;
  }
  if (codeItem == "scoreBooster") {
    if (inGuide || Modules::totalScoreBooster < 1) return;
    Modules::totalScoreBooster -= 1;
    Modules::SaveScoreBooster();
    UseOne(Modules::totalScoreBooster);
    RunBought(TypeItems::scoreBooster);
  }
}

void ButtonItemBuy::RunBought(TypeItems item) {
  // Without a hero the item has no effect, though its count has already been lowered.
  if (HeroController* hero = HeroController::Main())
    hero->RunFunctionItem(item, hero->transform().position().x, true);
}

void ButtonItemBuy::UseOne(int left) {
  if (GameObject* number = gameObject().Find("Number"))
    if (auto* label = number->GetComponent<engine::ui::Text>())
      label->SetText(std::to_string(left));
  if (left > 0) return;
  // Closing, it no longer holds up the button above it.
  if (auto* body = gameObject().GetComponent<PanelBody2D>()) body->SetEnabled(false);
  FireTrigger(gameObject(), "TriClose");
}

void ButtonItemBuy::RemoveGuide() {
  // The missions held back by the tutorial are shown after its panel is hidden.
  if (Modules::panelGameGuide) Modules::panelGameGuide->SetActive(false);
  if (PageMainGame* page = PageMainGame::Main()) page->ShowMissionsChallenge();
}

void ButtonItemBuy::AddForeDown() {
  GameObject* container = Modules::containButtonBuy.get();
  if (!container) return;
  for (size_t i = 0; i < container->childCount(); ++i) {
    auto* other = container->GetChild(i)->GetComponent<ButtonItemBuy>();
    // Skips children that are no item buttons and the one with this button's own code, so only the
    // remaining button is pushed.
    if (!other || other->codeItem == codeItem) continue;
    if (auto* body = other->gameObject().GetComponent<PanelBody2D>()) body->AddForce(kDropForce);
  }
}
