// Routines: C++20 coroutines owned by a component.
//
//   engine::Routine Blink() {
//     co_await engine::WaitSeconds(0.5f);   // game time; paused by time scale 0
//     co_await engine::WaitFrame();          // the next frame's routine phase
//     co_await engine::WaitUntil([&] { return ready; });
//     co_await *request;                     // anything with bool IsDone() const
//     co_await OtherRoutine();               // runs it to its end first
//   }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first wait, then resumes in the routine phase of the frame
// (after delayed calls). It stops when its owner's object is deactivated or its owner destroyed,
// or by StopRoutine / StopAllRoutines. Nothing is resumed from another thread.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Time;

struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
};
// Waits in unscaled time: runs on while the time scale is 0 (pause boxes).
struct WaitSecondsRealtime {
  float seconds;
  explicit WaitSecondsRealtime(float s) : seconds(s) {}
};
struct WaitFrame {};
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
};

template <class T>
concept Awaitable = requires(const T& t) {
  { t.IsDone() } -> std::convertible_to<bool>;
};

class Routine {
 public:
  struct promise_type;
  using CoHandle = std::coroutine_handle<promise_type>;

  enum class WaitKind { None, Frame, Seconds, Realtime, Condition, Child };

  struct promise_type {
    const Time* clock = nullptr;
    WaitKind wait = WaitKind::None;
    double until = 0;
    int64_t frame = 0;
    std::function<bool()> condition;
    CoHandle child;
    bool finished = false;

    ~promise_type() {
      if (child) child.destroy();
    }
    Routine get_return_object() { return Routine(CoHandle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() { finished = true; }
    void unhandled_exception();

    // Each wait records what it waits for; the scheduler tests it every frame.
    struct Suspend {
      bool ready;
      bool await_ready() const noexcept { return ready; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Suspend await_transform(WaitSeconds w);
    Suspend await_transform(WaitSecondsRealtime w);
    Suspend await_transform(WaitFrame);
    Suspend await_transform(WaitUntil w);
    Suspend await_transform(Routine&& child);
    template <Awaitable T>
    Suspend await_transform(const T& request) {
      return await_transform(WaitUntil([&request] { return static_cast<bool>(request.IsDone()); }));
    }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(h_); }
  // Hands the coroutine over to the scheduler.
  CoHandle Release() { return std::exchange(h_, {}); }

  // Scheduler side: resumes the coroutine if what it waits for has happened; returns true once
  // it has finished. `clock` is the world's time.
  static bool Advance(CoHandle h);
  // Runs the coroutine up to its first wait; true when it already finished.
  static bool Begin(CoHandle h, const Time* clock);

 private:
  explicit Routine(CoHandle h) : h_(h) {}
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  CoHandle h_;
};

// Identifies a started routine for StopRoutine; 0 is none.
using RoutineId = uint64_t;

}  // namespace engine
