/*
 * Judges a posted score by decoding its replay, playing it and comparing the outcome with the
 * claim. Reserve counts a place in held_, Submit queues a job against that place, and the worker
 * runs Check, hands the result to done_ and frees the place. Each successful Reserve must be
 * followed by exactly one Submit or Cancel, or the count drifts. mutex_ guards the queue, the
 * count and the stop flag, but is not held during playback.
 */
#include "server/ReplayVerifier.h"

#include "engine/Compression.h"
#include "engine/Math.h"
#include "floor/RunReplay.h"
#include "replay/ReplayPlayer.h"

namespace scored {

namespace {
// Replays are played one at a time in a process, whoever calls Check.
std::mutex& PlaybackLock() {
  static std::mutex lock;
  return lock;
}
}  // namespace

ReplayVerifier::ReplayVerifier(size_t queueLimit, std::filesystem::path scratchFolder, Done done)
    : limit_(queueLimit), scratch_(std::move(scratchFolder)), done_(std::move(done)) {
  // Started in the body, when all the members the thread uses have been constructed.
  worker_ = std::thread([this] { Work(); });
}

ReplayVerifier::~ReplayVerifier() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

bool ReplayVerifier::Reserve() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (held_ >= limit_) return false;
  ++held_;
  return true;
}

void ReplayVerifier::Cancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (held_ > 0) --held_;
  idle_.notify_all();
}

// Neither tests the limit nor counts the job: without an earlier Reserve, the worker's decrement
// could take the unsigned held_ below zero.
void ReplayVerifier::Submit(Job job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

// A place that is reserved but not yet submitted or cancelled also keeps this waiting.
void ReplayVerifier::WaitIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return held_ == 0 || stop_; });
}

void ReplayVerifier::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Unlocked so that request threads can reserve and submit while a replay plays.
    lock.unlock();
    const ReplayCheck check = Check(job, scratch_);
    try {
      done_(job, check);
    } catch (const std::exception&) {
      // The store failed: the score stays unverified, as if no replay had come.
    }
    lock.lock();
    // The place is freed only after done_ has returned, so when held_ reaches 0 the results have
    // been handed over too.
    --held_;
    idle_.notify_all();
  }
}

ReplayCheck ReplayVerifier::Check(const Job& job, const std::filesystem::path& scratchFolder) {
  ReplayCheck check;
  check.idUser = job.record.idUser;
  check.score = job.record.score;
  check.timeMs = job.record.timeMs;
  auto refuse = [&check](std::string reason) {
    check.reason = std::move(reason);
    return check;
  };
  std::optional<std::string> compressed = engine::Base64Decode(job.replay);
  if (!compressed) return refuse("replay is not base64");
  std::optional<std::string> bytes = engine::Inflate(*compressed, RunReplay::kMaxBytes);
  if (!bytes)
    return refuse("replay is not a zlib stream of at most " + std::to_string(RunReplay::kMaxBytes) +
                  " bytes");
  std::string error;
  std::optional<RunReplay> replay = DecodeReplay(*bytes, error);
  if (!replay) return refuse(error);
  // Compared before playback, so a file that contradicts the post is refused without the cost of a
  // run.
  const int64_t claimed = engine::Mathf::RoundToInt(static_cast<double>(replay->end.score));
  if (claimed != job.record.score)
    return refuse("the replay's own score is " + std::to_string(claimed) + ", not the posted " +
                  std::to_string(job.record.score));
  std::optional<RunEndState> end;
  std::vector<RunReplay::GhostSample> ghost;
  {
    std::lock_guard<std::mutex> lock(PlaybackLock());
    // The frame limit counts from the start of the replay, not of the run: a run starting at frame
    // 120 and claiming 3000 frames gives 3120.
    end = PlayReplayHeadless(*replay, scratchFolder, error,
                             replay->runStartFrame + replay->end.frames, &ghost);
  }
  if (!end) return refuse("replay does not play: " + error);
  if (end->ending == "unfinished")
    return refuse("the run did not end within its claimed " + std::to_string(replay->end.frames) +
                  " frames");
  // The earlier comparison used the score written in the file; this one uses what the inputs
  // actually produced.
  const int64_t replayed = engine::Mathf::RoundToInt(static_cast<double>(end->score));
  if (replayed != job.record.score)
    return refuse("replayed to " + std::to_string(replayed) + ", not the posted " +
                  std::to_string(job.record.score));
  // Others race this run's ghost: it must be the path the inputs give, not one drawn by hand.
  if (ghost != replay->ghost) return refuse("its ghost is not the replayed run's path");
  check.verified = true;
  check.replay = job.replay;
  return check;
}

}  // namespace scored
