// The lower storeys' calls into the main page, the hero and the online subsystem.
#include "roof/GameRoof.h"

#include "floor/SceneAnimation.h"
#include "hero/HeroController.h"
#include "hero/ItemInformation.h"
#include "online/GetCountryPlayer.h"
#include "online/PageAchievement.h"
#include "pages/MessageBuyKeys.h"
#include "pages/PageConstructHero.h"
#include "pages/PageShopItems.h"
#include "roof/PageMainGame.h"
#include "roof/RunRecorder.h"
#include "track/ShadowFixed.h"

// The roof is a static object, so the pointer given to SetRoof stays valid until the program ends,
// and a repeated call installs the same object again.
void InstallRoof() {
  static GameRoof roof;
  SetRoof(&roof);
}

// Does nothing while there is no main page, as do the other calls here that only pass on to it.
void GameRoof::ResetMainPage() {
  if (PageMainGame* page = PageMainGame::Main()) page->ResetGame();
}

void GameRoof::StopRecording() {
  if (PageMainGame* page = PageMainGame::Main()) page->ButtonStopRecord();
}

void GameRoof::ShowMissionsChallenge() {
  if (PageMainGame* page = PageMainGame::Main()) page->ShowMissionsChallenge();
}

void GameRoof::UpdateKeyLabels(int keysNeeded) {
  if (PageMainGame* page = PageMainGame::Main()) {
    page->UpdateNeedKeys(keysNeeded);
    page->UpdateKeys();
  }
}

// Null both when there is no main page and when the page has no chaser, so callers must check.
engine::GameObject* GameRoof::Chaser() {
  PageMainGame* page = PageMainGame::Main();
  return page ? page->createEnemyLeft.get() : nullptr;
}

// mesNotEnoughKey is a field of Modules, readable here through the private base. The box is made
// active before its opening trigger fires and its script starts.
void GameRoof::OpenBuyKeysBox() {
  if (!mesNotEnoughKey) return;
  mesNotEnoughKey->SetActive(true);
  FireTrigger(*mesNotEnoughKey, "TriOpen");
  if (auto* buyKeys = mesNotEnoughKey->GetComponent<MessageBuyKeys>()) buyKeys->StartShowMessage();
}

void GameRoof::ChangeAllLanguage() {
  if (PageMainGame* page = PageMainGame::Main()) page->ChangeAllLanguage();
}

// 0 stands for "no hero" as well as for a real value of 0; the caller cannot tell them apart.
float GameRoof::HeroGroundNear() {
  HeroController* hero = HeroController::Main();
  return hero ? hero->GetGroundNear() : 0.0f;
}

bool GameRoof::IsPickup(const engine::GameObject& object) {
  return object.GetComponent<ItemInformation>() != nullptr;
}

// The result tells whether the object was a pickup; anything else is left untouched.
bool GameRoof::RestartPickup(engine::GameObject& object) {
  auto* item = object.GetComponent<ItemInformation>();
  if (item) item->CallStart();
  return item != nullptr;
}

std::string GameRoof::CountryCode(engine::SystemLanguage language) {
  return GetCountryPlayer::ToCountryCode(language);
}

// All three pages are looked for on the "MainCamera" object below root. One that is missing is
// skipped without stopping the others.
void GameRoof::StartPage(engine::GameObject& root) {
  engine::GameObject* camera = root.Find("MainCamera");
  if (!camera) return;
  if (auto* leaderboard = camera->GetComponent<PageAchievement>()) leaderboard->CallStart();
  if (auto* shop = camera->GetComponent<PageShopItems>()) shop->CallStart();
  if (auto* heroes = camera->GetComponent<PageConstructHero>()) heroes->CallStart();
}

void GameRoof::CheckTapNow() {
  if (PageMainGame* page = PageMainGame::Main()) page->CheckTapNow();
}

void GameRoof::RaceGhost(const RunReplay& ghost) {
  PageMainGame* page = PageMainGame::Main();
  if (!page) return;
  // The ghost and autoTapPlay must be set before ResetGame, because the reset lays the track and
  // starts the run from them.
  RunRecorder::Of(*engine::World::Current()).RaceGhost(ghost);
  autoTapPlay = true;
  page->ResetGame();  // the ghost's track, the pages closed, and the run started
}

// The video recorder places its marks with this pair: a frame of 0 or more means the run is being
// played, a negative one that no run is under way.
RoofLinks::RunFrame GameRoof::RecordedRunFrame() {
  engine::World* world = engine::World::Current();
  if (!world) return {};
  const RunRecorder& recorder = RunRecorder::Of(*world);
  return {recorder.runNumber(), recorder.frameNow()};
}

// Also called in the middle of a run, when a recording is stopped early, so the replay may cover
// only the frames played so far. Empty when there is no world.
std::optional<RunReplay> GameRoof::RecordedRun(int64_t run) {
  engine::World* world = engine::World::Current();
  if (!world) return std::nullopt;
  return RunRecorder::Of(*world).SoFar(run);
}

// An object without a HeroController gives an empty card, not an error.
RoofLinks::HeroCard GameRoof::HeroCardOf(const engine::GameObject& hero) {
  auto* controller = hero.GetComponent<HeroController>();
  if (!controller) return {};
  return {controller->idHero, controller->costHero, controller->noteHero,
          controller->iconSale.get()};
}

// Takes the same steps as ShowHeroIdle, so a change to the idle menu pose belongs in both.
void GameRoof::ShowHeroMenu(engine::GameObject& hero) {
  auto* controller = hero.GetComponent<HeroController>();
  if (!controller) return;
  controller->SetupShowMenu(2);
  controller->CallAniMenu(controller->aniIdleMenu, 1.0f, true);
}

void GameRoof::ShowHeroOnSkis(engine::GameObject& hero, engine::GameObject& skis) {
  auto* controller = hero.GetComponent<HeroController>();
  if (!controller) return;
  controller->mySkis = &skis;
  controller->SetupShowMenu(2);
  controller->CallAniMenu(controller->aniRunSkis, 1.0f, true);
  // The skis from an earlier call are removed before the new ones are attached, so showing several
  // pairs in turn does not pile them up on the hero.
  RemoveModelUseItem(&hero, "Skis");
  SetModelUseItem(&hero, controller->codeBody, &skis, "Skis", true);
  Modules::SetLayer(&hero, "PXR-Hero", true);
  // Entries of the list may be empty, so each is tested before it is hidden.
  for (const auto& hidden : controller->listObjectHide)
    if (hidden) hidden->SetActive(false);
}

void GameRoof::ShowHeroIdle(engine::GameObject& hero) {
  auto* controller = hero.GetComponent<HeroController>();
  if (!controller) return;
  controller->SetupShowMenu(2);
  controller->CallAniMenu(controller->aniIdleMenu, 1.0f, true);
}

// An empty string means that the object has no HeroController.
std::string GameRoof::HeroId(const engine::GameObject& hero) {
  auto* controller = hero.GetComponent<HeroController>();
  return controller ? controller->idHero : std::string();
}

void GameRoof::ShowHeroRunning(engine::GameObject& hero) {
  auto* controller = hero.GetComponent<HeroController>();
  if (!controller) return;
  // The running pose is set up with 1, where the menu, idle and skis poses use 2.
  controller->SetupShowMenu(1);
  controller->CallAniMenu(controller->aniRunNormal, 1.0f, true);
}

void GameRoof::RemoveShadow(engine::GameObject& hero) {
  if (auto* shadow = hero.GetComponent<ShadowFixed>()) shadow->RemoveShadow();
}
