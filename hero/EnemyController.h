// The chaser: a police officer running behind the hero. It repeats the hero's path and actions
// timeDelayFollow physics steps later (keeping its sideways and height offset from the start),
// stays at one of two places behind the hero (near: visible; far: out of sight, hidden), moves
// between them when Modules::distanceEnemy changes, and plays its end-of-run clip when the hero
// crashes or is caught. Its visible model is made of the object's direct children.
#pragma once

#include <vector>

#include "HeroController.h"
#include "engine/Engine.h"
#include "floor/GameEnums.h"

class EnemyController : public engine::Script<EnemyController> {
 public:
  engine::Ref<engine::Animation> aniEnemy;
  AniClip aniRun, aniJump, aniFall, aniStan, aniAttack, aniIdleStart;
  float numEditSpeed = 0;  // base clip speed (hero.json)
  StatusHero mesRunAniNow = StatusHero::run;
  StatusHero mesRunAniOld = StatusHero::run;
  engine::Vector3 detalPoint{};  // hero minus chaser at the start of the run
  int timeDelayFollow = 10;      // physics steps behind the hero
  bool playAudio = true;
  // The hero's path, one entry per physics step, oldest first: a ring of timeDelayFollow
  // entries, made once, so following allocates nothing.
  struct StepHero {
    engine::Vector3 position{};
    StatusHero status = StatusHero::run;
  };
  std::vector<StepHero> stepHero;
  size_t stepFirst = 0, stepCount = 0;
  int speedMoveNearFar = 15;
  float pointZNear = 0, pointZFar = 0, pointX = 0;  // the chaser's places, from hero.json
  int oldDistanceEnemy = 1;
  bool mesMoveNearFar = false;
  bool overGame = false;
  engine::Ref<HeroController> myHero;
  engine::Vector3 pointNewEnemy{};
  float speedMove = 1.0f;
  float pointFinalMove = 1.0f;
  int sightCheckMove = 1;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  void ReStart(bool firstStart);
  void SetNearFarPoint(bool newPointX);
  void ShowMesh();
  void HideMesh();
  void CallAniNew(const AniClip& aniClip, StatusHero typeAni, bool loopAni, float speedMore,
                  float speedAdd, float maxSpeed);
  float CallAniMenu(const AniClip& aniClip, float speedAni);
  void MoveNearFarFollow();
  void RunMoveNearFarFollow();
  void PlayAnimation();
  void ReturnRunBasic();

  engine::Animation* ClipPlayer() const;

 private:
  bool Following() const;
};
