// Keeps frames from coming faster than a rate: the game's target frame rate, capped by the
// --fps-cap option. Sleeps most of the wait and spins the last millisecond, since sleeping is
// coarse on desktop systems.
#pragma once

#include <chrono>

namespace app {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // Frames per second to keep to: the smaller positive one of the two; 0 when neither is.
  static int Rate(int targetFrameRate, int cap);

  // Seconds since the last call (the first call gives 0).
  double Tick();
  // Waits until 1/rate seconds have passed since the frame began (nothing for rate <= 0).
  void Wait(int rate);

 private:
  Clock::time_point frameStart_{};
  bool started_ = false;
};

}  // namespace app
