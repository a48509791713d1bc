/*
 * Measures and limits frame time from one shared start point: Tick sets it, and Wait holds the
 * thread until the frame's share of a second has passed since then, so Tick must come first in a
 * frame.
 */
#include "FramePacer.h"

#include <thread>

namespace app {

// Zero or less means no limit: 60 with cap 30 gives 30, 0 with cap 144 gives 144.
int FramePacer::Rate(int targetFrameRate, int cap) {
  int target = targetFrameRate > 0 ? targetFrameRate : 0;
  if (cap > 0 && (target == 0 || cap < target)) return cap;
  return target;
}

double FramePacer::Tick() {
  Clock::time_point now = Clock::now();
  double elapsed = started_ ? std::chrono::duration<double>(now - frameStart_).count() : 0.0;
  frameStart_ = now;
  started_ = true;
  return elapsed;
}

void FramePacer::Wait(int rate) {
  if (rate <= 0 || !started_) return;
  const Clock::time_point due = frameStart_ + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(1.0 / rate));
  const auto spin = std::chrono::milliseconds(1);
  Clock::time_point now = Clock::now();
  if (due - now > spin) std::this_thread::sleep_for(due - now - spin);
  while (Clock::now() < due) std::this_thread::yield();
}

}  // namespace app
