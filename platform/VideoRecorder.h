// The platform's video-recording service, as the recorder (Recorder.h) uses it: the engine's
// screen recorder of the current world. Ready only where the front-end draws frames and the
// build has a video encoder; a headless run never is. Its "sharing dialog" finishes the video
// file in the data folder's "videos" folder, writes the metadata beside it and reports the file
// as uploaded.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Image.h"

class VideoRecorder {
 public:
  static bool IsRecordingSupported();
  // The service's events: readiness for recording, and a finished upload (with the video's id,
  // its file name).
  static void SubscribeReadyForRecording(std::function<void(bool)> handler);
  static void SubscribeUploadDidComplete(std::function<void(const std::string&)> handler);

  static void StartRecording();
  static void StopRecording();
  static void PauseRecording();
  static void ResumeRecording();
  static bool IsRecording();
  static bool IsPaused();
  static void TakeThumbnail();
  static void PlayLastRecording();
  static void SetMetadata(const std::string& key, const std::string& value);
  static void ShowSharingModal();
  static void SetThumbnailTexture(engine::ui::RawImage* texture);

  // Ends the subscriptions and the metadata (a new world starts without them).
  static void Reset();
};
