/*
 * Fills the labels of a results page each time it is enabled and takes the player home on a tap or
 * the Back key. OnEnable picks the figures and stores the frame number; LateUpdate compares the
 * current frame with it before handing Back to TapToContinue, which swaps the pages and resets the
 * menu only when the game status is over.
 */
#include "ResultsStandIn.h"

#include <string>

#include "PageMainGame.h"
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"

namespace {
// Halves go to the even neighbour: 2.5 gives "2" and 3.5 gives "4".
std::string Whole(float value) {
  return std::to_string(
      static_cast<long long>(engine::Mathf::RoundHalfEven(static_cast<double>(value))));
}
}  // namespace

void ResultsStandIn::OnEnable() {
  frameShown_ = world().time().frameCount();
  // showScorePlay: the page follows a run, so the run's figures; otherwise the totals.
  const bool run = Modules::showScorePlay;
  const float score = run ? Modules::scorePlayer : Modules::totalScore;
  const int coins = run ? Modules::coinPlayer : Modules::totalCoin;
  if (textTitle) {
    textTitle->SetFont(AllLanguages::FontA());
    textTitle->SetText(AllLanguages::Text(AllLanguages::topScore));
  }
  if (textScore) textScore->SetText(Whole(score));
  if (textCoin)
    textCoin->SetText(std::to_string(coins) + " " + AllLanguages::Text(AllLanguages::playCoins));
  // Uses totalScore in both cases, so without a run it shows the same number as textScore.
  if (textBest)
    textBest->SetText(AllLanguages::Text(AllLanguages::playHighScore) + " " +
                      Whole(Modules::totalScore));
  if (textTapToContinue) {
    textTapToContinue->SetFont(AllLanguages::FontA());
    textTapToContinue->SetText(AllLanguages::Text(AllLanguages::otherTapContinue));
  }
}

void ResultsStandIn::LateUpdate() {
  if (world().input().GetKeyDown(engine::Key::Back) && world().time().frameCount() != frameShown_)
    TapToContinue();
}

void ResultsStandIn::TapToContinue() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (Modules::containMainGame) Modules::containMainGame->SetActive(true);
  if (pageRoot) pageRoot->SetActive(false);
  if (Modules::statusGame != StatusGame::over) return;
  if (PageMainGame* page = PageMainGame::Main()) page->ResetGame();
}
