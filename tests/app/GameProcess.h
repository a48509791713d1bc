// Runs the game's executable as a child process for the front-end's tests: its standard output
// read line by line, its end waited for or forced.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace testing_support {

class GameProcess {
 public:
  // Starts LANERUSH_EXE with these arguments and extra environment variables; standard error
  // stays the test's own.
  GameProcess(const std::vector<std::string>& args,
              const std::map<std::string, std::string>& environment = {});
  ~GameProcess();  // a child still running is killed
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // The next line of its output, waiting at most `timeoutMs`; false at its end or on time-out.
  bool ReadLine(std::string& line, int timeoutMs);
  // Its whole remaining output, up to its end (or `timeoutMs`).
  std::vector<std::string> ReadLines(int timeoutMs);
  void Kill();  // SIGKILL
  // Waits for the end: the exit status, or -1 when it ended by a signal.
  int Wait();

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
  bool ended_ = false;
};

// Runs to the end and gives the exit status (-1: ended by a signal).
int RunGame(const std::vector<std::string>& args,
            const std::map<std::string, std::string>& environment = {});

}  // namespace testing_support
