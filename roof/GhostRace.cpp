/*
 * Replays a recorded run as a see-through hero next to the live one. Begin turns the recording's
 * per-frame durations into one time per sample and makes the hero copy; LateUpdate then advances a
 * clock, finds the two samples around it and blends them into the distance, score, model position
 * and gap label. samples_ and times_ run in parallel, so an index found in one is valid in the
 * other. Until Begin has filled them, LateUpdate returns at once.
 */
#include "GhostRace.h"

#include <algorithm>
#include <cmath>

#include "RunRecorder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "floor/RoofLinks.h"
#include "hero/HeroController.h"

namespace {
// How much of the ghost shows through.
constexpr float kGhostAlpha = 0.4f;

// The ghost's hero: the template of the recorded run's character, made a running display that
// touches nothing and drawn see-through.
engine::GameObject* MakeGhostModel(engine::World& world, const std::string& heroCode) {
  if (!Modules::listHeroUse || !Modules::containMainGame) return nullptr;
  const engine::GameObject* chosen = nullptr;
  // The first hero whose controller carries the recorded code wins. A code that matches none falls
  // back to the front of the list, so the race still has a visible ghost.
  for (const ObjectRef& hero : *Modules::listHeroUse) {
    auto* controller = hero ? hero->GetComponent<HeroController>() : nullptr;
    if (controller && controller->idHero == heroCode) chosen = hero.get();
    if (chosen) break;
  }
  if (!chosen && !Modules::listHeroUse->empty()) chosen = Modules::listHeroUse->front().get();
  if (!chosen) return nullptr;
  engine::GameObject* copy = world.Instantiate(*chosen, Modules::containMainGame.get());
  copy->SetName("Ghost");
  // Off at once: the display's own removal of the body waits for the end of the frame.
  for (engine::Collider* c : copy->GetComponentsInChildren<engine::Collider>(true))
    c->SetEnabled(false);
  for (engine::Rigidbody* b : copy->GetComponentsInChildren<engine::Rigidbody>(true))
    b->SetEnabled(false);
  Roof().ShowHeroRunning(*copy);
  for (engine::MeshRenderer* r : copy->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    engine::Material& m = r->material();
    engine::Color c = m.color();
    c.a = kGhostAlpha;
    m.SetColor(c);
    m.SetBlendMode(engine::BlendMode::Transparent);
  }
  return copy;
}
}  // namespace

GhostRace* GhostRace::Current() {
  engine::World* w = engine::World::Current();
  return w ? RunRecorder::Of(*w).ghostRace() : nullptr;
}

void GhostRace::Begin(const RunReplay& ghost) {
  samples_ = ghost.ghost;
  endScore_ = ghost.end.score;
  times_.clear();
  double t = 0;
  const size_t start = static_cast<size_t>(ghost.runStartFrame);
  size_t frame = start;
  for (size_t k = 0; k < samples_.size(); ++k) {
    // Sample k was taken at the end of the run's frame k * kGhostEveryFrames, the last one at
    // the run's end; times count from the start of the run's first frame.
    const size_t at =
        k + 1 == samples_.size()
            ? ghost.frameSeconds.size()
            : std::min(start + k * RunReplay::kGhostEveryFrames + 1, ghost.frameSeconds.size());
    // frame carries over from sample to sample, so a frame's seconds are added once. With a start
    // of 10 and a spacing of 5, sample 0 takes in frame 10 and sample 1 frames 11 to 15.
    for (; frame < at; ++frame) t += ghost.frameSeconds[frame];
    times_.push_back(t);
  }
  const std::string* hero = ghost.ProfileValue("codeHeroUse");
  if (engine::GameObject* model = MakeGhostModel(world(), hero ? *hero : "")) ghostModel = model;
  seconds_ = 0;
  // A recording without samples counts as ended from the start and shows its final score.
  ended_ = samples_.empty();
  score_ = ended_ ? endScore_ : 0;
}

void GhostRace::LateUpdate() {
  if (samples_.empty()) return;
  seconds_ += world().time().unscaledDeltaTime();
  // Finds the first sample later than the clock. Before sample 0 is due, both ends of the blend
  // are sample 0, so the ghost waits there.
  const auto after = std::upper_bound(times_.begin(), times_.end(), seconds_);
  float x, y;
  if (after == times_.end()) {
    const RunReplay::GhostSample& g = samples_.back();
    x = g.x / 100.0f;
    y = g.y / 100.0f;
    distance_ = g.distance / 100.0f;
    score_ = endScore_;
    ended_ = true;
  } else {
    const size_t k = static_cast<size_t>(after - times_.begin());
    const RunReplay::GhostSample& b = samples_[k];
    const RunReplay::GhostSample& a = samples_[k > 0 ? k - 1 : 0];
    const double t0 = k > 0 ? times_[k - 1] : 0.0, t1 = times_[k];
    const float s = t1 > t0 ? static_cast<float>((seconds_ - t0) / (t1 - t0)) : 1.0f;
    // Samples hold hundredths of a unit. At 1.2 s between samples at 1.0 and 1.5 s, s is 0.4, and
    // distances 1000 and 1200 give 10.8.
    auto mix = [s](int32_t p, int32_t q) { return (p + (q - p) * s) / 100.0f; };
    x = mix(a.x, b.x);
    y = mix(a.y, b.y);
    distance_ = mix(a.distance, b.distance);
    score_ = (a.score + (b.score - a.score) * s);
  }
  if (ghostModel) ghostModel->transform().SetPosition({x, y, distance_ - Modules::distancePlayer});
  if (gapLabel) {
    const int gap = static_cast<int>(std::lround(Gap()));
    // The text is rebuilt when the rounded gap changes, not every frame. The far-off starting
    // value of shownGap_ lets a first gap of 0 through as "+0 m".
    if (gap != shownGap_) {
      shownGap_ = gap;
      gapLabel->SetText((gap >= 0 ? "+" : "") + std::to_string(gap) + " m");
    }
  }
}

void GhostRace::OnDestroy() {
  if (ghostModel) {
    Roof().RemoveShadow(*ghostModel);
    ghostModel->SetActive(false);
    world().Destroy(ghostModel.get());
  }
  if (gapLabel) gapLabel->gameObject().SetActive(false);
}
