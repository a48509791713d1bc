// The gameplay video recorder: a thin wrapper over the platform's video-recording service
// (VideoRecorder.h). Every operation does something only when the service has reported that it
// can record (isEnable), and returns whether it did. isAvailableVideo is true from the first
// started recording until the service reports it uploaded; the share-video buttons follow it.
#pragma once

#include "engine/Engine.h"
#include "engine/ui/Image.h"

class Recorder : public engine::Script<Recorder> {
 public:
  // The recorder of the current scene (null before it is made and after it goes).
  static Recorder* Instance;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  // Follows the sharing dialog's export, which reports the upload when the video is written.
  void Update() override;

  bool StartRecord();
  bool StopRecord();
  bool PauseRecord();
  bool ResumeRecord();
  bool TakeThumbnail();
  bool PlayRecord();
  // Metadata "name" (the game's title) and "score" (the best score), then the sharing dialog.
  bool ShareRecord();
  void SetThumbnail(engine::ui::RawImage* texture);

  bool isEnable = false;
  bool isAvailableVideo = false;
};
