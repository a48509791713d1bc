// The endless track: a short chain of pooled blocks that slides towards the hero (who stays at
// z = 0) at the run speed. Every frame it retires the block that has fallen behind and lays the
// next one of the current track scene, sometimes a substitute. It also owns the slow rise of the
// run speed, the bonus road (a scene laid and run backwards, with its own speed ramp), the score
// by distance, the in-run high-score panel, the game-over push-back and the menu checkpoint from
// which the main menu rebuilds the same stretch of track.
//
// It sits on the main camera object; the pool comes from Modules::poolTerrains.
#pragma once

#include <string>
#include <vector>

#include "CreatePoolTerrains.h"
#include "engine/Engine.h"
#include "engine/image/Sprite.h"

class TerrainInformation;

// The menu checkpoint as GetPointRunTerrain returns it.
struct PointRunTerrain {
  float x = 0;  // track scene
  float y = 0;  // sequence position of the first live block; negative: no place for the menu
  float z = 0;  // z of that block
  float w = 0;  // ground height under the hero
};

class TerrainController : public engine::Script<TerrainController> {
 public:
  using ObjectRef = engine::Ref<engine::GameObject>;

  // The track of the main page (on its main camera), else any track in the world, or none.
  static TerrainController* Main();

  static void RegisterMethods(engine::MethodRegistry<TerrainController>& r) {
    r.Add("UpdateSpeedMap", &TerrainController::UpdateSpeedMap);
    r.Add("UpdateSpeedBack", &TerrainController::UpdateSpeedBack);
    r.Add("ResetTerrain", &TerrainController::ResetTerrain);
  }

  int indexScenesNow = 0;
  std::vector<int> listIndexScenesNormal;
  std::vector<int> listIndexScenesBonus;
  // Blocks laid when a normal scene is (re)built; also the width of the window in which a
  // substitute may not be taken and the length of the tutorial loop.
  int maxShowTerrainFront = 4;
  int maxShowTerrainBack = 4;  // blocks laid when a bonus road starts
  int originMaxShowFront = 4, originMaxShowBack = 4;
  int runFront = 1;  // +1 normal, -1 while a bonus road runs backwards
  // The live blocks. Running forwards the first is the rearmost (lowest z); backwards the first
  // is the one at the highest z.
  std::vector<ObjectRef> listShowTerrain;
  int runCodeTerrain = 0;        // sequence position of the next block to lay
  float pointCodeTerrain = 0;    // z of the first block when none is live
  std::string listCodeTerrain;   // replay queue of substitutions, codes joined by ";"
  float numEditSpeed = 0;        // Modules::speedGame to world units per second (track.json)
  float pointBySpeed = 1.0f;     // score per world unit
  float timeChangeSpeed = 3.0f;  // seconds between two steps of the speed rise
  float stepSpeedMove = 0.001f;
  float destanShowMore = 15.0f;  // margin behind the hero before a block retires
  ObjectRef effectAvatar;        // template with children "Avatar" and "TextHighScore"
  ObjectRef containEffectAvatar;
  engine::Ref<CreatePoolTerrains> poolTerrains;
  float oldSpeedGame = 1.0f;
  int oldIndexScenesNow = -1;  // normal scene to return to after a bonus road
  float pointFirst = 0;
  float distanEffect = 3.0f;  // length of the game-over push-back
  float speedEffect = 0.25f;  // push-back per frame
  double oldTimeEffect = 0;   // game time of the last avatar effect
  double oldTimeLoad = 0;     // game time of the last avatar download

  void Start() override;
  void LateUpdate() override;

  void ResetTerrain();
  // The speed's steps count from now (a run's start), not from the menu's reset.
  void RestartSpeedSteps();
  void SetNewScene(int indexScene);
  void SetBonusScene();
  void AddNewTerrain(bool handleSafe);
  PointRunTerrain GetPointRunTerrain();
  void GetListCodeTerrainNow();
  void UpdateSpeedMap();
  void UpdateSpeedBack();
  void CreateEffectAvatar(const engine::Sprite& newSprite, const std::string& newName);
  engine::Routine LoadImage(std::string url);

  // The score as the run screen shows it: the nearest integer, at least 7 digits.
  static std::string FormatScore(float score);

 private:
  CreatePoolTerrains* Pool();
  const std::vector<std::string>* SceneCodes() const;
  engine::GameObject* PooledBlock(int position) const;
  int ChooseSubstitute(int index);
  void EndBonusRoad(bool handleSafe);
  void ClearLiveBlocks();
  // The pool's object: the blocks' parent, which slides with the track.
  engine::GameObject* PoolObject() const;
  void CarryTrack();
  // Moves the live track along z by sliding the pool (now and then moving the blocks back under
  // it instead, see kRebaseDistance).
  void SlideTrack(float dz);
  void RunTrack();
  void UpdateHighScorePanel();
  bool LayOne(bool handleSafe);
  // Length() of the rearmost block, whose information is looked up again only when the block
  // changes.
  float FrontLength(const engine::GameObject* first);
  // FormatScore, kept while the rounded score stays; no heap: seven digits fit the string.
  const std::string& ScoreText(float score);

  engine::Ref<TerrainInformation> frontInfo_;
  std::string scoreText_;
  long long scoreTextValue_ = 0;
  bool scoreTextKnown_ = false;
};
