/*
 * Starts the countdown by copying the number template under this box. The copy is given its parent
 * and first number here, so effectTimeShow must be set before StartCount; without it only the
 * caption changes.
 */
#include "MessageTimeCount.h"

#include "engine/ui/Text.h"
#include "floor/AllLanguages.h"
#include "floor/UpdateCountTime.h"

void MessageTimeCount::StartCount() {
  AllLanguages::SetText(textStartIn.get(), AllLanguages::playStartIn);
  if (!effectTimeShow) return;
  engine::GameObject* copy = world().Instantiate(*effectTimeShow, &gameObject());
  copy->transform().SetLocalPosition(pointShow);
  copy->transform().SetLocalRotation(engine::Quaternion::Identity());
  if (auto* count = copy->GetComponent<UpdateCountTime>()) {
    count->parentMe = &gameObject();
    count->timeBegin = numberBegin;
  }
}
