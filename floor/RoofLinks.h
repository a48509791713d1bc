// How the floor and the subsystems reach what stands above them. A lower target never includes
// a higher one (the build's layer check refuses it); where the design has a lower part act on a
// higher one, it asks through this one interface, and the roof installs the implementation at
// start-up (InstallRoof, from the content's InstallGameData).
//
// The `Modules` operations that reach into several subsystems (ResetGame, HandleGameOver, the
// power-up operations, ...) keep their names: callers write Modules::ResetGame() and the floor
// forwards the call here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/image/Sprite.h"
#include "floor/GameEnums.h"
#include "floor/RunReplay.h"

class RoofLinks {
 public:
  virtual ~RoofLinks() = default;

  // ---- Modules operations defined by the roof ----
  virtual void ResetGame() = 0;
  virtual bool HandleReborn() = 0;
  virtual void HandleGameOver() = 0;
  virtual void UpdateIndexRunTerrain() = 0;
  virtual void ClearAroundHero(engine::Vector3 centre, float radius) = 0;
  virtual void BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus,
                                      engine::Vector3 position) = 0;
  virtual void UpdateValueMissions() = 0;
  virtual void UpdateValueChallenge() = 0;
  virtual void UpdateValueSensitivity() = 0;
  virtual void ShowMessageBonusRoad(int typeMessage) = 0;
  virtual void SetStatusButShareVideo(engine::GameObject* objButton) = 0;
  virtual void SetAllowHoverbike(bool valueSet) = 0;
  virtual void SetPanelShowItem(TypeItems codeItem, const engine::Sprite& icon) = 0;
  virtual engine::GameObject* SetModelUseItem(engine::GameObject* tran, const std::string& codeBody,
                                              engine::GameObject* itemAdd,
                                              const std::string& nameItem, bool autoScale) = 0;
  virtual void RemoveModelUseItem(engine::GameObject* tran, const std::string& nameItem) = 0;
  virtual engine::GameObject* HideModelUseItem(engine::GameObject* tran,
                                               const std::string& nameItem) = 0;

  // ---- the main page, for the run's boxes and the hero ----
  // The main page's own ResetGame: back to the menu scene.
  virtual void ResetMainPage() = 0;
  virtual void StopRecording() = 0;
  virtual void ShowMissionsChallenge() = 0;
  // The revive price and the keys owned, on the main page's labels of the buy-keys box.
  virtual void UpdateKeyLabels(int keysNeeded) = 0;
  // The chaser of the current menu scene and run, or none.
  virtual engine::GameObject* Chaser() = 0;
  // Opens the box that offers keys when a revive lacks them.
  virtual void OpenBuyKeysBox() = 0;
  // The main page's labels in the current language, after a change of it.
  virtual void ChangeAllLanguage() = 0;

  // ---- the hero and the pickups, for the track ----
  // The track's height under the hero in play (0 without one).
  virtual float HeroGroundNear() = 0;
  virtual bool IsPickup(const engine::GameObject& object) = 0;
  // Restarts the pickup on `object`; false when it carries none.
  virtual bool RestartPickup(engine::GameObject& object) = 0;

  // ---- the result pages ----
  // Starts the controller of the page under `root` ("MainCamera"), for a page of a storey the
  // caller does not see (the leaderboard, the shop).
  virtual void StartPage(engine::GameObject& root) = 0;
  // The character code of a hero template or copy ("" for none).
  virtual std::string HeroId(const engine::GameObject& hero) = 0;
  // Makes a hero copy a running display: no body, no collider, the run loop playing.
  virtual void ShowHeroRunning(engine::GameObject& hero) = 0;
  // Removes the ground shadow that hangs outside a hero, before the hero is destroyed.
  virtual void RemoveShadow(engine::GameObject& hero) = 0;
  // Makes a hero copy a standing display: the menu pose, the menu's idle loop playing.
  virtual void ShowHeroIdle(engine::GameObject& hero) = 0;
  // The main page's "tap to play" check (a run starts at once when Modules::autoTapPlay asks for
  // it), for a page that sends the player straight to a run.
  virtual void CheckTapNow() = 0;
  // Starts a run against `ghost` (roof/GhostRace.h) from a page: the menu is reset on the
  // ghost's track and the run starts at once.
  virtual void RaceGhost(const RunReplay& ghost) = 0;

  // ---- the run's replay, for the gameplay recorder (platform/VideoRecorder.h) ----
  struct RunFrame {
    int64_t run = 0;     // the latest run recorded since start-up, counted from 1 (0: none yet)
    int64_t frame = -1;  // the frame of its replay that runs now; -1 when none is running
  };
  virtual RunFrame RecordedRunFrame() = 0;
  // The replay of run `run` as recorded so far (ending "unfinished" until the run ends); none
  // unless it is the latest run.
  virtual std::optional<RunReplay> RecordedRun(int64_t run) = 0;

  // ---- the shop and the character page ----
  // What the character page shows of a character template or copy.
  struct HeroCard {
    std::string id;
    float cost = 0;
    int note = 0;  // entry of the character texts
    engine::GameObject* iconSale = nullptr;
  };
  virtual HeroCard HeroCardOf(const engine::GameObject& hero) = 0;
  // A character copy in its menu pose, idling in a loop (the showcase and the thumbnails).
  virtual void ShowHeroMenu(engine::GameObject& hero) = 0;
  // A character copy riding `skis` (a hoverboard template): the board attached as "Skis", the
  // objects a rider hides hidden, the board clip looping.
  virtual void ShowHeroOnSkis(engine::GameObject& hero, engine::GameObject& skis) = 0;

  // ---- online ----
  // The country code of a system language, as the score server files players.
  virtual std::string CountryCode(engine::SystemLanguage language) = 0;
  // The race's result text over the run screen (Modules::ShowMessageWinLose).
  virtual void ShowMessageWinLose(int typeMessage, const std::string& textTitle,
                                  int valueBonus) = 0;
  // Starts the run of a race, as the tap to play does (without its sound), closing the lobby.
  virtual void StartRaceRun() = 0;
  // The run screen's pause button takes presses again.
  virtual void EnablePauseButton() = 0;
  // The run screen gives way to the result stage: the in-run interface hidden, the hero stopped
  // after a win, and `model` replaced by a copy of the hero's win or lose pose under
  // Modules::parentResultOnline.
  virtual void ShowRaceStage(bool gameWin, engine::Ref<engine::GameObject>& model) = 0;
  // The race manager's, for the hero: leave the race's room (a crash), and tidy the manager up
  // after the hero left the playfield.
  virtual void CancelRoom() = 0;
  virtual void ResetRoom() = 0;
};

// The installed roof. Before InstallRoof, a stand-in that does nothing and logs one error line,
// so a world built without the roof fails loudly instead of crashing.
RoofLinks& Roof();
void SetRoof(RoofLinks* roof);
