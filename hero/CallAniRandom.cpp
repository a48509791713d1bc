/*
 * Keeps a chain of randomly delayed calls going: PlayAnimation fires the trigger when shown, then
 * schedules its successor.
 */
#include "CallAniRandom.h"

#include "engine/anim/Animator.h"
#include "floor/Modules.h"

void CallAniRandom::Start() {
  ScheduleNext();
}

void CallAniRandom::ScheduleNext() {
  Invoke("PlayAnimation", world().random().Range(timeRandom.x, timeRandom.y));
}

void CallAniRandom::PlayAnimation() {
  const engine::GameObject* parent = gameObject().parent();
  const bool shown = gameObject().activeInHierarchy() && (!parent || parent->activeInHierarchy()) &&
                     Modules::containMainGame && Modules::containMainGame->activeInHierarchy();
  if (shown)
    if (engine::Animator* animator = myAnimator.get()) animator->SetTrigger(nameTrigger);
  // Scheduled even while hidden, or the chain would end and never resume on the page's return.
  ScheduleNext();
}
