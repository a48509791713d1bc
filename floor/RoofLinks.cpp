/*
 * Holds the one pointer through which the floor reaches the installed RoofLinks, and defines the
 * Modules operations that forward to it. Each forwarded call looks the roof up through Roof() at
 * that moment, so SetRoof takes effect from the next call on. The pointer is never null: noRoof
 * fills it at first and whenever SetRoof gets null, and answers with neutral values.
 * KeepRunAndGoHome is the one operation here with work of its own, banking the run's score and
 * coins before it goes back to the main page.
 */
#include "floor/RoofLinks.h"

#include "engine/Log.h"
#include "floor/Modules.h"

namespace {
// Stands in until the roof is installed: every call is a wiring fault, reported once.
class NoRoof final : public RoofLinks {
  void Missing() {
    // The flag is shared by all the overrides, so only the first call logs, whichever it is; a
    // call repeated every frame cannot flood the log.
    if (reported_) return;
    reported_ = true;
    engine::Log::Error(
        "game: the roof is not installed (InstallRoof); upper-storey calls do nothing");
  }
  bool reported_ = false;

 public:
  void ResetGame() override { Missing(); }
  // The comma operator reports first and then yields the value; the other overrides that return
  // something use the same form.
  bool HandleReborn() override { return Missing(), false; }
  void HandleGameOver() override { Missing(); }
  void UpdateIndexRunTerrain() override { Missing(); }
  void ClearAroundHero(engine::Vector3, float) override { Missing(); }
  void BonusMissionsChallenge(int, const std::string&, int, engine::Vector3) override { Missing(); }
  void UpdateValueMissions() override { Missing(); }
  void UpdateValueChallenge() override { Missing(); }
  void UpdateValueSensitivity() override { Missing(); }
  void ShowMessageBonusRoad(int) override { Missing(); }
  void SetStatusButShareVideo(engine::GameObject*) override { Missing(); }
  void SetAllowHoverbike(bool) override { Missing(); }
  void SetPanelShowItem(TypeItems, const engine::Sprite&) override { Missing(); }
  engine::GameObject* SetModelUseItem(engine::GameObject*, const std::string&, engine::GameObject*,
                                      const std::string&, bool) override {
    return Missing(), nullptr;
  }
  void RemoveModelUseItem(engine::GameObject*, const std::string&) override { Missing(); }
  engine::GameObject* HideModelUseItem(engine::GameObject*, const std::string&) override {
    return Missing(), nullptr;
  }
  void ResetMainPage() override { Missing(); }
  void StopRecording() override { Missing(); }
  void ShowMissionsChallenge() override { Missing(); }
  void UpdateKeyLabels(int) override { Missing(); }
  engine::GameObject* Chaser() override { return Missing(), nullptr; }
  void OpenBuyKeysBox() override { Missing(); }
  void ChangeAllLanguage() override { Missing(); }
  // Zero is also the interface's answer when no hero is in play.
  float HeroGroundNear() override { return Missing(), 0.0f; }
  bool IsPickup(const engine::GameObject&) override { return Missing(), false; }
  bool RestartPickup(engine::GameObject&) override { return Missing(), false; }
  void StartPage(engine::GameObject&) override { Missing(); }
  std::string HeroId(const engine::GameObject&) override { return Missing(), ""; }
  void ShowHeroRunning(engine::GameObject&) override { Missing(); }
  void RemoveShadow(engine::GameObject&) override { Missing(); }
  void CheckTapNow() override { Missing(); }
  void RaceGhost(const RunReplay&) override { Missing(); }
  // A default RunFrame has run 0 and frame -1, which reads as no run recorded and none running.
  RunFrame RecordedRunFrame() override { return Missing(), RunFrame{}; }
  // No value is also the answer for a run that is not the latest, so callers have to handle it in
  // any case.
  std::optional<RunReplay> RecordedRun(int64_t) override { return Missing(), std::nullopt; }
  HeroCard HeroCardOf(const engine::GameObject&) override { return Missing(), HeroCard{}; }
  void ShowHeroMenu(engine::GameObject&) override { Missing(); }
  void ShowHeroOnSkis(engine::GameObject&, engine::GameObject&) override { Missing(); }
  void ShowHeroIdle(engine::GameObject&) override { Missing(); }
  std::string CountryCode(engine::SystemLanguage) override { return Missing(), "Null"; }
  void ShowMessageWinLose(int, const std::string&, int) override { Missing(); }
  void StartRaceRun() override { Missing(); }
  void EnablePauseButton() override { Missing(); }
  void ShowRaceStage(bool, engine::Ref<engine::GameObject>&) override { Missing(); }
  void CancelRoom() override { Missing(); }
  void ResetRoom() override { Missing(); }
};

NoRoof noRoof;
RoofLinks* installed = &noRoof;
}  // namespace

RoofLinks& Roof() {
  return *installed;
}

// The pointer is borrowed, not owned: the roof must outlive its use here, or be taken out first
// with SetRoof(nullptr), which puts noRoof back.
void SetRoof(RoofLinks* roof) {
  installed = roof ? roof : &noRoof;
}

// ---- the Modules operations that the roof defines ----

void Modules::ResetGame() {
  Roof().ResetGame();
}
bool Modules::HandleReborn() {
  return Roof().HandleReborn();
}
void Modules::ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus) {
  Roof().ShowMessageWinLose(typeMessage, textTitle, valueBonus);
}
void Modules::HandleGameOver() {
  Roof().HandleGameOver();
}
void Modules::UpdateIndexRunTerrain() {
  Roof().UpdateIndexRunTerrain();
}
void Modules::ClearAroundHero(engine::Vector3 centre, float radius) {
  Roof().ClearAroundHero(centre, radius);
}
void Modules::BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus,
                                     engine::Vector3 position) {
  Roof().BonusMissionsChallenge(indexBonus, title, valueBonus, position);
}
void Modules::UpdateValueMissions() {
  Roof().UpdateValueMissions();
}
void Modules::UpdateValueChallenge() {
  Roof().UpdateValueChallenge();
}
void Modules::UpdateValueSensitivity() {
  Roof().UpdateValueSensitivity();
}
void Modules::ShowMessageBonusRoad(int typeMessage) {
  Roof().ShowMessageBonusRoad(typeMessage);
}
// Call it once per run: coinPlayer is added but not cleared here, so a second call would bank the
// same coins again. With totalScore 900 and totalCoin 100, a run of 850 points and 40 coins leaves
// the score at 900 and the coins at 140.
void Modules::KeepRunAndGoHome() {
  UpdateIndexRunTerrain();
  // totalScore holds the best run, not a sum, so an equal or lower score is neither stored nor
  // saved.
  if (scorePlayer > totalScore) {
    totalScore = scorePlayer;
    SaveScore();
  }
  totalCoin += coinPlayer;
  SaveCoin();
  // Cleared before the page resets, since a set autoTapPlay asks the main page to start a run at
  // once.
  autoTapPlay = false;
  Roof().ResetMainPage();
}
void Modules::SetStatusButShareVideo(engine::GameObject* objButton) {
  Roof().SetStatusButShareVideo(objButton);
}
void Modules::SetAllowHoverbike(bool valueSet) {
  Roof().SetAllowHoverbike(valueSet);
}
void Modules::SetPanelShowItem(TypeItems codeItem, const engine::Sprite& icon) {
  Roof().SetPanelShowItem(codeItem, icon);
}
engine::GameObject* Modules::SetModelUseItem(engine::GameObject* tran, const std::string& codeBody,
                                             engine::GameObject* itemAdd,
                                             const std::string& nameItem, bool autoScale) {
  // The result can be null, as it is when noRoof answers, so check it before use.
  return Roof().SetModelUseItem(tran, codeBody, itemAdd, nameItem, autoScale);
}
void Modules::RemoveModelUseItem(engine::GameObject* tran, const std::string& nameItem) {
  Roof().RemoveModelUseItem(tran, nameItem);
}
engine::GameObject* Modules::HideModelUseItem(engine::GameObject* tran,
                                              const std::string& nameItem) {
  return Roof().HideModelUseItem(tran, nameItem);
}
