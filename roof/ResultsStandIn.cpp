#include "ResultsStandIn.h"

#include <cstdio>

#include "PageMainGame.h"
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"

void ResultsStandIn::OnEnable() {
  // showScorePlay: the page follows a run, so the run's figures; otherwise the totals.
  const bool run = Modules::showScorePlay;
  const float score = run ? Modules::scorePlayer : Modules::totalScore;
  const int coins = run ? Modules::coinPlayer : Modules::totalCoin;
  if (textTitle) {
    textTitle->SetFont(AllLanguages::FontA());
    textTitle->SetText(AllLanguages::Text(newHighScore ? AllLanguages::otherNewHighScore
                                                       : AllLanguages::topScore));
  }
  if (textScore) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%lld",
                  static_cast<long long>(engine::Mathf::RoundHalfEven(static_cast<double>(score))));
    textScore->SetText(digits);
  }
  if (textCoin)
    textCoin->SetText(std::to_string(coins) + " " + AllLanguages::Text(AllLanguages::playCoins));
  if (textTapToContinue) {
    textTapToContinue->SetFont(AllLanguages::FontA());
    textTapToContinue->SetText(AllLanguages::Text(AllLanguages::otherTapContinue));
  }
}

void ResultsStandIn::LateUpdate() {
  if (world().input().GetKeyDown(engine::Key::Back)) TapToContinue();
}

void ResultsStandIn::TapToContinue() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (Modules::containMainGame) Modules::containMainGame->SetActive(true);
  if (pageRoot) pageRoot->SetActive(false);
  if (Modules::statusGame != StatusGame::over) return;
  if (PageMainGame* page = PageMainGame::Main()) page->ResetGame();
}
