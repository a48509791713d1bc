// The one global state record of the game: saved totals and unlocks, the counters of the current
// run, power-up flags and durations, tuning constants, settings, online and mission state, the
// sound clips and references to shared scene objects. Static fields only; every component reads
// and writes them by name on the main thread. Each field is declared once, with its initial value,
// in ModulesFields.h; ResetToInitial() restores every field to that value.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameEnums.h"
#include "GameSettings.h"
#include "GameTuning.h"
#include "StatusGame.h"
#include "engine/Engine.h"

#include "engine/image/Sprite.h"

namespace engine {
class AudioClip;
class AudioSource;
namespace ui {
class Text;
class Image;
}  // namespace ui
}  // namespace engine

class ListMissionsClass;
class ListChallengeClass;

// Two floats, as duration ranges and the reference screen size are given.
struct FloatPair {
  float first = 0, second = 0;
};

using ObjectRef = engine::Ref<engine::GameObject>;
using TextRef = engine::Ref<engine::ui::Text>;
// Sound clips are shared: the resource list, the game state and the sources playing them.
using ClipRef = std::shared_ptr<const engine::AudioClip>;

class Modules {
 public:
  // Every field back to its initial value (the start of the program, and every test).
  static void ResetToInitial();

#define MODULES_FIELD(type, name, ...) static inline type name{__VA_ARGS__};
#include "floor/ModulesFields.h"
#undef MODULES_FIELD

  // ---- power-ups ----
  // Allows or forbids the hoverbike (a roof or tunnel above the hero forbids it); the lock on the
  // in-run head-start button shows the rule.
  static void SetAllowHoverbike(bool valueSet);
  // The duration range of a power-up at its upgrade level, seconds.
  static FloatPair GetTimeItemUse(TypeItems codeItem);
  // Starts the timer panel of a power-up, or starts a running one over from full.
  static void SetPanelShowItem(TypeItems codeItem, const engine::Sprite& icon);
  // Attaches a copy of `itemAdd` named `nameItem` to the node its attachment record names for
  // the body `codeBody`; null when there is no record or node.
  static engine::GameObject* SetModelUseItem(engine::GameObject* tran, const std::string& codeBody,
                                             engine::GameObject* itemAdd,
                                             const std::string& nameItem, bool autoScale);
  static void RemoveModelUseItem(engine::GameObject* tran, const std::string& nameItem);
  static engine::GameObject* HideModelUseItem(engine::GameObject* tran,
                                              const std::string& nameItem);

  // ---- settings ----
  // Sets the main page's swipe thresholds from valueSensitivity: 50 is neutral, every 5 points
  // above it shortens a swipe by one reference pixel.
  static void UpdateValueSensitivity();

  // ---- run lifecycle ----
  static void ResetGame();
  static void RebornGame();
  static bool HandleReborn();
  // Keys the next revive of this run costs: 1, 2, 4, 8 ...
  static int RebornPrice();
  // The first run that ends without a revive grants 5000 coins and the reward hoverboard, once.
  static void ShowBonusFirst();
  // Grants what a watched rewarded video earns, by the kind in itemBonusViewAds: "Skis" two
  // hoverboards (up to maxHoverboard), "Key" one key.
  static void RewardKeysSkis();
  // Whether the share offer's character (codeHeroReward) is owned.
  static bool CheckReceivedFB();
  // Opens the social network's share page (the operator's shareAddress) in the browser with the
  // game's address and ShareText; the first share unlocks the offer's character, as the share
  // box promises.
  static void ClickShareFB();
  // "I scored <best score> points, in <game>, what about you?" in the current language.
  static std::string ShareText();
  static std::string ShareAddress();
  static void HandleGameOver();

  // Pays a reward of kind `indexBonus` (0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score
  // boosters; caps apply) and shows it on panelBonus; `position` is not used.
  static void BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus,
                                     engine::Vector3 position);
  // The in-run mission and challenge panels show the current counts.
  static void UpdateValueMissions();
  static void UpdateValueChallenge();
  // The counters of the coming run from the accepted offers: a mission's kind, count and
  // reward; a challenge's letters (none collected yet) and a reward amount drawn anew. An
  // accepted text that no longer reads as an offer (a damaged save) is dropped.
  static void ResetMissions();
  static void ResetChallenge();

  // Takes the menu checkpoint from the track on the main camera and saves it; a run that ended
  // where the menu cannot stand keeps the previous checkpoint.
  static void UpdateIndexRunTerrain();
  // A run left without its result pages (the pause box's home, a race's result box): the menu
  // checkpoint, a new best score and the run's coins are kept, and the main page resets.
  static void KeepRunAndGoHome();
  // Resets and hides every barrier group (but those that never go) and every pickup (but the
  // track's markers) with a collider within `radius` of `centre`.
  static void ClearAroundHero(engine::Vector3 centre, float radius);

  // ---- shared utilities ----
  static int SecondsToTimePerFrame(int seconds);
  static void PlayAudioClipFree(ClipRef audio, bool typeCoin);
  static void PlayAudioClipLoop(ClipRef audio, engine::GameObject* tran);
  static void SetLayer(engine::GameObject* parent, const std::string& layerName,
                       bool includeChildren);
  static engine::GameObject* GetChildGameObject(engine::GameObject* obj, const std::string& name);
  static void ShowPanelEffectAddPoint(int pointAdd, engine::Vector3 location,
                                      engine::GameObject* parent, float timeDestroy);
  static void ShowMessageBonusRoad(int typeMessage);
  // A race's result text: 0 a win (with a milestone's title and coins, when it paid), 1 a loss.
  static void ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus);
  static void SetStatusButShareVideo(engine::GameObject* objButton);

  // ---- profile (saved entries) ----
  static void LoadDataSave();
  static int IntParseFast(const std::string& value);
  // A saved whole number (digits, an optional minus, inside the int range), or none.
  static std::optional<int> ParseCount(const std::string& value);
  static void SaveScore();
  static void SaveCoin();
  static void SaveKey();
  static void SaveSkis();
  static void SaveHeadStart();
  static void SaveScoreBooster();
  static void SaveBodyHero();
  static void SaveSkisHero();
  static void SaveLevelRocket();
  static void SaveLevelPower();
  static void SaveLevelMagnet();
  static void SaveLevelXPoint();
  static void SaveLevelCable();
  static void SaveLevelSkis();
  static void SaveListHeroUnlock();
  static void SaveListSkisUnlock();
  static void SaveGameGuide();
  static void SaveRateGame();
  static void SaveCheckLanguage();
  static void SaveCheckInviteFB();
  static void SaveIndexTypeTerrain();
  static void SaveIndexRunTerrain();
  static void SavePointRunTerrain();
  static void SavePointHeroTerrain();
  static void SaveCodeRunTerrain();
  static void SaveDataMissions();
  static void SaveDataChallenge();
  static void SaveDataMissionsOld();
  static void SaveDataChallengeOld();
  static void SaveBonusWinFirst();
  static void SaveNetworkNamePlay();
  static void SaveNetworkNameRoom();
  static void SaveSettingValue();
  static void SaveNewDateTime(const std::string& firstSave);
  struct DateTime {
    int year, month, day, hour, minute, second;
  };
  static DateTime LoadOldDateTime(const std::string& firstSave);

  // Formats shared by the save operations and their readers.
  static std::string FormatCount(int total);
  static std::string FormatThousandths(float value);
  static float ParseThousandths(const std::string& text);
  // Lists in saved texts are joined by ";"; every piece, empty ones included, is an item.
  static std::string JoinList(const std::vector<std::string>& items) {
    return JoinText(items, ';');
  }
  static std::vector<std::string> SplitList(const std::string& text) {
    return SplitText(text, ';');
  }
  static std::string JoinText(const std::vector<std::string>& items, char separator);
  static std::vector<std::string> SplitText(const std::string& text, char separator);
  static DateTime LocalNow();
};
