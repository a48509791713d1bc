// The command line's replay work: --record writes the last run's replay, --replay reads one and
// (headless) plays it to its end state.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "Options.h"
#include "floor/RunReplay.h"

namespace engine {
class World;
}

namespace app {

// Writes the replay of the world's last finished run to `file`, saying so; false (with a line
// on stderr) when no run ended or the file cannot be written.
bool WriteRecordedRun(engine::World& world, const std::string& file);
// Reads and checks a replay file; nothing, with `error`, when it is not one this program plays.
std::optional<RunReplay> ReadReplayFile(const std::string& file, std::string& error);
// A scratch profile folder for a playback, never the player's own.
std::filesystem::path ScratchProfileFolder(const char* what);
// --headless --replay FILE [--dump-state].
int RunReplayHeadless(const Options& options);

}  // namespace app
