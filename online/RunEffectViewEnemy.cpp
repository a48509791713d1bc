/*
 * Runs the rival panel through one race. ResetView arms it, StartView takes the first result,
 * counts it in the tally and starts the matching animation, and HideEffect swaps the panel for the
 * result stage and box. The result travels between the last two in mesWin, stringTitle and
 * bonusCoins, so HideEffect relies on StartView having run first.
 */
#include "online/RunEffectViewEnemy.h"

#include "floor/AllLanguages.h"
#include "floor/RoofLinks.h"
#include "floor/SceneAnimation.h"
#include "online/ColorBGWinLose.h"
#include "online/MessageResultOnline.h"
#include "online/WinMilestones.h"

namespace {
void Show(const ObjectRef& object, bool on) {
  if (object) object->SetActive(on);
}
}  // namespace

void RunEffectViewEnemy::ResetView() {
  if (avatarEnemy)
    avatarEnemy->SetSprite(Modules::fbEnemyAvatar ? engine::Sprite::Whole(Modules::fbEnemyAvatar)
                                                  : Modules::iconAvatarNull);
  if (myAni) {
    myAni->ResetTrigger("TriWin");
    myAni->ResetTrigger("TriLose");
    myAni->SetTrigger("TriClose");
  }
  Show(imageCheck, false);
  Show(imageLoading, true);
  statusRun = false;
}

// Only ResetView clears statusRun, so without it the next race's result would be dropped here.
void RunEffectViewEnemy::StartView(bool gameWin) {
  if (statusRun) return;
  statusRun = true;
  // The result plays on this panel, and its end shows the result box: it must be up.
  gameObject().SetActive(true);
  if (!gameWin) {
    if (myAni) {
      myAni->ResetTrigger("TriWin");
      myAni->ResetTrigger("TriClose");
      myAni->SetTrigger("TriLose");
    }
    if (textMessage) {
      textMessage->SetText("YOU\nLOSE");
      textMessage->SetColor(colorLose);
    }
    // ScorePostForm sends this tally, and a successful post sets it back to 0.
    Modules::loseNow += 1;
    mesWin = false;
  } else {
    if (myAni) {
      myAni->ResetTrigger("TriLose");
      myAni->ResetTrigger("TriClose");
      myAni->SetTrigger("TriWin");
    }
    if (textMessage) {
      textMessage->SetText("YOU\nWIN");
      textMessage->SetColor(colorWin);
    }
    Modules::winNow += 1;
    mesWin = true;
    stringTitle.clear();
    bonusCoins = 0;
    const WinMilestone paid = CountWin(Modules::totalWin, Modules::bonusWin,
                                       AllLanguages::Text(AllLanguages::playWinXTimes));
    bonusCoins = paid.bonusCoins;
    stringTitle = paid.stringTitle;
    Modules::SaveBonusWinFirst();
  }
  Modules::PlayAudioClipFree(audioEffect, false);
}

void RunEffectViewEnemy::HideEffect() {
  gameObject().SetActive(false);
  Show(Modules::panelHighScoreNow, true);
  Roof().ShowRaceStage(mesWin, modelResultOnline);
  // A loss passes its own empty title and 0 coins, because StartView's losing path leaves the
  // values of an earlier win in the fields.
  if (mesWin)
    Modules::ShowMessageWinLose(0, stringTitle, bonusCoins);
  else
    Modules::ShowMessageWinLose(1, "", 0);
  if (Modules::parentResultOnline)
    if (auto* colors = Modules::parentResultOnline->GetComponent<ColorBGWinLose>())
      colors->SetColor(mesWin);
  Show(Modules::parentResultOnline, true);
  Show(Modules::resultOnlineBox, true);
  if (Modules::resultOnlineBox) FireTrigger(*Modules::resultOnlineBox, "TriOpen");
  if (Modules::resultOnlineBox)
    if (auto* box = Modules::resultOnlineBox->GetComponent<MessageResultOnline>())
      box->ShowMessageBox();
  // Ends the picture exchange too: SendViewEnemyNew neither sends nor shows pictures while this is
  // false.
  Modules::startViewOnline = false;
}
