/*
 * Collects input as it arrives and turns it into per-frame state. The Queue functions only append,
 * and BeginFrame replays the queue in order against the held state, deriving the down and up flags
 * that last for one frame. It also leaves a record of the applied events in the form that Queue
 * accepts. Only the screen size skips the wait.
 */
#include "engine/Input.h"

namespace engine {

void Input::QueuePointer(Vector2 position, bool pressed) {
  queue_.push_back({Event::Pointer, position, Key::Unknown, pressed});
}

void Input::QueueKey(Key key, bool pressed) {
  queue_.push_back({Event::KeyEvent, {}, key, pressed});
}

void Input::QueueText(const std::string& utf8) {
  queuedText_ += utf8;
}

void Input::SetScreenSize(int width, int height) {
  // A width or height of zero or less leaves the size in use as it was, and an unchanged size
  // queues nothing.
  const bool changed =
      (width > 0 && width != screenWidth_) || (height > 0 && height != screenHeight_);
  if (width > 0) screenWidth_ = width;
  if (height > 0) screenHeight_ = height;
  // A change is noted for the next frame's record only: the size itself takes effect at once.
  if (changed)
    queue_.push_back({Event::Screen,
                      {static_cast<float>(width), static_cast<float>(height)},
                      Key::Unknown,
                      false});
}

void Input::Queue(const QueuedInputEvent& event) {
  switch (event.kind) {
    case QueuedInputEvent::Pointer:
      QueuePointer(event.position, event.pressed);
      break;
    case QueuedInputEvent::KeyEvent:
      QueueKey(event.key, event.pressed);
      break;
    case QueuedInputEvent::Screen:
      SetScreenSize(static_cast<int>(event.position.x), static_cast<int>(event.position.y));
      break;
  }
}

Input::HeldState Input::heldState() const {
  HeldState s;
  s.pointer = pointer_;
  s.pointerHeld = pointerHeld_;
  for (size_t i = 0; i < keys_.size(); ++i) s.keys[i] = keys_[i].held;
  return s;
}

// Sets no down or up flags: a key restored as held gives no new down when a press for it is queued
// next.
void Input::SetHeldState(const HeldState& state) {
  pointer_ = state.pointer;
  pointerHeld_ = state.pointerHeld;
  for (size_t i = 0; i < keys_.size(); ++i) keys_[i].held = state.keys[i];
}

void Input::BeginFrame() {
  pointerDown_ = pointerUp_ = false;
  pointerEvents_.clear();
  applied_.clear();
  for (KeyState& k : keys_) k.down = k.up = false;
  for (const Event& e : queue_) {
    QueuedInputEvent record;
    record.kind = e.kind == Event::Pointer    ? QueuedInputEvent::Pointer
                  : e.kind == Event::KeyEvent ? QueuedInputEvent::KeyEvent
                                              : QueuedInputEvent::Screen;
    record.pressed = e.pressed;
    record.key = e.key;
    record.position = e.position;
    applied_.push_back(record);
    if (e.kind == Event::Screen) continue;
    if (e.kind == Event::Pointer) {
      // The held state before this event decides the kind, so this must run before pointerHeld_ is
      // updated. A pressed event while already held is a Move.
      PointerInputEvent::Kind kind = e.pressed == pointerHeld_ ? PointerInputEvent::Move
                                     : e.pressed               ? PointerInputEvent::Press
                                                               : PointerInputEvent::Release;
      // A repeat of where the pointer already is tells nothing.
      if (kind != PointerInputEvent::Move || !(e.position == pointer_))
        pointerEvents_.push_back({kind, e.position});
      pointer_ = e.position;
      // The flags add up over the queue: a press and a release within one frame leave both set and
      // pointerHeld_ false, so a quick click is not lost.
      if (e.pressed && !pointerHeld_) pointerDown_ = true;
      if (!e.pressed && pointerHeld_) pointerUp_ = true;
      pointerHeld_ = e.pressed;
    } else {
      KeyState& k = keys_[Index(e.key)];
      if (e.pressed && !k.held) k.down = true;
      if (!e.pressed && k.held) k.up = true;
      k.held = e.pressed;
    }
  }
  queue_.clear();
  // The swap hands over the new text and leaves last frame's in the queue string, hence the clear.
  text_.swap(queuedText_);
  queuedText_.clear();
}

}  // namespace engine
