/*
 * Start publishes the configured assets through static fields of AllLanguages and Modules, then
 * fills the waiting label from them. Several of those fields point into this component, so
 * OnDestroy has to take them back.
 */
#include "ListResourcesGame.h"

#include "AllLanguages.h"

void ListResourcesGame::Start() {
  AllLanguages::listIconLang = listIconLang;
  AllLanguages::listFontLangA = listFontLangA;
  AllLanguages::listFontLangB = listFontLangB;

  // Lists go over by address: readers see this component's own vectors, and the pointers hold only
  // while it lives. Icons and clips are assigned as values and need no clearing in OnDestroy.
  Modules::listIconItem = &listIconItem;
  Modules::listIconBonus = &listIconBonus;
  Modules::listMissions = &listMissions;
  Modules::listChallenge = &listChallenge;
  Modules::iconHeadStart = iconHeadStart;
  Modules::iconScoreBooster = iconScoreBooster;
  Modules::iconAvatarNull = iconAvatarNull;
  Modules::audioSource = &audioSource;
  Modules::audioBackgrond = audioBackgrond;
  Modules::audioRoadBonus = audioRoadBonus;
  Modules::audioButton = audioButton;
  Modules::audioTapPlay = audioTapPlay;
  Modules::audioOpenBox = audioOpenBox;
  Modules::audioSwipeMove = audioSwipeMove;
  Modules::audioSwipeUp = audioSwipeUp;
  Modules::audioSwipeDown = audioSwipeDown;
  Modules::audioUpSkis = audioUpSkis;
  Modules::audioCollider = audioCollider;
  Modules::audioSurprise = audioSurprise;
  Modules::audioShowMessage = audioShowMessage;
  Modules::audioRocket = audioRocket;
  Modules::audioCable = audioCable;
  Modules::audioTrapoline = audioTrapoline;
  Modules::audioBrokenGlass = audioBrokenGlass;
  Modules::audioParReborn = audioParReborn;
  Modules::audioParColSkis = audioParColSkis;
  Modules::audioBonusText = audioBonusText;
  Modules::audioEatBonusBox = audioEatBonusBox;
  Modules::audioPoStart = audioPoStart;
  Modules::audioPoNear = audioPoNear;
  Modules::audioPoFar = audioPoFar;
  Modules::audioColliderDie = audioColliderDie;

  // Stays below the language assignments, since the label takes its font and text from
  // AllLanguages.
  if (textWaitAMoment) {
    textWaitAMoment->SetFont(AllLanguages::FontB());
    textWaitAMoment->SetText(AllLanguages::Text(AllLanguages::menuWaitMoment));
  }
  world().time().SetTargetFrameRate(60);
  world().time().SetVSyncCount(0);
}

// A pointer is cleared only while it still names this component's list. If another instance has
// registered its own lists in the meantime, the late destruction of this one must not wipe them.
void ListResourcesGame::OnDestroy() {
  // The game state must not keep pointing into a destroyed component.
  if (Modules::audioSource == &audioSource) Modules::audioSource = nullptr;
  if (Modules::listIconItem == &listIconItem) Modules::listIconItem = nullptr;
  if (Modules::listIconBonus == &listIconBonus) Modules::listIconBonus = nullptr;
  if (Modules::listMissions == &listMissions) Modules::listMissions = nullptr;
  if (Modules::listChallenge == &listChallenge) Modules::listChallenge = nullptr;
}
