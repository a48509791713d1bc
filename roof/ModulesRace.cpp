// The race's calls into the main page and the hero: the start of a race run, its result stage
// and the result text.
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/ButtonStatus.h"
#include "floor/HeroShowcase.h"
#include "floor/SceneAnimation.h"
#include "hero/HeroController.h"
#include "online/NetworkMagnager.h"
#include "online/RunEffectViewEnemy.h"
#include "roof/GameRoof.h"
#include "roof/PageMainGame.h"
#include "track/Gradient.h"

namespace {
engine::ui::Text* LineText(engine::GameObject* line) {
  return line ? line->GetComponent<engine::ui::Text>() : nullptr;
}
}  // namespace

void GameRoof::ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus) {
  if (!panelTextEffectWinLose) return;
  panelTextEffectWinLose->SetActive(true);
  engine::GameObject* lines = panelTextEffectWinLose->GetChild(1);
  if (!lines) return;
  engine::GameObject* head = lines->GetChild(0);
  if (engine::ui::Text* label = LineText(head))
    AllLanguages::SetText(label,
                          typeMessage == 0 ? AllLanguages::playYouWin : AllLanguages::playYouLose);
  if (head)
    if (auto* gradient = head->GetComponent<Gradient>())
      gradient->SetEndColor(typeMessage == 0 ? Color32{0, 255, 0, 255} : Color32{255, 0, 0, 255});
  engine::GameObject* title = lines->GetChild(1);
  engine::GameObject* bonus = lines->GetChild(2);
  const bool paid = valueBonus >= 1 && !textTitle.empty();
  for (engine::GameObject* line : {title, bonus})
    if (line) line->SetActive(paid);
  if (paid) {
    if (engine::ui::Text* label = LineText(title)) {
      label->SetText(textTitle);
      label->SetFont(AllLanguages::FontA());
    }
    if (engine::ui::Text* label = LineText(bonus)) {
      label->SetText("+" + std::to_string(valueBonus) + " " +
                     AllLanguages::Text(AllLanguages::playCoins));
      label->SetFont(AllLanguages::FontA());
    }
    totalCoin += valueBonus;
    SaveCoin();
  }
  PlayState(*panelTextEffectWinLose, "TextEffectWinLoseRun");
}

void GameRoof::StartRaceRun() {
  PageMainGame* page = PageMainGame::Main();
  if (!page) return;
  // The lobby's boxes may be open when the master starts from the room panel.
  for (ObjectRef* box : {&page->networkBox, &page->roomBox})
    if (*box) (*box)->SetActive(false);
  // A fresh rival panel for this race, shown with the run screen once the intro is over: from
  // the start, so that a race decided at once still has its result shown.
  if (panelViewEnemy) {
    panelViewEnemy->SetActive(true);
    if (auto* effect = panelViewEnemy->GetComponent<RunEffectViewEnemy>()) effect->ResetView();
  }
  page->ClickPlayGame(false);
}

void GameRoof::EnablePauseButton() {
  if (PageMainGame* page = PageMainGame::Main(); page && page->buttonPause)
    if (auto* status = page->buttonPause->GetComponent<ButtonStatus>()) status->Enable();
}

void GameRoof::ShowRaceStage(bool gameWin, engine::Ref<engine::GameObject>& model) {
  PageMainGame* page = PageMainGame::Main();
  if (page && page->containUIPlay) page->containUIPlay->SetActive(false);
  HeroController* hero = HeroController::Main();
  if (gameWin && hero) hero->SetStopGame();
  RemoveHeroCopy(model);
  if (!parentResultOnline) return;
  // The hero's own win or lose pose; a character without one stands in its menu pose.
  const ObjectRef* pose = hero ? (gameWin ? &hero->modelIdelWin : &hero->modelIdelLose) : nullptr;
  const engine::GameObject* original = pose && *pose ? pose->get() : ChosenHeroTemplate();
  if (!original) return;
  engine::GameObject* copy =
      engine::World::Current()->Instantiate(*original, parentResultOnline.get());
  copy->SetActive(true);
  copy->transform().SetLocalPosition({0, 0, 0});
  copy->transform().SetLocalRotation(engine::Quaternion::Identity());
  copy->transform().SetLocalScale({1, 1, 1});
  if (!(pose && *pose)) ShowHeroIdle(*copy);
  model = copy;
}

void GameRoof::CancelRoom() {
  if (NetworkMagnager* manager = NetworkMagnager::Main()) manager->CancelRoom();
}

void GameRoof::ResetRoom() {
  if (NetworkMagnager* manager = NetworkMagnager::Main()) manager->ResetRoom();
}
