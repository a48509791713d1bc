/*
 * Starts programs for the tests, collects their output in a file and waits for their end with a
 * time limit. Each child has to be reaped exactly once: the waiting helper does it when the child
 * ends, and the run and stop functions build on that, using SIGKILL when time is up.
 */
#include "ChildProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace scored_test {

pid_t StartProgram(const std::vector<std::string>& argv, const std::filesystem::path& output) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                   0644);
  // Errors go to the same file as normal output. The actions run in order, so this has to follow
  // the opening of descriptor 1.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // The child starts with no signal blocked, whatever the test's threads block.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  // The call returns an error number directly and does not report through errno.
  int rc = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

namespace {

// The exit status once the child ended within `seconds`; nullopt-like -2 while it runs.
int WaitChild(pid_t pid, double seconds) {
  int status = 0;
  // With WNOHANG the call returns 0 while the child runs, so polling goes on until it returns the
  // pid.
  bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, seconds);
  if (!ended) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& output,
               double seconds) {
  pid_t pid = StartProgram(argv, output);
  if (pid < 0) return -1;
  int status = WaitChild(pid, seconds);
  if (status != -2) return status;
  StopProgram(pid, SIGKILL, 5);
  return -1;
}

int StopProgram(pid_t pid, int signal, double seconds) {
  // For kill, 0 or a negative pid would address whole groups of processes.
  if (pid <= 0) return -1;
  kill(pid, signal);
  int status = WaitChild(pid, seconds);
  if (status != -2) return status;
  kill(pid, SIGKILL);
  WaitChild(pid, 10);
  return -1;
}

bool WaitUntilGone(pid_t pid, double seconds) {
  // Signal 0 only tests whether the process exists. An ended child still counts until it is
  // reaped.
  return WaitFor([&] { return kill(pid, 0) != 0 && errno == ESRCH; }, seconds);
}

int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof addr;
  int port = -1;
  // The port in the address is 0, so bind picks a free one and getsockname tells which.
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
    port = ntohs(addr.sin_port);
  close(fd);
  return port;
}

}  // namespace scored_test
