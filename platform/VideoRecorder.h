// The platform's video-recording service, as the recorder (Recorder.h) uses it. A desktop has no
// system recorder, so the game records its own way: every run is recorded as its replay anyway
// (roof/RunRecorder.h), and a recording is that replay with the frames recorded between start
// and stop, a pause leaving its stretch out (floor/RunRecording.h). At the stop, or at the end of
// the run when it is still recording, the recording is written to the data folder's "videos"
// folder ("run-<date>-<time>.recording").
//
// Showing and sharing play the replay again with the game's own code. The game keeps its state
// in one global record, so that happens in a program of its own (engine::Device::StartProgram):
// "lanerush --replay FILE" shows it in a window, and the sharing dialog runs
// "lanerush --replay FILE --export-video FILE.mp4", which writes the video and its thumbnail
// (FILE.png); once the video is really there, the dialog writes the metadata beside it
// (FILE.json) and reports it uploaded. A failed export is logged and reported as failed.
//
// Ready where the game can record, show and export: the front-end can start the program again
// (the window) and the build has the video encoder. A headless run is never ready: it has no
// window to show a recording in, and a video it could not make would be a promise broken.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "floor/RunReplay.h"

class VideoRecorder {
 public:
  static bool IsRecordingSupported();
  // The service's events: readiness for recording (heard at once), and a finished upload (with
  // the video's id, its file name).
  static void SubscribeReadyForRecording(std::function<void(bool)> handler);
  static void SubscribeUploadDidComplete(std::function<void(const std::string&)> handler);

  static void StartRecording();
  static void StopRecording();
  static void PauseRecording();
  static void ResumeRecording();
  static bool IsRecording();
  static bool IsPaused();
  // The frame shown now becomes the recording's thumbnail (else its first recorded frame).
  static void TakeThumbnail();
  static void PlayLastRecording();
  static void SetMetadata(const std::string& key, const std::string& value);
  static void ShowSharingModal();
  static void SetThumbnailTexture(engine::ui::RawImage* texture);

  // From the run recorder: run number `run` has ended with `replay`. A recording of it still
  // running ends here; one stopped during it is written again with the whole run.
  static void RunEnded(int64_t run, const RunReplay& replay);
  // Watches a running export; the recorder calls it every frame.
  static void Update();

  enum class Share { none, exporting, uploaded, failed };
  static Share share();
  // The last recording written (empty before the first).
  static const std::filesystem::path& lastRecording();

  // Ends the subscriptions, the metadata and the recording (a new world starts without them).
  static void Reset();
};
