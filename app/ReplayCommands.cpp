/*
 * Moves runs between memory and files. A finished run is encoded and written out; a file is read
 * under a size limit, decoded, and played without a window in a scratch profile. Two small helpers
 * let a caller that draws step a player past the frames a recording leaves out.
 */
#include "ReplayCommands.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "engine/Files.h"
#include "engine/World.h"
#include "replay/ReplayPlayer.h"
#include "roof/RunRecorder.h"

namespace app {

bool WriteRecordedRun(engine::World& world, const std::string& file) {
  const RunReplay* last = RunRecorder::Of(world).last();
  if (!last) {
    std::fprintf(stderr, "lanerush: no run ended, so there is no replay to write to %s\n",
                 file.c_str());
    return false;
  }
  std::string error;
  const std::string bytes = EncodeReplay(*last);
  if (!engine::WriteFileAtomically(file, bytes, error)) {
    std::fprintf(stderr, "lanerush: %s\n", error.c_str());
    return false;
  }
  std::printf("recorded: %s (%zu bytes, %zu frames) %s\n", file.c_str(), bytes.size(),
              last->frameSeconds.size(), EndStateJson(last->end).c_str());
  return true;
}

std::optional<RunRecording> ReadReplayFile(const std::string& file, std::string& error) {
  std::string readError;
  // A recording holds a replay of at most its bound, its frame ranges and a few bytes more.
  constexpr size_t kMaxFileBytes = RunReplay::kMaxBytes + RunRecording::kMaxRanges * 16 + 64;
  std::optional<std::string> bytes = engine::ReadSmallFile(file, kMaxFileBytes, readError);
  if (!bytes) {
    error = readError;
    return std::nullopt;
  }
  std::optional<RunRecording> recording = DecodeRecording(*bytes, error);
  // The decoder's message is worded to follow "is", so the file's name goes in front; a read error
  // above is passed on as it came.
  if (!recording) error = file + " is " + error;
  return recording;
}

// Either the replay has no more frames or the last recorded range is behind; endFrame itself is no
// longer recorded.
bool RecordingOver(const ReplayPlayer& player, const RunRecording& recording) {
  return player.done() || player.frame() >= recording.endFrame();
}

// Stops in front of the first recorded frame without stepping it, so the caller can still show it.
void SkipUnrecorded(ReplayPlayer& player, const RunRecording& recording, int maxFrames) {
  for (int n = 0;
       n < maxFrames && !RecordingOver(player, recording) && !recording.Records(player.frame());
       ++n)
    player.StepFrame();
}

// Process id and clock count keep playbacks apart. The path is only made up here; no folder is
// created.
std::filesystem::path ScratchProfileFolder(const char* what) {
  std::error_code ec;
  return std::filesystem::temp_directory_path(ec) /
         ("lanerush-" + std::string(what) + "-" + std::to_string(getpid()) + "-" +
          std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
}

// Plays the whole run, whatever ranges were recorded. Status 4 means unreadable or unplayable, 1 a
// run left unfinished, 0 a run that ended.
int RunReplayHeadless(const Options& options) {
  std::string error;
  std::optional<RunRecording> recording = ReadReplayFile(options.replay, error);
  if (!recording) {
    std::fprintf(stderr, "lanerush: %s\n", error.c_str());
    return 4;
  }
  std::optional<RunEndState> end =
      PlayReplayHeadless(recording->replay, ScratchProfileFolder("replay"), error);
  if (!end) {
    std::fprintf(stderr, "lanerush: the replay %s does not play: %s\n", options.replay.c_str(),
                 error.c_str());
    return 4;
  }
  if (options.dumpState) {
    std::printf("%s\n", EndStateJson(*end).c_str());
  } else {
    std::printf("replay: %s, score %.0f, %lld frames, %s\n", options.replay.c_str(),
                static_cast<double>(end->score), static_cast<long long>(end->frames),
                end->ending.c_str());
  }
  return end->ending == "unfinished" ? 1 : 0;
}

}  // namespace app
