// Gameplay video recording. A desktop build has no recorder yet, so no video is ever available.
#pragma once

class VideoRecorder {
 public:
  static bool IsRecordedVideoAvailable() { return false; }
};
