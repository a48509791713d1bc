/*
 * Runs the game as a child process whose standard output comes back through a pipe, for tests to
 * read line by line. The constructor forks and executes it, ReadLine takes bytes from the pipe
 * into a buffer and cuts lines from it, and Wait collects the exit code. A child not yet waited
 * for is killed and reaped by the destructor.
 */
#include "GameProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace testing_support {

GameProcess::GameProcess(const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& environment) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return;
  std::string exe = LANERUSH_EXE;
  // execv wants writable char pointers, so argv points into these copies, which must not change
  // before the fork.
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  argv.push_back(exe.data());
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  // The parent's write end is closed first: while it stayed open, read would never report the end
  // of the child's output.
  out_ = pipeFds[0];
  if (pid_ < 0) {
    ::close(out_);
    out_ = -1;
  }
}

GameProcess::~GameProcess() {
  if (pid_ > 0 && !ended_) {
    Kill();
    Wait();
  }
  if (out_ >= 0) ::close(out_);
}

// Returns the next line without its newline, or false on timeout or end of output. After a timeout
// a partial line stays buffered for the next call.
bool GameProcess::ReadLine(std::string& line, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (size_t nl = buffer_.find('\n'); nl != std::string::npos) {
      line = buffer_.substr(0, nl);
      buffer_.erase(0, nl + 1);
      return true;
    }
    if (out_ < 0) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return false;
    pollfd p{out_, POLLIN, 0};
    // A timeout or an interrupting signal goes round again, where the time left is recomputed
    // against the fixed deadline.
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char chunk[4096];
    ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n <= 0) {
      ::close(out_);
      out_ = -1;
      if (!buffer_.empty()) {  // a last line without its newline
        line = std::move(buffer_);
        buffer_.clear();
        return true;
      }
      return false;
    }
    buffer_.append(chunk, static_cast<size_t>(n));
  }
}

// The timeout applies to each line anew, not to the whole output.
std::vector<std::string> GameProcess::ReadLines(int timeoutMs) {
  std::vector<std::string> lines;
  std::string line;
  while (ReadLine(line, timeoutMs)) lines.push_back(line);
  return lines;
}

void GameProcess::Kill() {
  // Once reaped, the pid may belong to another process, so ended_ guards the signal.
  if (pid_ > 0 && !ended_) ::kill(pid_, SIGKILL);
}

// Blocks without a time limit. A child ended by a signal, Kill's included, gives -1; a failed
// execv gives 127.
int GameProcess::Wait() {
  if (pid_ <= 0) return -1;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, 0);
  } while (r < 0 && errno == EINTR);
  ended_ = true;
  if (r != pid_) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunGame(const std::vector<std::string>& args,
            const std::map<std::string, std::string>& environment) {
  GameProcess game(args, environment);
  if (!game.started()) return -1;
  game.ReadLines(10 * 60 * 1000);
  return game.Wait();
}

}  // namespace testing_support
