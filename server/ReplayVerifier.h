// Checks the scores that arrive with their run's replay: each replay is played again, headless,
// with the game's own code (replay/ReplayPlayer.h), and the score counts as verified only when
// the replayed run ends with the posted score.
//
//   ReplayVerifier verifier(64, scratchFolder, [](const ReplayCheck& check) { store it });
//   if (!verifier.Reserve()) answer 503;          // a place in the queue, before the post is
//   stored
//   ... store the post; on failure verifier.Cancel() ...
//   verifier.Submit({idUser, score, time, field}); // answered at once; checked in the background
//
// The game keeps its state in one global record, so one replay plays at a time in a process:
// the pool is one worker thread behind a bounded queue, and a server that needs more checks per
// second runs more processes (they share the database). A replay plays at most the frames it
// claims for its run; one that runs past them is stopped and refused.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "server/ScoreStore.h"

namespace scored {

class ReplayVerifier {
 public:
  struct Job {
    ScoreRecord record;  // as posted (the score is the claim)
    std::string replay;  // the form's field: base64 of the zlib stream of the replay file
  };
  using Done = std::function<void(const Job&, const ReplayCheck&)>;

  ReplayVerifier(size_t queueLimit, std::filesystem::path scratchFolder, Done done);
  ~ReplayVerifier();  // the job being checked finishes; queued ones are dropped
  ReplayVerifier(const ReplayVerifier&) = delete;
  ReplayVerifier& operator=(const ReplayVerifier&) = delete;

  // Holds a place in the queue; false when it is full.
  bool Reserve();
  void Cancel();         // gives a held place back
  void Submit(Job job);  // takes a held place
  // Waits until every submitted job is checked (tests and benchmarks).
  void WaitIdle();

  // The check itself, on the calling thread (at most one at a time in a process).
  static ReplayCheck Check(const Job& job, const std::filesystem::path& scratchFolder);

 private:
  void Work();

  size_t limit_;
  std::filesystem::path scratch_;
  Done done_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> queue_;
  size_t held_ = 0;  // reserved, queued or being checked
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace scored
