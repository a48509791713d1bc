// Gameplay video recording. A desktop build has no recorder yet: no video is ever available and
// every call reports failure, so the recording buttons keep their state.
#pragma once

class VideoRecorder {
 public:
  static bool IsRecordedVideoAvailable() { return false; }
  // Each returns whether the recorder did it.
  static bool StartRecord() { return false; }
  static bool PauseRecord() { return false; }
  static bool ResumeRecord() { return false; }
  static bool StopRecord() { return false; }
  static bool ShareRecord() { return false; }
  static bool isAvailableVideo() { return IsRecordedVideoAvailable(); }
};
