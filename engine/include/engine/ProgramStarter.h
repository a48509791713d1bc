// Starting this program again, as a process of its own, with other arguments. The game keeps its
// state in one global record, so a second run (a recorded run shown in a window, a run exported
// as a video) cannot play inside the running game: the device starts the program again for it.
//
//   engine::Device& device = world.device();
//   if (device.canStartProgram()) {
//     engine::ProgramId id = device.StartProgram({"--replay", file});
//     ...
//     if (std::optional<int> status = device.ProgramExitStatus(id)) { /* it ended */ }
//   }
//
// The arguments are handed to the new process as its argument vector (argv[1] on), never to a
// shell, so no text in them is read as a command. A front-end that can start processes installs
// a starter (OwnProgramStarter); elsewhere (headless, the browser) there is none and the device
// refuses.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// 0 is no program.
using ProgramId = int64_t;

class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Starts the program with `args`; 0 when it could not be started.
  virtual ProgramId Start(const std::vector<std::string>& args) = 0;
  // Nothing while the program runs; its exit status once it has ended (128 + the signal's
  // number when a signal ended it, -1 for an id this starter did not give).
  virtual std::optional<int> ExitStatus(ProgramId id) = 0;
};

// Starts `executable` (the running program's own by default) as a child process with the
// environment of this one. Children that end are reaped as the starter is used, so none is left
// a zombie for long; children still running when the starter goes keep running.
std::unique_ptr<ProgramStarter> OwnProgramStarter(
    std::filesystem::path executable = "/proc/self/exe");

}  // namespace engine
