// Pointer, keys and screen size. The front-end (or a test) queues events between frames; the
// world applies them at the start of the next frame, so that "pressed this frame" and
// "released this frame" hold for exactly one frame each.
//
// The per-frame pointer state (pointerPosition, GetPointerDown, GetPointer, GetPointerUp) says
// where the pointer ended the frame. A quick flick can press, move and lift within one frame;
// pointerEvents() keeps every press, move and release of the frame in the order they came, so
// a gesture reader can see the whole stroke:
//   for (const engine::PointerInputEvent& e : world().input().pointerEvents())
//     if (e.kind == engine::PointerInputEvent::Press) start = e.position;
//     else if (e.kind == engine::PointerInputEvent::Release) Swipe(e.position - start);
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class Key {
  Unknown = 0,
  Back,  // Escape on a desktop, the back button on a phone
  Left,
  Right,
  Up,
  Down,
  Space,
  Return,
  Backspace,
  Delete,
  Home,
  End,
  Tab,
  Count
};

// One change of the pointer within a frame, in screen pixels (origin at the bottom-left).
struct PointerInputEvent {
  enum Kind : uint8_t {
    Press,    // went down here
    Move,     // moved here, held or not (a mouse moves without its button down)
    Release,  // went up here
  };
  Kind kind = Move;
  Vector2 position;
  bool operator==(const PointerInputEvent&) const = default;
};

// One event as the host queued it, before the frame read it: what a replay records and queues
// again to give the game the same frame.
struct QueuedInputEvent {
  enum Kind : uint8_t { Pointer, KeyEvent, Screen };
  Kind kind = Pointer;
  bool pressed = false;    // Pointer, KeyEvent
  Key key = Key::Unknown;  // KeyEvent
  Vector2 position;        // Pointer: screen pixels; Screen: width and height in pixels
  bool operator==(const QueuedInputEvent&) const = default;
};

class Input {
 public:
  // ---- host side ----
  // Pointer position in screen pixels, origin at the bottom-left corner.
  void QueuePointer(Vector2 position, bool pressed);
  void QueueKey(Key key, bool pressed);
  // Text typed since the last frame (UTF-8), for focused input fields.
  void QueueText(const std::string& utf8);
  void SetScreenSize(int width, int height);
  // Queues an event recorded with appliedEvents(): the next frame reads it as the first did.
  void Queue(const QueuedInputEvent& event);

  // What is held between frames: the pointer and the keys. A replay that starts in the middle of
  // a session sets the state its recording had then.
  struct HeldState {
    Vector2 pointer;
    bool pointerHeld = false;
    std::array<bool, static_cast<size_t>(Key::Count)> keys{};
    bool operator==(const HeldState&) const = default;
  };
  HeldState heldState() const;
  void SetHeldState(const HeldState& state);

  // ---- game side ----
  Vector2 pointerPosition() const { return pointer_; }
  bool GetPointerDown() const { return pointerDown_; }
  bool GetPointer() const { return pointerHeld_; }
  bool GetPointerUp() const { return pointerUp_; }
  // This frame's presses, moves and releases, oldest first (empty when the pointer did nothing).
  const std::vector<PointerInputEvent>& pointerEvents() const { return pointerEvents_; }
  bool GetKeyDown(Key k) const { return keys_[Index(k)].down; }
  bool GetKey(Key k) const { return keys_[Index(k)].held; }
  bool GetKeyUp(Key k) const { return keys_[Index(k)].up; }
  const std::string& textThisFrame() const { return text_; }
  // Every event this frame read, in the order queued (screen size changes included; typed text
  // is not: no run reads it).
  const std::vector<QueuedInputEvent>& appliedEvents() const { return applied_; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  // Applies the queued events; called by the world at the start of a frame.
  void BeginFrame();

 private:
  struct KeyState {
    bool held = false, down = false, up = false;
  };
  struct Event {
    enum Kind { Pointer, KeyEvent, Screen } kind;
    Vector2 position;
    Key key;
    bool pressed;
  };
  static size_t Index(Key k) {
    size_t i = static_cast<size_t>(k);
    return i < static_cast<size_t>(Key::Count) ? i : 0;
  }

  std::vector<Event> queue_;
  std::vector<QueuedInputEvent> applied_;
  std::vector<PointerInputEvent> pointerEvents_;
  std::string queuedText_, text_;
  Vector2 pointer_{};
  bool pointerDown_ = false, pointerHeld_ = false, pointerUp_ = false;
  std::array<KeyState, static_cast<size_t>(Key::Count)> keys_{};
  int screenWidth_ = 480, screenHeight_ = 800;
};

}  // namespace engine
