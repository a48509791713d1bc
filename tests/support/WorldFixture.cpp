/*
 * Owns one engine world at a time and drives it by hand: input is queued first, then a Step lets
 * the game see it. Log lines of warning level and above go through a sink into problems_ for the
 * test to check. The sink and the data folder outlast the world, so a relaunch finds the files of
 * the previous one.
 */
#include "WorldFixture.h"

#include <cstdlib>

namespace testing_support {

using engine::Vector2;

WorldFixture::WorldFixture() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lanerush-test-XXXXXX").string();
  if (char* made = ::mkdtemp(pattern.data())) dataFolder_ = made;
  // Set before the world is built, so warnings from its construction are kept too.
  engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
    if (level >= engine::LogLevel::Warning) problems_.emplace_back(line);
  });
  world_ = std::make_unique<engine::World>(engine::WorldOptions{1, dataFolder_});
}

WorldFixture::~WorldFixture() {
  // The world goes first, while its folder and the sink still exist; the sink is cleared next
  // because it captures this object.
  world_.reset();
  engine::Log::SetSink({});
  std::error_code ec;
  std::filesystem::remove_all(dataFolder_, ec);
}

void WorldFixture::Relaunch(uint64_t seed) {
  // Ends the old world before the new one is built; assignment alone would have both alive on the
  // same folder.
  world_.reset();
  world_ = std::make_unique<engine::World>(engine::WorldOptions{seed, dataFolder_});
}

void WorldFixture::StepFrames(int frames, double frameSeconds) {
  for (int i = 0; i < frames; ++i) world_->Step(frameSeconds);
}

void WorldFixture::StepSeconds(double seconds, double frameSeconds) {
  double done = 0;
  // The margin absorbs rounding: ten steps of 0.1 add up to just under 1, which would otherwise
  // cost an eleventh frame.
  while (done + 1e-9 < seconds) {
    world_->Step(frameSeconds);
    done += frameSeconds;
  }
}

void WorldFixture::PointerDown(Vector2 at) {
  pointer_ = at;
  world_->input().QueuePointer(at, true);
}
void WorldFixture::PointerMove(Vector2 to) {
  pointer_ = to;
  world_->input().QueuePointer(to, world_->input().GetPointer());
}
void WorldFixture::PointerUp() {
  world_->input().QueuePointer(pointer_, false);
}

void WorldFixture::Tap(Vector2 at) {
  PointerDown(at);
  StepFrames(1);
  PointerUp();
  StepFrames(1);
}

void WorldFixture::Swipe(Vector2 from, Vector2 to, int frames) {
  PointerDown(from);
  StepFrames(1);
  for (int i = 1; i <= frames; ++i) {
    // Runs from 1/frames to 1, so the last move lands on `to`: four frames give 0.25, 0.5, 0.75
    // and 1. With press and release the swipe takes frames + 2 steps.
    float t = static_cast<float>(i) / static_cast<float>(frames);
    world_->input().QueuePointer(from + (to - from) * t, true);
    // PointerUp releases at pointer_, so it has to follow the finger.
    pointer_ = from + (to - from) * t;
    StepFrames(1);
  }
  PointerUp();
  StepFrames(1);
}

void WorldFixture::KeyDown(engine::Key key) {
  world_->input().QueueKey(key, true);
}
void WorldFixture::KeyUp(engine::Key key) {
  world_->input().QueueKey(key, false);
}
void WorldFixture::TapKey(engine::Key key) {
  KeyDown(key);
  StepFrames(1);
  KeyUp(key);
  StepFrames(1);
}

bool WorldFixture::LoggedContaining(const std::string& text) const {
  for (const auto& p : problems_)
    if (p.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace testing_support
