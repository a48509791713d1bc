// Programs the tests start and stop: run one to its end, or keep one running and stop it by its
// pid. Every wait is bounded.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace scored_test {

// Runs `argv` with its output appended to `output`; the exit status, or -1 when it did not end
// within `seconds` (it is killed then) or could not start.
int RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& output,
               double seconds = 60);

// Starts `argv` with its output appended to `output`; -1 when it could not start.
pid_t StartProgram(const std::vector<std::string>& argv, const std::filesystem::path& output);

// Sends `signal` and waits up to `seconds` for the child to end (then kills it); its exit
// status, or -1 when it had to be killed or ended by a signal.
int StopProgram(pid_t pid, int signal, double seconds = 20);

// Waits up to `seconds` for a process that is not our child (a daemon) to be gone.
bool WaitUntilGone(pid_t pid, double seconds);

// Polls `ready` every 20 ms for up to `seconds`.
template <typename Ready>
bool WaitFor(Ready ready, double seconds);

// A loopback TCP port that was free a moment ago.
int FreeLoopbackPort();

}  // namespace scored_test

#include <chrono>
#include <thread>

template <typename Ready>
bool scored_test::WaitFor(Ready ready, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}
