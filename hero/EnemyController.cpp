/*
 * Makes the chaser replay the hero's recorded path behind him. FixedUpdate stores the hero's
 * position and action in a ring and turns the oldest entry into a target; Update eases x and y
 * towards it, moves z separately between the near and far places, and starts a clip when the
 * action changes. ReStart comes before a run, as it finds the hero, measures the offset and
 * empties the ring.
 */
#include "EnemyController.h"

#include <algorithm>

#include "AniClipPlay.h"
#include "engine/anim/Animation.h"
#include "floor/Modules.h"

using engine::Vector3;

engine::Animation* EnemyController::ClipPlayer() const {
  if (engine::Animation* a = aniEnemy.get()) return a;
  return gameObject().GetComponent<engine::Animation>();
}

bool EnemyController::Following() const {
  if (world().time().timeScale() == 0) return false;
  const StatusGame s = Modules::statusGame;
  return s != StatusGame::menu && s != StatusGame::start && s != StatusGame::pause;
}

void EnemyController::Start() {
  if (PlayAniClip(ClipPlayer(), aniIdleStart, numEditSpeed, true, true))
    mesRunAniNow = StatusHero::idle;
}

void EnemyController::ReStart(bool firstStart) {
  overGame = false;
  stepFirst = stepCount = 0;
  SetNearFarPoint(true);
  engine::GameObject* hero = Modules::mainCharacter.get();
  myHero = hero ? hero->GetComponent<HeroController>() : nullptr;
  // Measured after SetNearFarPoint has put the chaser at pointX and at the hero's height, so the
  // offset belongs to its starting place.
  if (hero) detalPoint = hero->transform().position() - transform().position();
  if (firstStart) return;
  mesRunAniNow = StatusHero::run;
  PlayAniClip(ClipPlayer(), aniRun,
              AniClipSpeed(numEditSpeed, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni), true,
              true);
}

// With false the chaser keeps its present x and only height and distance are set anew.
void EnemyController::SetNearFarPoint(bool newPointX) {
  const float heroY = Modules::mainCharacter ? Modules::mainCharacter->transform().position().y
                                             : transform().position().y;
  const float x = newPointX ? pointX : transform().position().x;
  const float z = Modules::distanceEnemy > 1 ? pointZFar : pointZNear;
  transform().SetPosition({x, heroY, z});
  pointNewEnemy = {x, heroY, z};
  if (Modules::distanceEnemy < 2)
    ShowMesh();
  else
    HideMesh();
}

void EnemyController::ShowMesh() {
  // The bonus road runs without a chaser.
  if (Modules::useBonus) return;
  for (size_t i = 0; i < gameObject().childCount(); ++i) gameObject().GetChild(i)->SetActive(true);
}

void EnemyController::HideMesh() {
  for (size_t i = 0; i < gameObject().childCount(); ++i) gameObject().GetChild(i)->SetActive(false);
}

// The action is recorded only if the clip started; a missing clip leaves mesRunAniNow as it was.
void EnemyController::CallAniNew(const AniClip& aniClip, StatusHero typeAni, bool loopAni,
                                 float speedMore, float speedAdd, float maxSpeed) {
  const float speed = AniClipSpeed(numEditSpeed, speedMore, speedAdd, maxSpeed);
  if (PlayAniClip(ClipPlayer(), aniClip, speed, loopAni, true)) mesRunAniNow = typeAni;
}

float EnemyController::CallAniMenu(const AniClip& aniClip, float speedAni) {
  // The menu idle and the intro run keep the wrap mode their clips come with.
  engine::Animation* player = ClipPlayer();
  const engine::AnimationState* state =
      player && !aniClip.empty() ? player->state(aniClip) : nullptr;
  // Read before PlayAniClip, which overwrites the wrap mode; anything but Loop becomes Once.
  const bool loop = state && state->wrapMode == engine::WrapMode::Loop;
  if (speedAni <= 0 || !PlayAniClip(player, aniClip, speedAni, loop, false)) return 0;
  return AniClipDuration(ClipPlayer(), aniClip, speedAni);
}

void EnemyController::FixedUpdate() {
  if (!Following()) return;
  HeroController* hero = myHero.get();
  if (!hero) return;
  // At least 1, so the remainders below never divide by zero.
  const size_t ring = static_cast<size_t>(std::max(timeDelayFollow, 1));
  if (stepHero.size() != ring) {
    stepHero.assign(ring, {});
    stepFirst = stepCount = 0;
  }
  // With a delay of 10, the tenth step fills slot 9 and then reads slot 0. From there one entry
  // goes in and one comes out per step, so nothing unread is overwritten.
  stepHero[(stepFirst + stepCount) % ring] = {hero->transform().position(), hero->statusHero};
  ++stepCount;
  if (static_cast<int>(stepCount) < timeDelayFollow) return;
  const StepHero oldest = stepHero[stepFirst];
  stepFirst = (stepFirst + 1) % ring;
  --stepCount;
  const Vector3 p = oldest.position;
  // Once the run is over the chaser steps into the hero's own lane.
  const float x =
      Modules::statusGame == StatusGame::over ? hero->oldPointBefore.x : p.x - detalPoint.x;
  // z stays as it is, because RunMoveNearFarFollow alone moves the chaser nearer or farther during
  // the run.
  pointNewEnemy = {x, p.y - detalPoint.y, transform().position().z};
  mesRunAniNow = oldest.status;
}

void EnemyController::Update() {
  if (!Following()) return;
  const StatusGame status = Modules::statusGame;
  // overGame keeps the end clip from being started again on every frame.
  if ((status == StatusGame::over || status == StatusGame::stop) && !overGame) {
    const StatusHero heroState = myHero ? myHero->statusHero : StatusHero::run;
    if (heroState == StatusHero::fallC) {
      CallAniNew(aniAttack, StatusHero::fallC, false, 1.0f, 0, -1);
      overGame = true;
    } else if (heroState == StatusHero::fallB || heroState == StatusHero::fallA) {
      CallAniNew(aniStan, heroState, false, 1.0f, 0, -1);
      overGame = true;
    }
  }
  // A distance of 0 is passed over without being remembered, so 1, 0, 1 starts no move.
  if (Modules::distanceEnemy != oldDistanceEnemy && Modules::distanceEnemy != 0) {
    oldDistanceEnemy = Modules::distanceEnemy;
    MoveNearFarFollow();
  }
  RunMoveNearFarFollow();
  const Vector3 p = transform().position();
  // A frame of 0.02 s covers 40% of the gap; 0.1 s would give 2 and is cut to 1, landing on the
  // target.
  const float t = std::min(20.0f * world().time().deltaTime(), 1.0f);
  transform().SetPosition(Vector3::Lerp(p, {pointNewEnemy.x, pointNewEnemy.y, p.z}, t));
  if (mesRunAniNow != mesRunAniOld && status == StatusGame::play) {
    PlayAnimation();
    mesRunAniOld = mesRunAniNow;
  }
  ReturnRunBasic();
}

void EnemyController::MoveNearFarFollow() {
  speedMove = Modules::speedGame * static_cast<float>(speedMoveNearFar);
  if (oldDistanceEnemy == 2) {
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoFar, false);
    pointFinalMove = pointZFar;
    sightCheckMove = -1;
  } else {
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioPoNear, false);
    pointFinalMove = pointZNear;
    sightCheckMove = 1;
    ShowMesh();
  }
  mesMoveNearFar = true;
}

void EnemyController::RunMoveNearFarFollow() {
  if (!mesMoveNearFar) return;
  const Vector3 p = transform().position();
  const Vector3 next =
      Vector3::MoveTowards(p, {p.x, p.y, pointFinalMove}, speedMove * world().time().deltaTime());
  transform().SetPosition(next);
  // The sign makes one test serve both directions: going from -8 to -3 with sign 1, z = -5 leaves
  // 2 and the move goes on; at -3 it leaves 0 and ends.
  if ((pointFinalMove - next.z) * static_cast<float>(sightCheckMove) > 0) return;
  mesMoveNearFar = false;
  // Hidden on arrival, so the retreat is still seen; an approach shows the mesh at its start
  // instead.
  if (oldDistanceEnemy == 2) HideMesh();
}

void EnemyController::PlayAnimation() {
  switch (mesRunAniNow) {
    case StatusHero::run:
      CallAniNew(aniRun, StatusHero::run, true, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
      break;
    case StatusHero::jump:
      CallAniNew(aniJump, StatusHero::jump, false, 1.0f, 0, -1);
      break;
    case StatusHero::fall:
      CallAniNew(aniFall, StatusHero::fall, false, 1.0f, 0, -1);
      break;
    // Other actions, such as left or down, start no clip, so the one in progress carries on.
    default:
      break;
  }
}

void EnemyController::ReturnRunBasic() {
  // After the run, the recorded action must not replace the end clip once that has finished.
  if (Modules::statusGame == StatusGame::over) return;
  engine::Animation* player = ClipPlayer();
  // A fall clip is not restarted when it ends; a run or jump clip is, while its action lasts.
  if (player && !player->isPlaying() && mesRunAniNow != StatusHero::fall) PlayAnimation();
}
