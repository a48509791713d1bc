// The menu's buttons (pages and boxes), the pause button, the language of the page's labels and
// the recording buttons.
#include "PageMainGame.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/ButtonStatus.h"
#include "floor/SceneAnimation.h"
#include "hero/MessageSaveMe.h"
#include "online/ChallengeController.h"
#include "online/MessageFindOpponent.h"
#include "online/MessageNetwork.h"
#include "online/MissionsController.h"
#include "online/NetworkMagnager.h"
#include "online/PageAchievement.h"
#include "pages/CooldownKey.h"
#include "pages/CooldownSkis.h"
#include "pages/MessageInviteFB.h"
#include "pages/MessagePauseGame.h"
#include "pages/MessageRate.h"
#include "pages/MessageSetting.h"
#include "pages/MessageShareFB.h"
#include "pages/PageConstructHero.h"
#include "pages/PageShopItems.h"
#include "platform/AndroidTool.h"
#include "platform/Recorder.h"

using engine::GameObject;

namespace {
// ButtonInviteFacebook and ButtonPauseGameClick call this after their early return, so a tap they
// turn down stays silent.
void ButtonSound() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

// A box opens by being shown and told "TriOpen"; it closes itself.
void OpenBox(const ObjectRef& box) {
  if (!box) return;
  box->SetActive(true);
  FireTrigger(*box, "TriOpen");
}

// A box whose controller fills it as it opens.
template <class Box>
void OpenBox(const ObjectRef& box, void (Box::*prepare)()) {
  // The box is already active and triggered when prepare runs. The null test is repeated because
  // the one-argument overload does not tell whether it opened the box.
  OpenBox(box);
  if (!box) return;
  if (auto* controller = box->GetComponent<Box>()) (controller->*prepare)();
}

// A page replaces the main page; its controller sits on the root's child "MainCamera".
template <class Page>
Page* OpenPage(const ObjectRef& root) {
  // The main page is hidden and the root shown before CallStart, so the controller starts on an
  // active page. The result is null when the root, its camera child or the Page component is
  // missing.
  if (Modules::containMainGame) Modules::containMainGame->SetActive(false);
  if (!root) return nullptr;
  root->SetActive(true);
  GameObject* camera = root->Find("MainCamera");
  Page* page = camera ? camera->GetComponent<Page>() : nullptr;
  if (page) page->CallStart();
  return page;
}

}  // namespace

void PageMainGame::ButtonRankingClick() {
  AndroidTool::single().Ad2Func();
  ButtonSound();
  // The template argument has to be a component type found on that root's MainCamera; otherwise
  // GetComponent finds nothing and CallStart is skipped.
  OpenPage<PageAchievement>(Modules::containAchievement);
}

void PageMainGame::ButtonHeroClick() {
  AndroidTool::single().Ad2Func();
  ButtonSound();
  OpenPage<PageConstructHero>(Modules::containHeroConstruct);
}

void PageMainGame::ButtonShopClick() {
  AndroidTool::single().Ad2Func();
  ButtonSound();
  OpenPage<PageShopItems>(Modules::containShopItem);
}

void PageMainGame::ButtonOnlineClick() {
  ButtonSound();
  OpenBox(findOpponentsBox, &MessageFindOpponent::CallStart);
}

void PageMainGame::ButtonNetworkClick() {
  // From the search to the lobby: the search lets its room go first.
  if (findOpponentsBox && findOpponentsBox->activeSelf())
    if (auto* search = findOpponentsBox->GetComponent<MessageFindOpponent>())
      search->ButtonCloseBox();
  // Connect comes before the box opens, so MessageNetwork::CallStart runs after the connection has
  // been asked for; without a manager the box opens all the same.
  if (NetworkMagnager* manager = NetworkMagnager::Main()) manager->Connect();
  OpenBox(networkBox, &MessageNetwork::CallStart);
}

void PageMainGame::ButtonSettingClick() {
  AndroidTool::single().Ad2Func();
  ButtonSound();
  OpenBox(mesSetting, &MessageSetting::StartShowMessage);
}

void PageMainGame::ButtonSkisMenuClick() {
  AndroidTool::single().Ad2Func();
  ButtonSound();
  // Naming Box makes GetComponent look for CooldownSkis itself: were ShowMessageBox inherited, the
  // member pointer's type, and so a deduced Box, would be the base class.
  OpenBox<CooldownSkis>(getSkisBox, &CooldownSkis::ShowMessageBox);
}

void PageMainGame::ButtonKeyMenuClick() {
  AndroidTool::single().Ad2Func();
  ButtonSound();
  OpenBox<CooldownKey>(getKeysBox, &CooldownKey::ShowMessageBox);
}

void PageMainGame::ButtonMissionsClick() {
  AndroidTool::single().Ad2Func();
  ButtonSound();
  OpenBox<MissionsController>(missionsBox, &MissionsController::ShowBox);
}

void PageMainGame::ButtonChallengeClick() {
  AndroidTool::single().Ad2Func();
  ButtonSound();
  OpenBox<ChallengeController>(challengeBox, &ChallengeController::ShowBox);
}

void PageMainGame::ButtonRateClick() {
  ButtonSound();
  OpenBox(rateBox, &MessageRate::StartShowMessage);
}

void PageMainGame::ButtonShareFacebook() {
  ButtonSound();
  // With the offer's character owned there is nothing to offer: the share page opens at once.
  if (Modules::CheckReceivedFB()) {
    Modules::ClickShareFB();
    return;
  }
  OpenBox(shareFBBox, &MessageShareFB::StartShowMessage);
}

void PageMainGame::ButtonInviteFacebook() {
  // Zero or a negative value turns the button off; from 1 up the box opens.
  if (Modules::coinMaxInvite < 1) return;
  ButtonSound();
  OpenBox(inviteFBBox, &MessageInviteFB::StartShowMessage);
}

void PageMainGame::ButtonPauseGameClick() {
  AndroidTool::single().Ad2Func();
  if (Modules::startViewOnline) return;  // a race cannot be paused
  ButtonSound();
  // Shown and triggered first, then handed to its controller: the same order the two-argument
  // OpenBox keeps.
  OpenBox(mesPauseGame);
  if (mesPauseGame)
    if (auto* box = mesPauseGame->GetComponent<MessagePauseGame>()) box->ShowMessageBox();
}

// ---- language ----

void PageMainGame::ChangeAllLanguage() {
  // Each table row ties a label to its text and font, so a new label needs only a new row. Texts
  // are looked up during the call, so a later change of language shows only when this runs again.
  const engine::ui::FontHandle fontA = AllLanguages::FontA();
  const engine::ui::FontHandle fontB = AllLanguages::FontB();
  struct Entry {
    const TextRef& label;
    const AllLanguages::Texts& text;
    bool fontB;
  };
  const Entry entries[] = {
      {textTapToPlay, AllLanguages::menuTapToPlay, false},
      {textButMission, AllLanguages::menuMissions, false},
      {textButChallenge, AllLanguages::menuChallenge, false},
      {textButUpVideo, AllLanguages::menuUpVideo, false},
      {textButTopRun, AllLanguages::menuTopRun, false},
      {textButHero, AllLanguages::menuHero, false},
      {textButShop, AllLanguages::menuShop, false},
      {textButOnline, AllLanguages::menuOnline, false},
      {textButApply, AllLanguages::menuApply, false},
      {textButCancel, AllLanguages::menuCancel, false},
      {textFindOpponents, AllLanguages::menuFindOpponents, false},
      {textTitleBonusFirst, AllLanguages::playBonusTitle, false},
      {textContentBonusFirst, AllLanguages::playBonusContent, true},
      {textButtonBonusFirst, AllLanguages::playBonusButton, false},
      {textNoteGetFree, AllLanguages::menuGetFree, true},
  };
  for (const Entry& e : entries) {
    if (!e.label) continue;
    // Rows marked true, such as textContentBonusFirst, take fontB; the others, such as
    // textButShop, take fontA.
    e.label->SetFont(e.fontB ? fontB : fontA);
    e.label->SetText(AllLanguages::Text(e.text));
  }
  // Only the font is set for this label and the guide's; their words are left as they are.
  if (textNeedKeys) textNeedKeys->SetFont(fontA);
  if (Modules::panelGameGuide)
    if (GameObject* guide = Modules::panelGameGuide->Find("TextGuide"))
      if (auto* label = guide->GetComponent<engine::ui::Text>()) label->SetFont(fontA);
}

// ---- recording ----

void PageMainGame::ButtonRecord() {
  // statusRecord is 0 with no recording, 1 while recording and 2 when paused, so three successful
  // taps go 0, 1, 2, 1. Status and icon colour change only when the recorder call returns true;
  // after a refusal the next tap tries the same step again.
  Recorder* recorder = Recorder::Instance;
  if (!recorder) return;
  auto paint = [this](const engine::Color& c) {
    if (imgRecordIcon) imgRecordIcon->SetColor(c);
  };
  if (statusRecord == 0) {
    if (recorder->StartRecord()) {
      paint(colorRecordStart);
      statusRecord = 1;
    }
  } else if (statusRecord == 1) {
    if (recorder->PauseRecord()) {
      paint(colorRecordStop);
      statusRecord = 2;
    }
  } else if (recorder->ResumeRecord()) {
    paint(colorRecordStart);
    statusRecord = 1;
  }
}

void PageMainGame::ButtonStopRecord() {
  // When StopRecord returns false the status stays, so ButtonRecord goes on from the state it was
  // in.
  if (!Recorder::Instance || !Recorder::Instance->StopRecord()) return;
  if (imgRecordIcon) imgRecordIcon->SetColor(colorRecordStop);
  statusRecord = 0;
}

void PageMainGame::ButtonUploadVideoSaveMeClick() {
  GameObject* box = Modules::mesSaveMeBox.get();
  auto* saveMe = box ? box->GetComponent<MessageSaveMe>() : nullptr;
  // A missing box or controller gives a null button, which ButtonUploadVideo accepts: it then has
  // nothing to disable but can still share.
  ButtonUploadVideo(saveMe ? saveMe->butShareVideo.get() : nullptr);
}

void PageMainGame::ButtonUploadVideo(GameObject* myButton) {
  Recorder* recorder = Recorder::Instance;
  if (!recorder || !recorder->isAvailableVideo) {
    if (myButton)
      if (auto* status = myButton->GetComponent<ButtonStatus>()) status->Disable();
    return;
  }
  if (!recorder->ShareRecord()) return;
  // A successful share resets the state as ButtonStopRecord does: back at 0, the next ButtonRecord
  // tap calls StartRecord instead of ResumeRecord.
  if (imgRecordIcon) imgRecordIcon->SetColor(colorRecordStop);
  statusRecord = 0;
}
