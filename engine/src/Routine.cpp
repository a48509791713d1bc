#include "engine/Routine.h"

#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

namespace {
// See the same tolerance for delayed calls in World.cpp.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

using P = Routine::promise_type;

void P::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("routine stopped by an unknown exception");
  }
  finished = true;
}

P::Suspend P::await_transform(WaitSeconds w) {
  wait = WaitKind::Seconds;
  until = (clock ? clock->time() : 0.0) + w.seconds;
  return {false};
}

P::Suspend P::await_transform(WaitSecondsRealtime w) {
  wait = WaitKind::Realtime;
  until = (clock ? clock->unscaledTime() : 0.0) + w.seconds;
  return {false};
}

P::Suspend P::await_transform(WaitFrame) {
  wait = WaitKind::Frame;
  frame = clock ? clock->frameCount() : 0;
  return {false};
}

P::Suspend P::await_transform(WaitUntil w) {
  if (w.condition()) return {true};
  wait = WaitKind::Condition;
  condition = std::move(w.condition);
  return {false};
}

P::Suspend P::await_transform(Routine&& childRoutine) {
  CoHandle c = childRoutine.Release();
  if (!c) return {true};
  if (Routine::Begin(c, clock)) {
    c.destroy();
    return {true};
  }
  child = c;
  wait = WaitKind::Child;
  return {false};
}

bool Routine::Begin(CoHandle h, const Time* clock) {
  h.promise().clock = clock;
  h.resume();
  return h.promise().finished;
}

bool Routine::Advance(CoHandle h) {
  P& p = h.promise();
  if (p.finished) return true;
  const Time* clock = p.clock;
  switch (p.wait) {
    case WaitKind::None:
      break;
    case WaitKind::Frame:
      if (clock && clock->frameCount() <= p.frame) return false;
      break;
    case WaitKind::Seconds:
      if (clock && clock->time() + kTimeEpsilon < p.until) return false;
      break;
    case WaitKind::Realtime:
      if (clock && clock->unscaledTime() + kTimeEpsilon < p.until) return false;
      break;
    case WaitKind::Condition:
      if (!p.condition()) return false;
      p.condition = nullptr;
      break;
    case WaitKind::Child:
      if (!Advance(p.child)) return false;
      p.child.destroy();
      p.child = {};
      break;
  }
  p.wait = WaitKind::None;
  h.resume();
  return p.finished;
}

}  // namespace engine
