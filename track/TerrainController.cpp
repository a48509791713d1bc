#include "TerrainController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "TerrainInformation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/web/WebClient.h"
#include "floor/AllLanguages.h"
#include "floor/AvatarPicture.h"
#include "floor/Modules.h"
#include "floor/RoofLinks.h"

using engine::GameObject;

namespace {
bool GuideRuns() {
  return Modules::gameGuide == "YES";
}

TerrainInformation* Info(const GameObject* block) {
  return block ? block->GetComponent<TerrainInformation>() : nullptr;
}

float Length(const GameObject* block) {
  const TerrainInformation* info = Info(block);
  return info ? info->lengthTerrain : 0.0f;
}

// The blocks lie in the pool, which slides along z with them (see RunTrack): a block's place
// under the pool stays while it is live, its place on the track is the pool's offset added.
float LocalZ(const GameObject* block) {
  return block->transform().localPosition().z;
}

float ZOf(const GameObject* block) {
  const GameObject* pool = block->parent();
  return pool ? pool->transform().localPosition().z + LocalZ(block) : LocalZ(block);
}

void MoveZ(GameObject* object, float dz) {
  engine::Vector3 p = object->transform().localPosition();
  p.z += dz;
  object->transform().SetLocalPosition(p);
}

void SetZ(GameObject* object, float z) {
  engine::Vector3 p = object->transform().localPosition();
  p.z = z;
  object->transform().SetLocalPosition(p);
}

// How far the pool may slide before its blocks are moved back under it (and it to zero): the
// physics works in the pool's space, whose floats get coarser the further it goes.
constexpr float kRebaseDistance = 64.0f;

void SetLabel(const TextRef& label, const char* text) {
  // Rewriting an unchanged label would only cost a new layout.
  if (label && label->text() != text) label->SetText(text);
}

engine::ui::Image* ImageOf(GameObject* parent, const char* name) {
  GameObject* o = Modules::GetChildGameObject(parent, name);
  return o ? o->GetComponent<engine::ui::Image>() : nullptr;
}

engine::ui::Text* TextOf(GameObject* parent, const char* name) {
  GameObject* o = Modules::GetChildGameObject(parent, name);
  return o ? o->GetComponent<engine::ui::Text>() : nullptr;
}

long long RoundedScore(float score) {
  return static_cast<long long>(engine::Mathf::RoundHalfEven(static_cast<double>(score)));
}

// What "%07lld" prints, without going through printf every frame: the sign, zeros up to seven
// characters in all, the digits.
std::string FormatRounded(long long value) {
  unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  std::string text;
  if (value < 0) text.push_back('-');
  for (int i = count + (value < 0 ? 1 : 0); i < 7; ++i) text.push_back('0');
  while (count > 0) text.push_back(digits[--count]);
  return text;
}
}  // namespace

std::string TerrainController::FormatScore(float score) {
  return FormatRounded(RoundedScore(score));
}

float TerrainController::FrontLength(const GameObject* first) {
  // Components are added at the end only: the first one found stays the first while it lives.
  const TerrainInformation* info = frontInfo_.get();
  if (!info || &info->gameObject() != first || info->isDestroying()) {
    frontInfo_ = Info(first);
    info = frontInfo_.get();
  }
  return info ? info->lengthTerrain : 0.0f;
}

const std::string& TerrainController::ScoreText(float score) {
  // The text changes only every few frames, when the rounded score does.
  const long long value = RoundedScore(score);
  if (!scoreTextKnown_ || value != scoreTextValue_) {
    scoreText_ = FormatRounded(value);
    scoreTextValue_ = value;
    scoreTextKnown_ = true;
  }
  return scoreText_;
}

void TerrainController::Start() {
  poolTerrains =
      Modules::poolTerrains ? Modules::poolTerrains->GetComponent<CreatePoolTerrains>() : nullptr;
  originMaxShowFront = maxShowTerrainFront;
  originMaxShowBack = maxShowTerrainBack;
  // The chain never holds more than a rebuild lays (plus one while a bonus road starts).
  listShowTerrain.reserve(static_cast<size_t>(std::max(maxShowTerrainFront, maxShowTerrainBack)) +
                          4);
  CarryTrack();
}

CreatePoolTerrains* TerrainController::Pool() {
  if (!poolTerrains && Modules::poolTerrains) {
    poolTerrains = Modules::poolTerrains->GetComponent<CreatePoolTerrains>();
    CarryTrack();
  }
  return poolTerrains.get();
}

void TerrainController::CarryTrack() {
  // The track's colliders ride with the pool: moving it moves none of them in the physics.
  if (CreatePoolTerrains* pool = poolTerrains.get())
    engine::PhysicsWorld::Of(world()).SetMovingOrigin(&pool->gameObject());
}

GameObject* TerrainController::PoolObject() const {
  const CreatePoolTerrains* pool = poolTerrains.get();
  return pool ? &pool->gameObject() : nullptr;
}

void TerrainController::SlideTrack(float dz) {
  GameObject* pool = PoolObject();
  if (!pool) return;  // no pool, no blocks
  MoveZ(pool, dz);
  const float offset = pool->transform().localPosition().z;
  if (std::fabs(offset) < kRebaseDistance) return;
  for (const ObjectRef& block : listShowTerrain)
    if (block) MoveZ(block.get(), offset);
  SetZ(pool, 0);
}

const std::vector<std::string>* TerrainController::SceneCodes() const {
  const CreatePoolTerrains* pool = poolTerrains.get();
  if (!pool || indexScenesNow < 0 ||
      indexScenesNow >= static_cast<int>(pool->listSceneTerrain.size()))
    return nullptr;
  return &pool->listSceneTerrain[static_cast<size_t>(indexScenesNow)].listTerrain;
}

GameObject* TerrainController::PooledBlock(int position) const {
  const CreatePoolTerrains* pool = poolTerrains.get();
  if (!pool || indexScenesNow < 0 ||
      indexScenesNow >= static_cast<int>(pool->listUseTerrain.size()))
    return nullptr;
  const auto& blocks = pool->listUseTerrain[static_cast<size_t>(indexScenesNow)].listTerrain;
  if (position < 0 || position >= static_cast<int>(blocks.size())) return nullptr;
  return blocks[static_cast<size_t>(position)].get();
}

void TerrainController::ClearLiveBlocks() {
  for (const ObjectRef& block : listShowTerrain)
    if (block) block->SetActive(false);
  listShowTerrain.clear();
  // With no block live the pool goes back to where it began.
  if (GameObject* pool = PoolObject(); pool && pool->transform().localPosition().z != 0)
    SetZ(pool, 0);
}

int TerrainController::ChooseSubstitute(int index) {
  const TerrainInformation* info = Info(PooledBlock(index));
  const std::vector<std::string>* ran = info ? &info->listTerrainRan : nullptr;
  int choice = -1;
  if (listCodeTerrain.empty()) {
    const int r = world().random().Range(0, 100);
    if (ran && r < info->percentRan && !ran->empty())
      choice = world().random().Range(0, static_cast<int>(ran->size()));
  } else {
    // Replay: the first piece fixes this block's substitution and is used up in every case.
    const size_t cut = listCodeTerrain.find(';');
    const std::string piece = listCodeTerrain.substr(0, cut);
    if (ran) {
      auto it = std::find(ran->begin(), ran->end(), piece);
      if (it != ran->end()) choice = static_cast<int>(it - ran->begin());
    }
    listCodeTerrain = cut == std::string::npos ? std::string() : listCodeTerrain.substr(cut + 1);
  }
  if (choice < 0) return index;

  const std::string& wanted = (*ran)[static_cast<size_t>(choice)];
  const int count = static_cast<int>(SceneCodes()->size());
  // The blocks about to be laid after this one are left alone, so that a substitute never
  // takes an instance the sequence needs next.
  auto fits = [&](int k) {
    const GameObject* b = PooledBlock(k);
    const TerrainInformation* i = Info(b);
    return i && i->codeTerrain == wanted && !b->activeSelf();
  };
  for (int k = 0; k < runCodeTerrain && k < count; ++k)
    if (fits(k)) return k;
  for (int k = runCodeTerrain + maxShowTerrainFront; k < count; ++k)
    if (fits(k)) return k;
  return index;
}

bool TerrainController::LayOne(bool handleSafe) {
  int index = runCodeTerrain;
  if (runFront >= 1) index = ChooseSubstitute(index);
  GameObject* block = PooledBlock(index);
  TerrainInformation* info = Info(block);
  if (info) {
    // Under the pool, next to the last block.
    float z = pointCodeTerrain;
    if (!listShowTerrain.empty() && listShowTerrain.back()) {
      const GameObject* last = listShowTerrain.back().get();
      z = LocalZ(last) + runFront * 0.5f * Length(last) + runFront * 0.5f * info->lengthTerrain;
    } else if (const GameObject* pool = PoolObject()) {
      z -= pool->transform().localPosition().z;
    }
    block->transform().SetLocalPosition({0, 0, z});
    block->SetActive(true);
    info->Restart(handleSafe);
    listShowTerrain.emplace_back(block);
  }
  runCodeTerrain += runFront >= 1 ? 1 : -1;
  return info != nullptr;
}

void TerrainController::AddNewTerrain(bool handleSafe) {
  if (!Pool()) return;
  const std::vector<std::string>* codes = SceneCodes();
  if (!codes || codes->empty()) return;
  const int n = static_cast<int>(codes->size());
  // A position whose code had no template holds nothing to lay: the next position takes its
  // place, at most once round the sequence.
  for (int tries = 0; tries < n; ++tries) {
    if (runCodeTerrain >= n) {
      if (Modules::useBonus) return;
      runCodeTerrain = 0;
    } else if (runCodeTerrain < 0) {
      EndBonusRoad(handleSafe);
      return;
    }
    if (GuideRuns() && runCodeTerrain >= maxShowTerrainFront) runCodeTerrain = 0;
    if (LayOne(handleSafe)) return;
  }
}

void TerrainController::EndBonusRoad(bool handleSafe) {
  runCodeTerrain = static_cast<int>(listShowTerrain.size());
  std::reverse(listShowTerrain.begin(), listShowTerrain.end());
  CancelInvoke("UpdateSpeedBack");
  Modules::speedGame = oldSpeedGame;
  Modules::startBonusRoad = true;
  runFront = 1;
  AddNewTerrain(handleSafe);
  Modules::ShowMessageBonusRoad(2);
}

void TerrainController::SetNewScene(int indexScene) {
  if (Modules::panelFakeCity) Modules::panelFakeCity->SetActive(true);
  runFront = 1;
  maxShowTerrainFront = originMaxShowFront;
  maxShowTerrainBack = originMaxShowBack;
  ClearLiveBlocks();
  const int previous = indexScenesNow;
  if (oldIndexScenesNow == -1) {
    indexScenesNow = indexScene;
  } else {
    indexScenesNow = oldIndexScenesNow;
    oldIndexScenesNow = -1;
  }
  if (indexScenesNow < 0) {
    // With no other normal scene to go to, the current one stays rather than drawing forever.
    const bool another = std::any_of(listIndexScenesNormal.begin(), listIndexScenesNormal.end(),
                                     [&](int s) { return s != previous; });
    if (!another) {
      indexScenesNow = listIndexScenesNormal.empty() ? previous : listIndexScenesNormal.front();
    } else {
      do {
        indexScenesNow = listIndexScenesNormal[static_cast<size_t>(
            world().random().Range(0, static_cast<int>(listIndexScenesNormal.size())))];
      } while (indexScenesNow == previous);
    }
  }
  pointCodeTerrain = 0;
  listCodeTerrain.clear();
  for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(true);
}

void TerrainController::SetBonusScene() {
  if (Modules::panelFakeCity) Modules::panelFakeCity->SetActive(false);
  maxShowTerrainFront = originMaxShowFront + 1;
  maxShowTerrainBack = originMaxShowBack + 1;
  oldSpeedGame = Modules::speedGame;
  Modules::speedGame = 0;
  runFront = -1;
  ClearLiveBlocks();
  oldIndexScenesNow = indexScenesNow;
  if (!listIndexScenesBonus.empty())
    indexScenesNow = listIndexScenesBonus[static_cast<size_t>(
        world().random().Range(0, static_cast<int>(listIndexScenesBonus.size())))];
  const std::vector<std::string>* codes = Pool() ? SceneCodes() : nullptr;
  runCodeTerrain = codes ? static_cast<int>(codes->size()) - 1 : -1;
  pointCodeTerrain = 0;
  listCodeTerrain.clear();
  for (int i = 0; i < maxShowTerrainBack; ++i) AddNewTerrain(true);
  Invoke("UpdateSpeedBack", Modules::timeShowChest);
}

void TerrainController::ResetTerrain() {
  CancelInvoke("UpdateSpeedBack");
  CancelInvoke("UpdateSpeedMap");
  oldIndexScenesNow = -1;
  if (Modules::panelFakeCity) Modules::panelFakeCity->SetActive(true);
  maxShowTerrainFront = originMaxShowFront;
  maxShowTerrainBack = originMaxShowBack;
  indexScenesNow = Modules::indexTypeTerrain;
  runCodeTerrain = Modules::indexRunTerrain;
  pointCodeTerrain = Modules::pointRunTerrain;
  listCodeTerrain = Modules::listCodeTerrain;
  runFront = 1;
  ClearLiveBlocks();
  // The block under the hero shows its contents at once; the others fill in over frames.
  for (int i = 0; i < maxShowTerrainFront; ++i) AddNewTerrain(i > 0);
  Invoke("UpdateSpeedMap", timeChangeSpeed);
}

void TerrainController::GetListCodeTerrainNow() {
  for (size_t i = 0; i < listShowTerrain.size(); ++i) {
    const TerrainInformation* info = Info(listShowTerrain[i].get());
    if (!listCodeTerrain.empty() || i > 0) listCodeTerrain += ';';
    if (info) listCodeTerrain += info->codeTerrain;
  }
}

TerrainController* TerrainController::Main() {
  if (Modules::containMainGame)
    if (GameObject* camera = Modules::containMainGame->Find("CamContent/MainCamera"))
      if (auto* track = camera->GetComponent<TerrainController>()) return track;
  return engine::World::Current()->FindObjectOfType<TerrainController>(true);
}

PointRunTerrain TerrainController::GetPointRunTerrain() {
  PointRunTerrain v;
  if (std::find(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), indexScenesNow) ==
      listIndexScenesNormal.end())
    return v;  // a bonus road: the menu starts at the beginning of the first scene
  v.x = static_cast<float>(indexScenesNow);
  v.w = Roof().HeroGroundNear();
  listCodeTerrain.clear();
  Pool();
  const std::vector<std::string>* codes = SceneCodes();
  int p = runCodeTerrain - maxShowTerrainFront;
  if (p < 0) p += GuideRuns() ? maxShowTerrainFront : (codes ? static_cast<int>(codes->size()) : 0);
  v.y = static_cast<float>(p);

  if (listShowTerrain.size() >= 2) {
    const TerrainInformation* first = Info(listShowTerrain[0].get());
    const TerrainInformation* second = Info(listShowTerrain[1].get());
    if (first && !first->supportMenu) {
      // The menu cannot stand here: the nearest earlier block that can takes its place.
      for (int k = p - 1; k >= 0; --k) {
        const TerrainInformation* earlier = Info(PooledBlock(k));
        if (earlier && earlier->supportMenu) return {v.x, static_cast<float>(k), 0, 0};
      }
      return {v.x, -1, 0, 0};
    }
    if (first && second && !second->supportMenu &&
        ZOf(listShowTerrain[1].get()) < 0.5f * second->lengthTerrain + destanShowMore) {
      // The block ahead cannot be passed in the menu: centre the first block under the hero.
      GetListCodeTerrainNow();
      return {v.x, static_cast<float>(p), 0, 0};
    }
  }
  if (!listShowTerrain.empty() && listShowTerrain[0]) {
    v.z = ZOf(listShowTerrain[0].get());
    GetListCodeTerrainNow();
  }
  return v;
}

void TerrainController::RestartSpeedSteps() {
  CancelInvoke("UpdateSpeedMap");
  Invoke("UpdateSpeedMap", timeChangeSpeed);
}

void TerrainController::UpdateSpeedMap() {
  if (Modules::statusGame == StatusGame::play) {
    if (Modules::speedGame > Modules::maxSpeedGame) {
      Modules::speedGame = Modules::maxSpeedGame;
      return;
    }
    Modules::speedGame += stepSpeedMove;
  }
  Invoke("UpdateSpeedMap", timeChangeSpeed);
}

void TerrainController::UpdateSpeedBack() {
  Modules::speedGame += 0.75f;
  if (Modules::speedGame < 10.0f) Invoke("UpdateSpeedBack", 0.25f);
}

void TerrainController::LateUpdate() {
  if (Modules::statusGame == StatusGame::over && !Modules::runGameOverEffect &&
      !listShowTerrain.empty() && listShowTerrain[0]) {
    if (!Modules::getPointFirst) {
      Modules::getPointFirst = true;
      pointFirst = ZOf(listShowTerrain[0].get());
    }
    // A fixed step per frame: the push-back is a short jolt, not a movement in time.
    SlideTrack(speedEffect);
    if (ZOf(listShowTerrain[0].get()) > pointFirst + distanEffect)
      Modules::runGameOverEffect = true;
  }
  RunTrack();
}

void TerrainController::RunTrack() {
  if (Modules::statusGame != StatusGame::play && Modules::statusGame != StatusGame::bonusEffect)
    return;
  if (Modules::panelBGEffectBonus && Modules::panelBGEffectBonus->activeInHierarchy() &&
      !Modules::runAffterDownBonus)
    return;
  if (listShowTerrain.empty()) return;

  const float d =
      numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse * world().time().deltaTime();
  SlideTrack(-d * static_cast<float>(runFront));

  if (runFront >= 1) {
    GameObject* first = listShowTerrain.front().get();
    if (first && ZOf(first) <= -0.5f * FrontLength(first) - destanShowMore) {
      first->SetActive(false);
      listShowTerrain.erase(listShowTerrain.begin());
      AddNewTerrain(true);
    }
  } else {
    GameObject* last = listShowTerrain.back().get();
    if (last && ZOf(last) >= -destanShowMore) {
      if (GameObject* first = listShowTerrain.front().get()) first->SetActive(false);
      listShowTerrain.erase(listShowTerrain.begin());
      AddNewTerrain(true);
    }
  }

  if (GuideRuns() || runFront < 0) return;
  Modules::distancePlayer += d;
  Modules::scorePlayer += d * pointBySpeed * static_cast<float>(Modules::xPointPlayer);
  // Seven digits stay within the string's own buffer: no heap allocation per frame.
  if (Modules::textScorePlay)
    SetLabel(Modules::textScorePlay, ScoreText(Modules::scorePlayer).c_str());
  if (Modules::panelHighScoreNow && Modules::panelHighScoreNow->activeInHierarchy())
    UpdateHighScorePanel();
}

void TerrainController::UpdateHighScorePanel() {
  GameObject* panel = Modules::panelHighScoreNow.get();
  auto showGap = [] {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%lld",
                  static_cast<long long>(engine::Mathf::RoundHalfEven(
                      static_cast<double>(Modules::totalScoreNow - Modules::scorePlayer))));
    SetLabel(Modules::textHighScore, digits);
  };
  if (Modules::scorePlayer < Modules::totalScoreNow) {
    showGap();
    return;
  }
  engine::ui::Image* avatar = ImageOf(panel, "Avatar");
  engine::ui::Text* name = TextOf(panel, "TextHighScore");
  const engine::Sprite current = avatar ? avatar->sprite() : engine::Sprite{};
  if (Modules::fbHighScore.empty()) {
    CreateEffectAvatar(current, AllLanguages::Text(AllLanguages::playHighScore));
    panel->SetActive(false);
    return;
  }
  CreateEffectAvatar(current, name ? name->text() : std::string());
  const size_t count = Modules::fbHighScore.size();
  if (count < 2) {
    panel->SetActive(false);
  } else {
    // The lists are consumed from their end: the entry before the last is the next rival.
    if (avatar) avatar->SetSprite(Modules::iconAvatarNull);
    if (count - 2 < Modules::fbAvatarEnemy.size())
      StartRoutine(LoadImage(Modules::fbAvatarEnemy[count - 2]));
    if (name && count - 2 < Modules::fbNameEnemy.size()) {
      std::string upper = Modules::fbNameEnemy[count - 2];
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      name->SetText(upper);
    }
    Modules::totalScoreNow = Modules::fbHighScore[count - 2];
  }
  if (!Modules::fbAvatarEnemy.empty()) Modules::fbAvatarEnemy.pop_back();
  if (!Modules::fbNameEnemy.empty()) Modules::fbNameEnemy.pop_back();
  Modules::fbHighScore.pop_back();
}

void TerrainController::CreateEffectAvatar(const engine::Sprite& newSprite,
                                           const std::string& newName) {
  const double now = world().time().time();
  if (now - oldTimeEffect < 0.2) return;
  oldTimeEffect = now;
  if (!effectAvatar) return;
  GameObject* copy = world().Instantiate(*effectAvatar, engine::Vector3::Zero(),
                                         engine::Quaternion::Identity(), containEffectAvatar.get());
  if (engine::ui::Image* image = ImageOf(copy, "Avatar")) image->SetSprite(newSprite);
  if (engine::ui::Text* label = TextOf(copy, "TextHighScore")) label->SetText(newName);
  world().Destroy(copy, 1.0f);
}

engine::Routine TerrainController::LoadImage(std::string url) {
  const double now = world().time().time();
  if (now - oldTimeLoad < 0.2) co_return;
  oldTimeLoad = now;
  co_await LoadTargetAvatar(world(), std::move(url));
}
