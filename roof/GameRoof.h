// The roof's side of RoofLinks: the Modules operations that reach into several subsystems, and
// the calls of the lower storeys into the main page and the hero. InstallRoof() puts it in place.
#pragma once

#include "floor/Modules.h"
#include "floor/RoofLinks.h"

// Derives from Modules for its names only: these operations were written as Modules' own and
// read the record's fields unqualified.
class GameRoof final : public RoofLinks, private Modules {
 public:
  void ResetGame() override;
  bool HandleReborn() override;
  void HandleGameOver() override;
  void UpdateIndexRunTerrain() override;
  void ClearAroundHero(engine::Vector3 centre, float radius) override;
  void BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus,
                              engine::Vector3 position) override;
  void UpdateValueMissions() override;
  void UpdateValueChallenge() override;
  void UpdateValueSensitivity() override;
  void ShowMessageBonusRoad(int typeMessage) override;
  void SetStatusButShareVideo(engine::GameObject* objButton) override;
  void SetAllowHoverbike(bool valueSet) override;
  void SetPanelShowItem(TypeItems codeItem, const engine::Sprite& icon) override;
  engine::GameObject* SetModelUseItem(engine::GameObject* tran, const std::string& codeBody,
                                      engine::GameObject* itemAdd, const std::string& nameItem,
                                      bool autoScale) override;
  void RemoveModelUseItem(engine::GameObject* tran, const std::string& nameItem) override;
  engine::GameObject* HideModelUseItem(engine::GameObject* tran,
                                       const std::string& nameItem) override;

  void ResetMainPage() override;
  void StopRecording() override;
  void ShowMissionsChallenge() override;
  void UpdateKeyLabels(int keysNeeded) override;
  engine::GameObject* Chaser() override;
  void OpenBuyKeysBox() override;
  void ChangeAllLanguage() override;

  float HeroGroundNear() override;
  bool IsPickup(const engine::GameObject& object) override;
  bool RestartPickup(engine::GameObject& object) override;

  void StartPage(engine::GameObject& root) override;
  std::string HeroId(const engine::GameObject& hero) override;
  void ShowHeroRunning(engine::GameObject& hero) override;
  void RemoveShadow(engine::GameObject& hero) override;
  void ShowHeroIdle(engine::GameObject& hero) override;
  void CheckTapNow() override;
  void RaceGhost(const RunReplay& ghost) override;
  RunFrame RecordedRunFrame() override;
  std::optional<RunReplay> RecordedRun(int64_t run) override;

  HeroCard HeroCardOf(const engine::GameObject& hero) override;
  void ShowHeroMenu(engine::GameObject& hero) override;
  void ShowHeroOnSkis(engine::GameObject& hero, engine::GameObject& skis) override;

  std::string CountryCode(engine::SystemLanguage language) override;
  void ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus) override;
  void StartRaceRun() override;
  void EnablePauseButton() override;
  void ShowRaceStage(bool gameWin, engine::Ref<engine::GameObject>& model) override;
  void CancelRoom() override;
  void ResetRoom() override;
};

// The lock over a head-start button: shown while the hoverbike is forbidden.
void ShowHoverbikeLock(engine::GameObject& button, bool locked);

// Installs the roof for the floor and the subsystems (once per program; tests call it through
// the content's InstallGameData like the game does).
void InstallRoof();
