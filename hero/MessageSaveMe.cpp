/*
 * Runs the offer from its opening to one of its ends. StartShowMessage fills the labels and arms
 * the count, FixedUpdate runs it down, and the two click handlers cut it short. mesShow ties them
 * together: while it is false the countdown stands still and the save-me button does nothing.
 */
#include "MessageSaveMe.h"

#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/RoofLinks.h"
#include "floor/SceneAnimation.h"
#include "platform/AndroidTool.h"

void MessageSaveMe::StartShowMessage() {
  Modules::SetStatusButShareVideo(butShareVideo.get());
  for (engine::ui::Text* label : {textSaveMe.get(), textButUpVideo.get(), totalTextKey.get()})
    if (label) label->SetFont(AllLanguages::FontA());
  if (textSaveMe) textSaveMe->SetText(AllLanguages::Text(AllLanguages::playSaveMe));
  if (textButUpVideo) textButUpVideo->SetText(AllLanguages::Text(AllLanguages::menuUpVideo));
  if (totalTextKey) totalTextKey->SetText(std::to_string(Modules::totalKey));
  if (textKey) textKey->SetText(std::to_string(Modules::RebornPrice()));
  if (iconCooldown) iconCooldown->SetFillAmount(1);
  // Counted in physics steps, so FixedUpdate can add one per call without reading a clock.
  totalTime = Modules::SecondsToTimePerFrame(timeCooldown);
  tunTime = 0;
  mesShow = true;
}

void MessageSaveMe::FixedUpdate() {
  if (!mesShow) return;
  if (tunTime < totalTime) {
    // With totalTime 150, step 75 leaves the image half full and step 150 empties it; the run ends
    // on the step after that.
    ++tunTime;
    if (iconCooldown)
      iconCooldown->SetFillAmount(1.0f -
                                  static_cast<float>(tunTime) / static_cast<float>(totalTime));
    return;
  }
  mesShow = false;
  EndRun();
  gameObject().SetActive(false);
  AndroidTool::single().Ad2Func();
}

void MessageSaveMe::ButtonSaveMeClick() {
  if (!mesShow) return;  // the offer has run out
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // When the revive is refused the key shop opens instead; either way this box closes without
  // ending the run.
  if (!Modules::HandleReborn()) Roof().OpenBuyKeysBox();
  FireTrigger(gameObject(), "TriClose");
  tunTime = 0;
  mesShow = false;
}

void MessageSaveMe::PanelOutsideClick() {
  EndRun();
  // Hidden, the box's countdown must not end the run a second time when it shows again.
  mesShow = false;
  gameObject().SetActive(false);
}

void MessageSaveMe::EndRun() {
  // The game-over path is taken only once bonusFirst has reached 1; below that the bonus is shown
  // first.
  if (Modules::bonusFirst >= 1)
    Modules::HandleGameOver();
  else
    Modules::ShowBonusFirst();
}
