#include "engine/ProgramStarter.h"

#include <cstring>
#include <map>
#include <set>

#include "engine/Log.h"

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace engine {

namespace {

#ifndef __EMSCRIPTEN__
class ChildStarter : public ProgramStarter {
 public:
  explicit ChildStarter(std::filesystem::path executable) : executable_(std::move(executable)) {}
  ~ChildStarter() override { Reap(); }

  ProgramId Start(const std::vector<std::string>& args) override {
    Reap();
    std::vector<std::string> words;
    words.reserve(args.size() + 1);
    words.push_back(executable_.string());
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error =
        posix_spawn(&pid, executable_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
      Log::Warning("device: cannot start " + executable_.string() + ": " + std::strerror(error));
      return 0;
    }
    running_.insert(pid);
    return pid;
  }

  std::optional<int> ExitStatus(ProgramId id) override {
    Reap();
    if (auto it = ended_.find(id); it != ended_.end()) return it->second;
    if (running_.count(static_cast<pid_t>(id))) return std::nullopt;
    return -1;
  }

 private:
  // Collects every child that has ended, so that none stays a zombie.
  void Reap() {
    for (auto it = running_.begin(); it != running_.end();) {
      int status = 0;
      const pid_t done = waitpid(*it, &status, WNOHANG);
      if (done == 0) {
        ++it;
        continue;
      }
      int code = -1;
      if (done == *it && WIFEXITED(status)) code = WEXITSTATUS(status);
      if (done == *it && WIFSIGNALED(status)) code = 128 + WTERMSIG(status);
      ended_[*it] = code;
      it = running_.erase(it);
    }
  }

  std::filesystem::path executable_;
  std::set<pid_t> running_;
  std::map<ProgramId, int> ended_;
};
#endif

}  // namespace

std::unique_ptr<ProgramStarter> OwnProgramStarter(std::filesystem::path executable) {
#ifdef __EMSCRIPTEN__
  (void)executable;
  return nullptr;
#else
  return std::make_unique<ChildStarter>(std::move(executable));
#endif
}

}  // namespace engine
