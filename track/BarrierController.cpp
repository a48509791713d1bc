#include "BarrierController.h"

#include <cmath>

#include "RidingZ.h"
#include "StartTrackObject.h"
#include "floor/GameTuning.h"
#include "floor/RunRules.h"

bool BarrierController::AllowedNow() const {
  const float nearEnd = transform().position().z - lengthBarrier * 0.5f;
  if (!TrackContentAllowed(nearEnd > Modules::rangeTakeOff)) return false;
  // Only long barriers stay while the hero flies over the track.
  if (FliesHigh() && lengthBarrier <= 3.0f) return false;
  return true;
}

void BarrierController::CallStart() {
  if (!AllowedNow()) {
    gameObject().SetActive(false);
    return;
  }
  if (world().random().Range(0, 100) < percentShow) {
    if (listLights) listLights->SetActive(false);
    statusPlay = false;
    startNow = true;
    return;
  }
  if (objectOther) StartTrackObject(*objectOther);
  gameObject().SetActive(false);
}

void BarrierController::FixedUpdate() {
  if (!startNow || Modules::statusGame != StatusGame::play) return;
  engine::Transform& t = transform();
  // Most steps find a standing barrier far from every line below; its place is made only when
  // one may be crossed, or to move it, or for the horn. Subtracting keeps the order of z, so the
  // span's ends bound the near end as well.
  const RidingZ::Span z = riding_.Near(t);
  {
    const float half = lengthBarrier * 0.5f;
    const float low = z.low - half, high = z.high - half;
    const float hide = -lengthBarrier - Modules::rangeHireBack - farMoreHide;
    const bool mayMove = speedMove != 0 && low <= Modules::rangeRunObj;
    const bool mayPlay = !statusPlay && z.low <= distancePlay;
    if (!mayMove && !mayPlay && (high <= hide || low > hide)) {
      if (high <= hide) gameObject().SetActive(false);
      return;
    }
  }
  engine::Vector3 p = z.exact() ? riding_.measured() : riding_.Measure(t);
  const float nearEnd = p.z - lengthBarrier * 0.5f;
  if (nearEnd <= Modules::rangeRunObj && speedMove != 0) {
    p.z += speedMove * Modules::speedGame;
    t.SetPosition(p);
  }
  if (nearEnd <= -lengthBarrier - Modules::rangeHireBack - farMoreHide) {
    gameObject().SetActive(false);
    return;
  }
  if (statusPlay || p.z > distancePlay) return;
  // Decided once per pass, for the lane the hero is in at this moment.
  statusPlay = true;
  engine::GameObject* hero = Modules::mainCharacter.get();
  if (!hero) return;
  const engine::Vector3 h = hero->transform().position();
  if (std::fabs(h.y - p.y) >= 7.0f || std::fabs(h.x - p.x) >= GameTuning::LaneWidth()) return;
  if (world().random().Range(0, 100) >= percentPlay) return;
  if (audioHorn) Modules::PlayAudioClipFree(audioHorn, false);
  if (listLights) listLights->SetActive(true);
}
