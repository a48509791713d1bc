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
  if (width > 0) screenWidth_ = width;
  if (height > 0) screenHeight_ = height;
}

void Input::BeginFrame() {
  pointerDown_ = pointerUp_ = false;
  pointerEvents_.clear();
  for (KeyState& k : keys_) k.down = k.up = false;
  for (const Event& e : queue_) {
    if (e.kind == Event::Pointer) {
      PointerInputEvent::Kind kind = e.pressed == pointerHeld_ ? PointerInputEvent::Move
                                     : e.pressed               ? PointerInputEvent::Press
                                                               : PointerInputEvent::Release;
      // A repeat of where the pointer already is tells nothing.
      if (kind != PointerInputEvent::Move || !(e.position == pointer_))
        pointerEvents_.push_back({kind, e.position});
      pointer_ = e.position;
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
  text_.swap(queuedText_);
  queuedText_.clear();
}

}  // namespace engine
