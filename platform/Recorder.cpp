/*
 * Forwards recording requests to the static VideoRecorder when isEnable is set and, for stop,
 * pause and resume, when its state fits. Start subscribes two callbacks that update the flags, and
 * Update drives the service each frame.
 */
#include "Recorder.h"

#include "VideoRecorder.h"
#include "floor/AllLanguages.h"
#include "floor/Modules.h"

Recorder* Recorder::Instance = nullptr;

void Recorder::Awake() {
  Instance = this;
}

void Recorder::OnDestroy() {
  // If a newer Recorder has taken over in Awake, the old one must leave the shared service alone,
  // or it would drop the newer one's subscription.
  if (Instance != this) return;
  Instance = nullptr;
  VideoRecorder::SubscribeReadyForRecording(nullptr);
  VideoRecorder::Reset();
}

void Recorder::Start() {
  // The callbacks hold a Ref instead of this, so one that arrives after the component has gone
  // finds null and does nothing.
  engine::Ref<Recorder> self(this);
  VideoRecorder::SubscribeReadyForRecording([self](bool enabled) {
    if (Recorder* r = self.get()) r->isEnable = enabled;
  });
  VideoRecorder::SubscribeUploadDidComplete([self](const std::string&) {
    if (Recorder* r = self.get()) r->isAvailableVideo = false;
  });
}

void Recorder::Update() {
  VideoRecorder::Update();
}

bool Recorder::StartRecord() {
  if (!isEnable) return false;
  VideoRecorder::StartRecording();
  isAvailableVideo = true;
  return true;
}

bool Recorder::StopRecord() {
  // A paused recording can be stopped as well as a running one.
  if (!isEnable || !(VideoRecorder::IsRecording() || VideoRecorder::IsPaused())) return false;
  VideoRecorder::StopRecording();
  return true;
}

bool Recorder::PauseRecord() {
  if (!isEnable || !VideoRecorder::IsRecording()) return false;
  VideoRecorder::PauseRecording();
  return true;
}

bool Recorder::ResumeRecord() {
  if (!isEnable || !VideoRecorder::IsPaused()) return false;
  VideoRecorder::ResumeRecording();
  return true;
}

bool Recorder::TakeThumbnail() {
  if (!isEnable) return false;
  VideoRecorder::TakeThumbnail();
  return true;
}

bool Recorder::PlayRecord() {
  if (!isEnable) return false;
  VideoRecorder::PlayLastRecording();
  return true;
}

bool Recorder::ShareRecord() {
  if (!isEnable) return false;
  // Both metadata values are set before the dialog opens, so they are in place when it shows.
  VideoRecorder::SetMetadata("name", AllLanguages::Text(AllLanguages::notifiTitle));
  VideoRecorder::SetMetadata("score",
                             std::to_string(engine::Mathf::RoundToInt(Modules::totalScore)));
  VideoRecorder::ShowSharingModal();
  return true;
}

void Recorder::SetThumbnail(engine::ui::RawImage* texture) {
  if (isEnable) VideoRecorder::SetThumbnailTexture(texture);
}
