/*
 * Launches the server executable with a port of 0 and learns the real port by polling the log the
 * process writes. Start ends in one of three ways: the port line appears, the process exits early,
 * or 30 seconds pass. pid_ is positive only while there is a child to stop, which the destructor
 * relies on.
 */
#include "ServerProcess.h"

#include <signal.h>
#include <sys/wait.h>

#include "ChildProcess.h"
#include "TempFolder.h"

namespace scored_test {

std::string ScoredExecutable() {
  return SCORED_EXE;
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) StopProgram(pid_, SIGTERM);
}

bool ServerProcess::Start(std::string& error) {
  std::error_code ec;
  // The log is appended to, so an earlier run's port line may still be in it; the search starts
  // past the old content.
  size_t seen = std::filesystem::exists(log_, ec) ? ReadFile(log_).size() : 0;
  std::vector<std::string> argv = {ScoredExecutable(), "--listen", "127.0.0.1:0", "--log",
                                   log_.string()};
  argv.insert(argv.end(), options_.begin(), options_.end());
  pid_ = StartProgram(argv, log_);
  if (pid_ < 0) {
    error = "cannot start " + argv[0];
    return false;
  }
  static const std::string marker = "listening on http://127.0.0.1:";
  bool exited = false;
  bool ready = WaitFor(
      [&] {
        int status = 0;
        // This waitpid reaps the child, so returning true ends the wait at once and `exited` tells
        // the two outcomes apart.
        if (waitpid(pid_, &status, WNOHANG) == pid_) return exited = true;
        std::string text = ReadFile(log_);
        size_t at = text.find(marker, seen);
        if (at == std::string::npos) return false;
        port_ = std::stoi(text.substr(at + marker.size()));
        return true;
      },
      30);
  if (!ready || exited) {
    error =
        std::string(exited ? "it ended: " : "no port in the log: ") + ReadFile(log_).substr(seen);
    // A child already reaped must not be signalled: its pid may belong to another process by now.
    if (!exited) StopProgram(pid_, SIGKILL);
    pid_ = -1;
    return false;
  }
  return true;
}

int ServerProcess::Stop() {
  int status = StopProgram(pid_, SIGTERM);
  // Keeps the destructor from stopping the same pid again.
  pid_ = -1;
  return status;
}

}  // namespace scored_test
