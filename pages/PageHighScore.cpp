/*
 * Runs the page in three steps: CallStart fills the labels, starts the score count and places a
 * fresh copy of the chosen character, Update slides that copy to its stopping point, and
 * TapToContinue leaves through MovePageOver. The copy stays in myHero between showings, so
 * CallStart deals with the last one before making another.
 */
#include "PageHighScore.h"

#include "floor/HeroShowcase.h"

#include "PageOpenMysteryBox.h"
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/EffectUpScore.h"
#include "floor/RoofLinks.h"

using engine::GameObject;

void PageHighScore::CallStart() {
  ChangeAllLanguage();
  if (textHighScore)
    if (auto* count = textHighScore->gameObject().GetComponent<EffectUpScore>())
      count->StartEffect(Modules::totalScore);

  // This comes before the lookup of the template, so the early return below cannot leave the last
  // showing's character on the page.
  RemoveHeroCopy(myHero);
  const GameObject* chosen = ChosenHeroTemplate();
  if (!chosen) return;
  GameObject* copy =
      world().Instantiate(*chosen, pointBeginHero, engine::Quaternion::Euler(angleBeginHero));
  myHero = copy;
  copy->SetParent(Modules::containHighScore.get(), true);
  Roof().ShowHeroRunning(*copy);
}

void PageHighScore::ChangeAllLanguage() {
  const engine::ui::FontHandle font = AllLanguages::FontA();
  if (textTitleHighScore) {
    textTitleHighScore->SetFont(font);
    textTitleHighScore->SetText(AllLanguages::Text(AllLanguages::otherNewHighScore));
  }
  if (textTapToContinue) {
    textTapToContinue->SetFont(font);
    textTapToContinue->SetText(AllLanguages::Text(AllLanguages::otherTapContinue));
  }
}

void PageHighScore::Update() {
  if (myHero) {
    engine::Transform& t = myHero->transform();
    // MoveTowards does not overshoot, so the copy comes to rest exactly on pointShowHero. At 3
    // units per second a frame of 0.02 s moves it 0.06 units.
    t.SetPosition(engine::Vector3::MoveTowards(t.position(), pointShowHero,
                                               speedMove * world().time().deltaTime()));
  }
  if (world().input().GetKeyDown(engine::Key::Back)) TapToContinue();
}

void PageHighScore::TapToContinue() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  MovePageOver();
}

void PageHighScore::MovePageOver() {
  if (Modules::totalMysteryBox >= 1) {
    // The box page reads this name after its last box, which is how the player still reaches the
    // achievement page.
    Modules::nextPageOpenBox = "ShowAchievement";
    if (Modules::containOpenBox) Modules::containOpenBox->SetActive(true);
    if (Modules::containHighScore) Modules::containHighScore->SetActive(false);
    if (PageOpenMysteryBox* boxes = PageOpenMysteryBox::On(Modules::containOpenBox))
      boxes->CallStart();
    return;
  }
  if (Modules::containAchievement) Modules::containAchievement->SetActive(true);
  if (Modules::containHighScore) Modules::containHighScore->SetActive(false);
  if (Modules::containAchievement) Roof().StartPage(*Modules::containAchievement);
}
