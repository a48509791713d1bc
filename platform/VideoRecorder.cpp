/*
 * Keeps one recording at a time as stretches of frames over a run's replay, writes it to a file,
 * and has a second program turn that file into a video. Start, pause, resume and stop collect the
 * stretches; Finish copies them to the "last" fields and Write fits them to the replay's length. A
 * recording stopped in the middle of its run is written a second time from RunEnded. Sharing
 * starts the export, Update polls it, and Uploaded or Fail settles the result. All of this state
 * sits in the single Service object, which Reset replaces.
 */
#include "VideoRecorder.h"

#include <ctime>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/Files.h"
#include "engine/WallClock.h"
#include "engine/image/ImageCodec.h"
#include "engine/video/VideoEncoder.h"
#include "floor/RoofLinks.h"
#include "floor/RunRecording.h"

namespace {

using Range = RunRecording::Range;

// Marks made outside the recorded run: before it started (they stand for its first frame) and
// after it was left (its last).
constexpr int64_t kBeforeRun = std::numeric_limits<int64_t>::min() / 2;
// Both marks lie far outside real frame numbers, so kBeforeRun < frame < kAfterRun holds and
// InReplay can clip a late mark with a plain min.
constexpr int64_t kAfterRun = std::numeric_limits<int64_t>::max() / 2;
// A thumbnail is a picture, not a video: a bound on what an export's file may be.
constexpr size_t kMaxThumbnailBytes = 16u << 20;

// The recording being made and the last one written have separate fields, so a new recording can
// begin while the marks of the last are still kept for its second write.
struct Service {
  std::function<void(const std::string&)> onUpload;
  std::map<std::string, std::string> metadata;
  engine::Ref<engine::ui::RawImage> thumbnailTarget;

  // ---- the recording being made ----
  bool recording = false, paused = false;
  int64_t run = 0;           // the run it records
  // Has a meaning only while recording and not paused; each pause or stop closes the stretch that
  // begins here.
  int64_t openFrom = 0;      // the first frame of the stretch recorded now
  std::vector<Range> marks;  // the stretches closed so far
  int64_t thumbnail = kBeforeRun;

  // ---- the last recording written ----
  std::filesystem::path last;
  int64_t lastRun = 0;
  std::vector<Range> lastMarks;
  int64_t lastThumbnail = 0;
  bool lastRunGoesOn = false;  // stopped before its run ended: written again at the end

  // ---- the sharing dialog ----
  VideoRecorder::Share share = VideoRecorder::Share::none;
  // 0 means that no export is being watched; it is also what StartProgram returns on failure.
  engine::ProgramId exporter = 0;
  std::filesystem::path video;
};

// Built on first use. Reset assigns into the same object, so a reference taken here stays valid.
Service& service() {
  static Service s;
  return s;
}

engine::World* world() {
  return engine::World::Current();
}

// Where the recorded run stands now: its frame, or before or after it.
int64_t Now(int64_t run) {
  // The run number is compared first, then the frame. Recording run 7: the recorder at run 6 gives
  // kBeforeRun, at run 8 kAfterRun, at run 7 and frame 120 gives 120, and at run 7 with a negative
  // frame kAfterRun, because that run is over.
  const RoofLinks::RunFrame at = Roof().RecordedRunFrame();
  if (at.run < run) return kBeforeRun;
  if (at.run > run || at.frame < 0) return kAfterRun;
  return at.frame;
}

// Turns a mark into a frame of this replay. With runStartFrame 60 and 900 frames, kBeforeRun
// becomes 60, 300 stays 300 and kAfterRun becomes 900. The same marks can therefore be fitted to a
// partial replay first and to the whole one later.
int64_t InReplay(int64_t mark, const RunReplay& replay) {
  if (mark == kBeforeRun) return replay.runStartFrame;
  return std::min<int64_t>(mark, static_cast<int64_t>(replay.frameSeconds.size()));
}

// Needs a current world. The name is exact to the second, so a second recording within one second
// gets "-2" before its extension, a third "-3". If exists() fails it returns false, which ends the
// search.
std::filesystem::path NewRecordingFile() {
  const std::filesystem::path videos = world()->dataFolder() / "videos";
  std::error_code error;
  std::filesystem::create_directories(videos, error);
  const std::time_t now = engine::WallClock::Now();
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "run-%Y%m%d-%H%M%S", &local);
  std::filesystem::path file = videos / (std::string(stamp) + ".recording");
  for (int n = 2; std::filesystem::exists(file, error); ++n)
    file = videos / (std::string(stamp) + "-" + std::to_string(n) + ".recording");
  return file;
}

// Writes the last recording with `replay`: its marks as frame ranges of that replay.
void Write(const RunReplay& replay) {
  Service& s = service();
  RunRecording recording{replay, {}};
  std::vector<Range> ranges;
  for (const Range& m : s.lastMarks)
    ranges.push_back({InReplay(m.first, replay), InReplay(m.end, replay)});
  recording.ranges =
      NormalRanges(std::move(ranges), static_cast<int64_t>(replay.frameSeconds.size()));
  // On a first write this returns before a name is chosen, so s.last stays empty and playing or
  // sharing finds no recording.
  if (recording.ranges.empty()) {
    engine::Log::Info("recorder: no frame of a run was recorded; nothing is kept");
    return;
  }
  // The name is chosen once per recording: the write at the run's end finds s.last set and
  // replaces the same file with the longer replay.
  if (s.last.empty()) s.last = NewRecordingFile();
  std::string error;
  if (!engine::WriteFileAtomically(s.last, EncodeRecording(recording), error)) {
    engine::Log::Error("recorder: the recording is not kept: " + error);
    return;
  }
  engine::Log::Info("recorder: the recording is " + s.last.string() + " (" +
                    std::to_string(recording.recordedFrames()) + " frames recorded)");
}

// Makes the current recording the last one. Clearing s.last makes Write choose a new file, so an
// earlier recording is not overwritten. The marks are kept even without a replay, as RunEnded may
// still need them when runGoesOn is true.
void Finish(const std::optional<RunReplay>& replay, bool runGoesOn) {
  Service& s = service();
  s.recording = s.paused = false;
  s.last.clear();
  s.lastRun = s.run;
  s.lastMarks = s.marks;
  s.lastThumbnail = s.thumbnail;
  s.lastRunGoesOn = runGoesOn;
  if (!replay) {
    engine::Log::Info("recorder: no run was played while recording; nothing is kept");
    return;
  }
  Write(*replay);
}

// Leaving the exporting state stops Update from polling and lets ShowSharingModal start another
// export. It returns void so that callers can report and leave in one statement.
void Fail(const std::string& why) {
  Service& s = service();
  s.share = VideoRecorder::Share::failed;
  s.exporter = 0;
  engine::Log::Error("recorder: the video was not made, so nothing was shared: " + why);
}

// Called when the exporter has exited with status 0. That alone is not taken as success: the video
// must exist and not be empty, and its metadata must be written beside it.
void Uploaded() {
  Service& s = service();
  std::error_code error;
  if (!std::filesystem::is_regular_file(s.video, error) ||
      std::filesystem::file_size(s.video, error) == 0)
    return Fail("the export ended without writing " + s.video.string());
  nlohmann::json meta = nlohmann::json::object();
  for (const auto& [key, value] : s.metadata) meta[key] = value;
  std::filesystem::path metaFile = s.video;
  metaFile.replace_extension(".json");
  std::string writeError;
  if (!engine::WriteFileAtomically(metaFile, meta.dump(1) + "\n", writeError))
    return Fail(writeError);
  std::filesystem::path picture = s.video;
  picture.replace_extension(".png");
  std::string readError;
  // The picture is optional: when it is missing, too large or cannot be decoded, the target keeps
  // the texture it had and the upload still counts.
  if (std::optional<std::string> png =
          engine::ReadSmallFile(picture, kMaxThumbnailBytes, readError)) {
    engine::DecodedImage image =
        engine::DecodeImage({reinterpret_cast<const uint8_t*>(png->data()), png->size()});
    if (image.ok)
      if (engine::ui::RawImage* target = s.thumbnailTarget.get())
        target->SetTexture(std::make_shared<engine::Texture>(std::move(image.texture)));
  }
  s.share = VideoRecorder::Share::uploaded;
  s.exporter = 0;
  engine::Log::Info("recorder: the video to share is " + s.video.string());
  // The handler runs last, when the state already says uploaded, so it may ask for share() or open
  // the dialog again.
  if (s.onUpload) s.onUpload(s.video.filename().string());
}

}  // namespace

bool VideoRecorder::IsRecordingSupported() {
  engine::World* w = world();
  return w && !w->dataFolder().empty() && engine::VideoEncoder::Available() &&
         w->device().canStartProgram();
}

// The answer is given once, inside this call; the handler is not stored.
void VideoRecorder::SubscribeReadyForRecording(std::function<void(bool)> handler) {
  if (handler) handler(IsRecordingSupported());
}

void VideoRecorder::SubscribeUploadDidComplete(std::function<void(const std::string&)> handler) {
  service().onUpload = std::move(handler);
}

void VideoRecorder::StartRecording() {
  Service& s = service();
  // A second start while recording, even when paused, is ignored and keeps the stretches collected
  // so far.
  if (s.recording || !world()) return;
  const RoofLinks::RunFrame at = Roof().RecordedRunFrame();
  // Started outside a run, it records the next run from its start.
  s.run = at.frame >= 0 ? at.run : at.run + 1;
  s.recording = true;
  s.paused = false;
  s.marks.clear();
  // s.run must be set before this, since Now compares against it. Started after run 4 has ended,
  // it records run 5 and the stretch opens at kBeforeRun, which later becomes the first frame of
  // that run.
  s.openFrom = Now(s.run);
  s.thumbnail = kBeforeRun;
}

void VideoRecorder::PauseRecording() {
  Service& s = service();
  if (!IsRecording()) return;
  // Started at frame 100, paused at 250, resumed at 400 and stopped at 500, the marks are {100,
  // 250} and {400, 500}.
  s.marks.push_back({s.openFrom, Now(s.run)});
  s.paused = true;
}

void VideoRecorder::ResumeRecording() {
  Service& s = service();
  if (!IsPaused()) return;
  s.openFrom = Now(s.run);
  s.paused = false;
}

void VideoRecorder::StopRecording() {
  Service& s = service();
  if (!s.recording) return;
  // Read once, so the closing mark and the decision whether the run goes on rest on the same
  // position.
  const int64_t now = Now(s.run);
  // In a pause the stretch was already closed by PauseRecording; adding it again would bring back
  // the frames left out.
  if (!s.paused) s.marks.push_back({s.openFrom, now});
  // Only a real frame means the run is still being played. Then the replay so far is written now,
  // and RunEnded writes it again.
  Finish(Roof().RecordedRun(s.run), now != kAfterRun && now != kBeforeRun);
}

bool VideoRecorder::IsRecording() {
  return service().recording && !service().paused;
}

bool VideoRecorder::IsPaused() {
  return service().recording && service().paused;
}

// A recording still open is closed at the run's end and finished. One stopped earlier keeps its
// marks and only gets the full replay; the flag is cleared first so that this happens once. Other
// runs are ignored.
void VideoRecorder::RunEnded(int64_t run, const RunReplay& replay) {
  Service& s = service();
  if (s.recording && s.run == run) {
    if (!s.paused) s.marks.push_back({s.openFrom, kAfterRun});
    Finish(replay, false);
  } else if (s.lastRunGoesOn && s.lastRun == run) {
    s.lastRunGoesOn = false;
    Write(replay);
  }
}

void VideoRecorder::TakeThumbnail() {
  Service& s = service();
  // Works in a pause too, since it tests the recording flag and not IsRecording(). A later call
  // replaces the earlier choice.
  if (s.recording) s.thumbnail = Now(s.run);
}

void VideoRecorder::PlayLastRecording() {
  Service& s = service();
  engine::World* w = world();
  if (!w || s.last.empty()) {
    engine::Log::Info("recorder: there is no recording to show");
    return;
  }
  if (w->device().StartProgram({"--replay", s.last.string()}) == 0)
    engine::Log::Error("recorder: the recording " + s.last.string() + " could not be shown");
}

void VideoRecorder::SetMetadata(const std::string& key, const std::string& value) {
  service().metadata[key] = value;
}

void VideoRecorder::ShowSharingModal() {
  Service& s = service();
  engine::World* w = world();
  // One export at a time: s.video and s.exporter belong to the one under way and must not change
  // until Update has settled it.
  if (!w || s.share == Share::exporting) return;
  // Stopping first puts the current recording into s.last. If nothing of it was kept, s.last is
  // empty and the next check reports a failure.
  if (s.recording) StopRecording();
  if (s.last.empty()) return Fail("there is no recording to share");
  s.video = s.last;
  s.video.replace_extension(".mp4");
  std::vector<std::string> args = {"--replay", s.last.string(), "--export-video", s.video.string()};
  // The marks outside the run are no frame numbers, so the option is left out for them and the
  // exporter picks the picture.
  if (s.lastThumbnail != kBeforeRun && s.lastThumbnail != kAfterRun) {
    args.push_back("--thumbnail-frame");
    args.push_back(std::to_string(s.lastThumbnail));
  }
  std::error_code ignored;
  // Uploaded judges by the file being there, so an old video would pass for the new one.
  std::filesystem::remove(s.video, ignored);  // a video of before stands for nothing now
  s.exporter = w->device().StartProgram(args);
  if (s.exporter == 0) return Fail("the export could not be started");
  s.share = Share::exporting;
  engine::Log::Info("recorder: exporting " + s.last.string() + " as " + s.video.string());
}

void VideoRecorder::Update() {
  Service& s = service();
  engine::World* w = world();
  if (s.share != Share::exporting || !w) return;
  // No value means the export is still running, so the next call asks again. Once there is a
  // status, Fail or Uploaded leaves the exporting state and it is handled only once.
  const std::optional<int> status = w->device().ProgramExitStatus(s.exporter);
  if (!status) return;
  if (*status != 0)
    return Fail("the export of " + s.last.string() + " ended with status " +
                std::to_string(*status));
  Uploaded();
}

VideoRecorder::Share VideoRecorder::share() {
  return service().share;
}

const std::filesystem::path& VideoRecorder::lastRecording() {
  return service().last;
}

void VideoRecorder::SetThumbnailTexture(engine::ui::RawImage* texture) {
  service().thumbnailTarget = texture;
}

void VideoRecorder::Reset() {
  service() = Service{};
}
