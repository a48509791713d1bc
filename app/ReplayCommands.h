// The command line's replay work: --record writes the last run's replay, --replay reads one and
// (headless) plays it to its end state.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "Options.h"
#include "floor/RunRecording.h"

class ReplayPlayer;
namespace engine {
class World;
}

namespace app {

// Writes the replay of the world's last finished run to `file`, saying so; false (with a line
// on stderr) when no run ended or the file cannot be written.
bool WriteRecordedRun(engine::World& world, const std::string& file);
// Reads and checks a replay file or a recording (floor/RunRecording.h; a bare replay is recorded
// whole); nothing, with `error`, when it is not one this program plays.
std::optional<RunRecording> ReadReplayFile(const std::string& file, std::string& error);
// Playing a recording: the frames it leaves out are stepped, since the run needs them, but not
// shown. SkipUnrecorded steps at most `maxFrames` of them; RecordingOver tells when nothing
// recorded is left.
bool RecordingOver(const ReplayPlayer& player, const RunRecording& recording);
void SkipUnrecorded(ReplayPlayer& player, const RunRecording& recording, int maxFrames);
// A scratch profile folder for a playback, never the player's own.
std::filesystem::path ScratchProfileFolder(const char* what);
// --headless --replay FILE [--dump-state].
int RunReplayHeadless(const Options& options);

}  // namespace app
