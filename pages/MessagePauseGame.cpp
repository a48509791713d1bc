/*
 * Stops the run by setting the time scale to 0 on opening, and gives it back by one of two ways:
 * the countdown box when there is one, or a direct return to 1. Leaving for home restores the
 * scale as well.
 */
#include "MessagePauseGame.h"

#include "MessageTimeCount.h"
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/SceneAnimation.h"
#include "platform/AndroidTool.h"

void MessagePauseGame::ShowMessageBox() {
  Modules::SetStatusButShareVideo(butShareVideo.get());
  UpdateLanguages();
  world().time().SetTimeScale(0);
}

void MessagePauseGame::UpdateLanguages() {
  AllLanguages::SetText(textSetting.get(), AllLanguages::playSetting);
  AllLanguages::SetText(textGoHome.get(), AllLanguages::playGoHome);
  AllLanguages::SetText(textButUpVideo.get(), AllLanguages::menuUpVideo);
}

void MessagePauseGame::ButtonCloseClick() {
  AndroidTool::single().Ad2Func();
  FireTrigger(gameObject(), "TriClose");
  if (countTimeResume) {
    // The time scale stays 0 here; the countdown's number brings the run back.
    countTimeResume->SetActive(true);
    if (auto* count = countTimeResume->GetComponent<MessageTimeCount>()) {
      count->effectTimeShow = effectCount;
      count->StartCount();
    }
  } else {
    world().time().SetTimeScale(1);  // no countdown to wait for
  }
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessagePauseGame::ButtonHomeClick() {
  // The scale is global, so it would stay 0 on the home page.
  world().time().SetTimeScale(1);
  // The run's coins count; no results page is shown.
  gameObject().SetActive(false);
  Modules::KeepRunAndGoHome();
}
