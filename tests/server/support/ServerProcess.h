// lanerush-scored run as its own process on a free loopback port, as an operator runs it; its
// log goes to a file the test reads.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace scored_test {

// The executable the build made.
std::string ScoredExecutable();

class ServerProcess {
 public:
  ServerProcess(std::vector<std::string> options, std::filesystem::path log)
      : options_(std::move(options)), log_(std::move(log)) {}
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Starts it and waits (bounded) for the line that names its port.
  bool Start(std::string& error);
  // SIGTERM and the exit status (-1 when it had to be killed).
  int Stop();
  int port() const { return port_; }

 private:
  std::vector<std::string> options_;
  std::filesystem::path log_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace scored_test
