// The run lifecycle (reset, revive, game over) and the shared scene utilities.
#include "PageMainGame.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "floor/Counts.h"
#include "floor/RunRules.h"
#include "hero/EnemyController.h"
#include "hero/HeroController.h"
#include "hero/HighItemsController.h"
#include "hero/ItemInformation.h"
#include "online/LoadListEnemy.h"
#include "online/PageAchievement.h"
#include "floor/ButtonStatus.h"
#include "pages/PageHighScore.h"
#include "pages/PageOpenMysteryBox.h"
#include "platform/AndroidTool.h"
#include "platform/Recorder.h"
#include "roof/GameRoof.h"
#include "roof/RunRecorder.h"
#include "track/BarrierController.h"
#include "track/TerrainController.h"

using engine::GameObject;

namespace {
// A page controller sits on the page root's child "MainCamera".
template <class Page>
Page* PageController(const ObjectRef& root) {
  if (!root) return nullptr;
  GameObject* camera = root->Find("MainCamera");
  return camera ? camera->GetComponent<Page>() : nullptr;
}

// Shows a page in place of the main game. The root is switched on before the controller's
// CallStart, so the page starts while active. A root without a controller is still shown, just not
// started.
template <class Page>
void OpenPage(const ObjectRef& root) {
  if (root) root->SetActive(true);
  HideObject(Modules::containMainGame);
  if (Page* page = PageController<Page>(root)) page->CallStart();
}

// A particle effect object plays when it is switched on.
void PlayEffect(const ObjectRef& effect) {
  if (!effect) return;
  // Switching off first makes an effect that is still on from an earlier use play again.
  effect->SetActive(false);
  effect->SetActive(true);
}

void DestroyChildren(const ObjectRef& parent) {
  if (!parent) return;
  // Counts on Destroy not shrinking the child list during the loop, since the index moves on after
  // each child.
  for (size_t i = 0; i < parent->childCount(); ++i)
    engine::World::Current()->Destroy(parent->GetChild(i));
}
}  // namespace

// Returns the state to the menu before a new run. Counters of the run go back to their starting
// values, while the saved totals such as coins and keys are left alone.
void GameRoof::ResetGame() {
  statusGame = StatusGame::menu;
  startBonusRoad = false;
  speedGame = GameTuning::Get().speedGame;
  speedAddMoreUse = 1.0f;
  coinPlayer = 0;
  keyPlayer = 0;
  pickupPlayer = 0;
  skisCrashPlayer = 0;
  distancePlayer = 0;
  scorePlayer = 0;
  xPointPlayer = 1;
  numberXpoint = 1;
  SetPowerUpFlags(false);
  // Set directly and not through SetAllowHoverbike: the buy buttons are destroyed further down, so
  // there is no lock to redraw.
  allowUseHoverbike = true;
  distanceEnemy = 1;
  timeSaveMe = 0;
  totalMysteryBox = 0;
  pitchCoin = 0.95f;
  oldTime = 0;
  showScorePlay = false;
  runGameOverEffect = false;
  getPointFirst = false;

  ResetMissions();
  ResetChallenge();
  HideObject(panelCrackGlass);
  if (listResources)
    if (auto* rivals = listResources->GetComponent<LoadListEnemy>()) rivals->CallStart();
  for (const ObjectRef* p : {&panelHighScoreNow, &panelViewEnemy, &panelBonus, &panelBGEffectBonus,
                             &panelTextEffectBonus, &panelTextEffectWinLose, &parentResultOnline})
    HideObject(*p);

  // Puts the guide back to its first step: all its parts on, the swipe text, the arrow unturned
  // and the item icon hidden.
  if (gameGuide == "YES" && panelGameGuide) {
    stepGuide = 0;
    for (size_t i = 0; i < panelGameGuide->childCount(); ++i)
      panelGameGuide->GetChild(i)->SetActive(true);
    if (GameObject* text = panelGameGuide->Find("TextGuide"))
      if (auto* label = text->GetComponent<engine::ui::Text>()) label->SetText("Swipe left");
    if (GameObject* arrow = panelGameGuide->Find("ArrowGuide"))
      arrow->transform().SetLocalRotation(engine::Quaternion::Identity());
    if (GameObject* icon = panelGameGuide->Find("IconItemBuy"))
      if (auto* image = icon->GetComponent<engine::ui::Image>()) image->SetEnabled(false);
  }

  DestroyChildren(containButtonBuy);
  DestroyChildren(containMesItems);
  // Comes after xPointPlayer was set to 1, so the label reads "x1".
  if (textXPointPlay) textXPointPlay->SetText("x" + std::to_string(xPointPlayer));
  if (poolOthers)
    if (auto* high = poolOthers->GetComponent<HighItemsController>()) high->ResetAllItems();
  startViewOnline = false;
}

// Revives the hero for keys. With too few keys it returns false and changes nothing; having
// exactly the price is enough, so 2 keys at a price of 2 leave 0.
bool GameRoof::HandleReborn() {
  const int cost = RebornPrice();
  if (totalKey < cost) return false;
  totalKey -= cost;
  SaveKey();

  HeroController* hero = HeroController::Main();
  if (hero) hero->ResetItemUse();
  RebornGame();
  if (hero) hero->ReStart();

  PlayEffect(parReborn);
  PlayAudioClipFree(audioParReborn, false);

  // The position is read after ReStart, so the space is cleared around where the hero now stands.
  // The radius grows with the speed: a range of 10 at speed 1.5 clears 15 units, as a faster hero
  // reaches obstacles sooner.
  if (hero) ClearAroundHero(hero->transform().position(), rangeReborn * speedGame);

  if (PageMainGame* page = PageMainGame::Main(); page && page->createEnemyLeft)
    if (auto* enemy = page->createEnemyLeft->GetComponent<EnemyController>()) enemy->ReStart(false);

  if (hero) hero->statusHero = StatusHero::run;
  return true;
}

// Clears obstacles and pickups in a sphere by resetting them and switching them off, not
// destroying them.
void GameRoof::ClearAroundHero(engine::Vector3 centre, float radius) {
  // One query in the physics' stable order; triggers count, since pickups are triggers.
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(*engine::World::Current());
  // Handles are kept instead of pointers because resetting one object may affect others in the
  // list; one that is gone by its turn resolves to null and is skipped.
  std::vector<engine::Handle> found;
  for (engine::Collider* c : physics.OverlapSphere(centre, radius))
    found.push_back(c->gameObject().handle());
  for (engine::Handle h : found) {
    auto* o = static_cast<GameObject*>(engine::Object::Resolve(h));
    if (!o) continue;
    if (auto* barrier = o->GetComponent<BarrierInformation>();
        barrier && barrier->parentBarrier && !barrier->neverDestroy) {
      // Hitting one piece removes the whole group it belongs to, unless the piece is marked
      // neverDestroy. The group is reset before it is switched off.
      if (auto* group = barrier->parentBarrier->GetComponent<BarrierController>())
        group->ResetBarrier();
      barrier->parentBarrier->SetActive(false);
    }
    if (auto* item = o->GetComponent<ItemInformation>()) {
      // Gates and tunnel markers stay: the track needs them to find its way.
      if (item->typeItem == TypeItems::nextGate || item->typeItem == TypeItems::startTunner ||
          item->typeItem == TypeItems::endTunner)
        continue;
      item->ResetItem();
      o->SetActive(false);
    }
  }
}

// Banks the run and opens one page, in order of priority: new best score, mystery boxes,
// achievements. The recorder is told first, before the totals change. A score of 500 against a
// best of 500 with one box collected opens the box page; 501 opens the high score page.
void GameRoof::HandleGameOver() {
  RunRecorder::Of(*engine::World::Current()).RunEnded();
  UpdateIndexRunTerrain();
  showScorePlay = true;
  AddTo(totalCoin, coinPlayer);
  SaveCoin();
  if (scorePlayer > totalScore) {  // an equal score is not a new best
    totalScore = scorePlayer;
    SaveScore();
    OpenPage<PageHighScore>(containHighScore);
    return;
  }
  if (totalMysteryBox >= 1) {
    AndroidTool::single().Ad2Func();
    // Set before the box page opens, as it names the page to go to from there.
    nextPageOpenBox = "ShowAchievement";
    OpenPage<PageOpenMysteryBox>(containOpenBox);
    return;
  }
  OpenPage<PageAchievement>(containAchievement);
}

// Saves where on the track the run stopped. The four numbers come packed in one value: x is the
// terrain type, y its index, z the point on the terrain and w the hero's point.
void GameRoof::UpdateIndexRunTerrain() {
  TerrainController* track = TerrainController::Main();
  if (!track) return;
  const PointRunTerrain v = track->GetPointRunTerrain();
  // A negative index means no place to save, so the earlier saved one stays whole.
  if (engine::Mathf::RoundToInt(v.y) < 0) return;
  indexTypeTerrain = engine::Mathf::RoundToInt(v.x);
  indexRunTerrain = engine::Mathf::RoundToInt(v.y);
  pointRunTerrain = v.z;
  pointHeroTerrain = v.w;
  listCodeTerrain = track->listCodeTerrain;
  SaveIndexTypeTerrain();
  SaveIndexRunTerrain();
  SavePointRunTerrain();
  SavePointHeroTerrain();
  SaveCodeRunTerrain();
}

void GameRoof::SetStatusButShareVideo(GameObject* objButton) {
  if (!objButton) return;
  auto* button = objButton->GetComponent<ButtonStatus>();
  if (!button) return;
  // The button needs both a recorder and a finished video; the null check has to come first.
  if (Recorder::Instance && Recorder::Instance->isAvailableVideo)
    button->Enable();
  else
    button->Disable();
}
