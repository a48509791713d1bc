// The main page's life: start-up, the menu reset with its characters, tap to play, the intro
// and the per-frame step.
#include "PageMainGame.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/ButtonStatus.h"
#include "floor/SceneAnimation.h"
#include "floor/SkisController.h"
#include "hero/CameraController.h"
#include "hero/EnemyController.h"
#include "hero/HeroController.h"
#include "roof/RunRecorder.h"
#include "track/ChangeHeightFog.h"
#include "track/ShadowFixed.h"
#include "track/TerrainController.h"

using engine::GameObject;
using engine::Vector3;

namespace {
void Show(const ObjectRef& o, bool shown) {
  if (o) o->SetActive(shown);
}

void SetLabel(const TextRef& label, const std::string& text) {
  if (label) label->SetText(text);
}

// The in-run intro moves the hero and the chaser at this speed, units per second.
constexpr float kIntroSpeed = 7.5f;
}  // namespace

PageMainGame* PageMainGame::Main() {
  if (!Modules::containMainGame) return nullptr;
  GameObject* content = Modules::containMainGame->Find("CamContent");
  return content ? content->GetComponentInChildren<PageMainGame>(true) : nullptr;
}

HeroController* PageMainGame::Hero() const {
  return HeroController::Main();
}

EnemyController* PageMainGame::Enemy() const {
  return createEnemyLeft ? createEnemyLeft->GetComponent<EnemyController>() : nullptr;
}

void PageMainGame::Awake() {
  originSwipeDistX = minSwipeDistX;
  originSwipeDistY = minSwipeDistY;
  Modules::UpdateValueSensitivity();
  ChangeAllLanguage();
}

void PageMainGame::Start() {
  // The fonts of the languages are registered by the resource object when it starts, after
  // this page was created; the labels take them now.
  ChangeAllLanguage();
  InvokeRepeating("EffectAddSkisKeys", 2.0f, 2.0f);
  ResetGame();
}

void PageMainGame::ResetGame() {
  RunRecorder::Of(world()).MenuReset();
  Show(Modules::parSpeedFly, false);
  Modules::SetStatusButShareVideo(butShareVideo.get());
  ButtonStopRecord();

  Show(rateBox, false);
  Show(containUIMenu, true);
  Show(containUIPlay, false);
  SetLabel(Modules::textCoinPlay, "0");

  Modules::PlayAudioClipLoop(Modules::audioBackgrond, &gameObject());

  if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
    animator->SetTrigger("TriReset");
    animator->SetEnabled(true);
  }

  Show(Modules::containMainGame, true);
  for (const ObjectRef* page :
       {&Modules::containHeroConstruct, &Modules::containAchievement, &Modules::containShopItem,
        &Modules::containHighScore, &Modules::containOpenBox})
    Show(*page, false);

  SetLabel(textTotalSkis, std::to_string(Modules::totalSkis));
  SetLabel(textTotalKeys, std::to_string(Modules::totalKey));

  Modules::ResetGame();

  if (auto* track = gameObject().GetComponent<TerrainController>()) track->ResetTerrain();
  if (auto* camera = gameObject().GetComponent<CameraController>()) camera->CallStart();
  if (auto* fog = gameObject().GetComponent<ChangeHeightFog>()) {
    fog->ResetValue();
    fog->SetEnabled(false);
  }

  CreateCharacters();
  CheckTapNow();
}

void PageMainGame::CheckTapNow() {
  if (Modules::autoTapPlay) {
    Modules::autoTapPlay = false;
    startFromResults = true;
    ClickPlayGame(false);
    startFromResults = false;
    return;
  }
  if (Modules::totalUseGame >= 3 && Modules::clickRate == 0) Invoke("ShowRateBox", 1.0f);
}

namespace {
// A saved choice counts only while it is owned: an edited or damaged profile cannot run with a
// locked character or board. The first owned code stands in for it.
std::string OwnedChoice(const std::string& code, const std::vector<std::string>& owned) {
  if (owned.empty() || std::find(owned.begin(), owned.end(), code) != owned.end()) return code;
  return owned.front();
}

// The template of the selected, owned hoverboard, or none.
GameObject* SelectedBoard() {
  if (!Modules::listSkisUse) return nullptr;
  const std::string code = OwnedChoice(Modules::codeSkisUse, Modules::listSkisUnlock);
  for (const ObjectRef& board : *Modules::listSkisUse) {
    auto* skis = board ? board->GetComponent<SkisController>() : nullptr;
    if (skis && skis->idSkis == code) return board.get();
  }
  return nullptr;
}
}  // namespace

void PageMainGame::CreateCharacters() {
  engine::World& w = world();
  const float ground = Modules::pointHeroTerrain;
  if (parentCam) parentCam->transform().SetPosition({0, ground, 0});

  if (Modules::mainCharacter) {
    // The shadow hangs under the page, not under the hero: it goes first.
    if (auto* shadow = Modules::mainCharacter->GetComponent<ShadowFixed>()) {
      shadow->RemoveShadow();
      // Switched off first: until the end of the frame it would lay a new shadow.
      Modules::mainCharacter->SetActive(false);
    }
    w.Destroy(Modules::mainCharacter.get());
    Modules::mainCharacter = nullptr;
  }
  if (Modules::listHeroUse) {
    const std::string heroCode = OwnedChoice(Modules::codeHeroUse, Modules::listHeroUnlock);
    for (const ObjectRef& hero : *Modules::listHeroUse) {
      auto* controller = hero ? hero->GetComponent<HeroController>() : nullptr;
      if (!controller || controller->idHero != heroCode) continue;
      GameObject* copy = w.Instantiate(*hero, Modules::containMainGame.get());
      copy->transform().SetPosition({0, ground + 0.3f, 0});
      Modules::mainCharacter = copy;
      auto* made = copy->GetComponent<HeroController>();
      if (GameObject* board = SelectedBoard()) made->mySkis = board;
      made->CallAniMenu(made->aniActionMenu, 1.0f, true);
      break;
    }
  }

  CancelInvoke("HideCarPolice");
  if (policeCar) {
    if (carPolice) w.Destroy(carPolice.get());
    GameObject* block = nullptr;
    if (auto* track = gameObject().GetComponent<TerrainController>();
        track && !track->listShowTerrain.empty())
      block = track->listShowTerrain.front().get();
    // Under the block it stands on, the parked car leaves with the track once the run starts.
    GameObject* car = w.Instantiate(*policeCar, block ? block : Modules::containMainGame.get());
    car->transform().SetPosition({pointPoliceCar.x, pointPoliceCar.y + ground, pointPoliceCar.z});
    carPolice = car;
  }

  if (createEnemyLeft) w.Destroy(createEnemyLeft.get());
  createEnemyLeft = nullptr;
  if (enemyLeft) {
    GameObject* enemy = w.Instantiate(
        *enemyLeft,
        Vector3{pointStartEnemyLeft.x, pointStartEnemyLeft.y + ground, pointStartEnemyLeft.z},
        engine::Quaternion::Identity());
    enemy->SetParent(Modules::containMainGame.get(), true);
    createEnemyLeft = enemy;
    if (auto* chaser = enemy->GetComponent<EnemyController>())
      chaser->CallAniMenu(chaser->aniIdleStart, 1.0f);
  }
}

void PageMainGame::ClickPlayGame(bool playAudio) {
  // First: the run's random stream starts here, for its recording as for its playback.
  RunRecorder::Of(world()).RunStarting(startFromResults);
  // The hero, the chaser and the parked car start the run as they were made, not as long a
  // wait in the menu left them (settled by the physics or not, asleep or awake): a run is then
  // given by its seed and its input alone. So do the speed's steps: from the tap on.
  CreateCharacters();
  if (auto* track = gameObject().GetComponent<TerrainController>()) track->RestartSpeedSteps();
  if (playAudio) Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
  Modules::PlayAudioClipFree(Modules::audioPoStart, false);
  FireTrigger(gameObject(), "TriPlay");
  Show(rateBox, false);
  Show(containUIMenu, false);
}

void PageMainGame::StartMainGame() {
  Modules::statusGame = StatusGame::start;
  SetupCharacterStart();
}

void PageMainGame::SetupCharacterStart() {
  Modules::PlayAudioClipFree(Modules::audioSurprise, false);
  if (HeroController* hero = Hero()) {
    Modules::RemoveModelUseItem(&hero->gameObject(), "Skis");
    pointHeroTarget = hero->transform().position();
    if (hero->pointShowHero) {
      const Vector3 show = hero->pointShowHero->transform().position();
      hero->transform().SetPosition({show.x, Modules::pointHeroTerrain, show.z});
    }
    for (const auto& hidden : hero->listObjectHide)
      if (hidden) hidden->SetActive(false);
    timeAniStart = hero->CallAniMenu(hero->aniOhNoMenu, 1.0f, false);
  }
  runTimeAniStart = 0;
  mesAniStart = true;
  if (EnemyController* chaser = Enemy()) {
    chaser->CallAniMenu(chaser->aniRun, 1.0f);
    const Vector3 at = chaser->transform().position();
    pointEnemyLeftTarget = {chaser->pointX, at.y, chaser->pointZNear};
  }
  Invoke("HideCarPolice", 5.0f);
}

void PageMainGame::SetupCharacterPlay() {
  if (HeroController* hero = Hero()) {
    hero->SetupShowMenu(0);
    hero->ReStart();
  }
  if (EnemyController* chaser = Enemy()) chaser->ReStart(false);
}

void PageMainGame::HideCarPolice() {
  Show(carPolice, false);
}

void PageMainGame::Update() {
  engine::World& w = world();
  if (w.time().timeScale() == 0) {  // a box has paused the game
    firstSwipe = false;
    oldSwipe.clear();
    return;
  }
  if (w.input().GetKeyDown(engine::Key::Back)) {
    if (!CheckNoMessageShow()) return;
    if (Modules::statusGame == StatusGame::play)
      ButtonPauseGameClick();
    else if (Modules::statusGame == StatusGame::menu)
      ButtonSettingClick();
  }
  if (mesAniStart) RunIntro();
  ForwardKeys();
}

void PageMainGame::RunIntro() {
  if (runTimeAniStart >= timeAniStart) {
    FinishIntro();
    return;
  }
  const float dt = world().time().deltaTime();
  const float step = kIntroSpeed * dt;
  if (HeroController* hero = Hero()) {
    engine::Transform& t = hero->transform();
    t.SetPosition(Vector3::MoveTowards(t.position(), pointHeroTarget, step));
  }
  if (EnemyController* chaser = Enemy()) {
    engine::Transform& t = chaser->transform();
    t.SetPosition(Vector3::MoveTowards(t.position(), pointEnemyLeftTarget, step));
  }
  runTimeAniStart += dt;
}

void PageMainGame::FinishIntro() {
  mesAniStart = false;
  if (HeroController* hero = Hero()) hero->transform().SetPosition(pointHeroTarget);
  Modules::statusGame = StatusGame::play;
  Show(containUIPlay, true);
  if (buttonPause)
    if (auto* status = buttonPause->GetComponent<ButtonStatus>()) {
      if (Modules::startViewOnline)
        status->Disable();
      else
        status->Enable();
    }
  CreateButtonItemBuys();
  SetupCharacterPlay();
  Invoke("CheckAvatarEnemy", 1.0f);
  Show(Modules::panelMissions, false);
  Show(Modules::panelChallenge, false);
  if (Modules::gameGuide != "YES") {
    ShowMissionsChallenge();
    return;
  }
  if (Modules::startViewOnline) {
    Modules::gameGuide = "NO";  // an online race has no tutorial; the next solo run has it
    return;
  }
  Modules::SetAllowHoverbike(false);
  Show(Modules::panelGameGuide, true);
  if (Modules::panelGameGuide)
    if (GameObject* guide = Modules::panelGameGuide->Find("TextGuide"))
      if (auto* label = guide->GetComponent<engine::ui::Text>())
        label->SetText(AllLanguages::Text(AllLanguages::playSwipeLeft));
  Modules::distanceEnemy = 2;
}
