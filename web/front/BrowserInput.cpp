/*
 * Registers static callbacks for the page's touch, mouse and key events, each handed this object
 * as user data, and queues what they report on the engine's input. Positions go through
 * FromCanvas, which relies on the sizes last given to SetSizes. The mouse is ignored while a
 * finger is down, and held_ lets through only real changes of a key.
 */
#include "BrowserInput.h"

#include <algorithm>
#include <cstring>

namespace web {

using engine::Key;

namespace {

// By position on the keyboard (KeyboardEvent.code), so other layouts play the same.
Key FromCode(const char* code) {
  struct Entry {
    const char* code;
    Key key;
  };
  static constexpr Entry kKeys[] = {
      {"ArrowLeft", Key::Left},
      {"KeyA", Key::Left},
      {"ArrowRight", Key::Right},
      {"KeyD", Key::Right},
      {"ArrowUp", Key::Up},
      {"KeyW", Key::Up},
      {"ArrowDown", Key::Down},
      {"KeyS", Key::Down},
      {"Space", Key::Space},
      {"Escape", Key::Back},
      {"BrowserBack", Key::Back},
      {"Enter", Key::Return},
      {"NumpadEnter", Key::Return},
      {"Backspace", Key::Backspace},
      {"Delete", Key::Delete},
      {"Home", Key::Home},
      {"End", Key::End},
      {"Tab", Key::Tab},
  };
  for (const Entry& e : kKeys)
    if (std::strcmp(code, e.code) == 0) return e.key;
  // Codes outside the table end here, and OnKey leaves those keys to the browser.
  return Key::Unknown;
}

}  // namespace

BrowserInput::BrowserInput(engine::Input& input, const char* canvas)
    : input_(input), canvas_(canvas) {
  // The browser holds `this` from here on, so the object must stay at its address until the
  // listeners are removed.
  emscripten_set_touchstart_callback(canvas_, this, true, OnTouch);
  emscripten_set_touchmove_callback(canvas_, this, true, OnTouch);
  emscripten_set_touchend_callback(canvas_, this, true, OnTouch);
  emscripten_set_touchcancel_callback(canvas_, this, true, OnTouch);
  emscripten_set_mousedown_callback(canvas_, this, true, OnMouse);
  emscripten_set_mousemove_callback(canvas_, this, true, OnMouse);
  emscripten_set_mouseup_callback(canvas_, this, true, OnMouse);
  emscripten_set_mouseleave_callback(canvas_, this, true, OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKey);
  emscripten_set_keypress_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKey);
}

BrowserInput::~BrowserInput() {
  // Clears every listener set through Emscripten's HTML5 API, including those set elsewhere in the
  // program, so no callback can arrive with a dead pointer.
  emscripten_html5_remove_all_event_listeners();
}

void BrowserInput::SetSizes(double cssWidth, double cssHeight, int drawWidth, int drawHeight) {
  // At least 1, because FromCanvas divides by these and a hidden canvas measures 0.
  cssW_ = std::max(cssWidth, 1.0);
  cssH_ = std::max(cssHeight, 1.0);
  drawW_ = std::max(drawWidth, 1);
  drawH_ = std::max(drawHeight, 1);
  input_.SetScreenSize(drawW_, drawH_);
}

engine::Vector2 BrowserInput::FromCanvas(double x, double y) const {
  // Scales to drawn pixels and flips y. With a canvas of 400 by 800 CSS pixels drawn at 800 by
  // 1600, a touch at (100, 200) becomes (200, 1200).
  return {static_cast<float>(x / cssW_ * drawW_), static_cast<float>(drawH_ - y / cssH_ * drawH_)};
}

EM_BOOL BrowserInput::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto& in = *static_cast<BrowserInput*>(self);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    // The first finger down owns the pointer until it lifts. Others are skipped meanwhile, and one
    // still resting afterwards does not take over: that needs a new touchstart.
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && !in.fingerDown_) {
      in.finger_ = t.identifier;
      in.fingerDown_ = true;
    }
    if (!in.fingerDown_ || t.identifier != in.finger_) continue;
    // Cleared before queuing, so the release is sent with the finger's last position.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
      in.fingerDown_ = false;
    in.input_.QueuePointer(in.FromCanvas(t.targetX, t.targetY), in.fingerDown_);
  }
  return EM_TRUE;  // no scrolling, zooming or copied mouse events
}

EM_BOOL BrowserInput::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto& in = *static_cast<BrowserInput*>(self);
  if (in.fingerDown_) return EM_FALSE;
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      if (e->button != 0) return EM_FALSE;
      in.mouseDown_ = true;
      break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (e->button != 0) return EM_FALSE;
      in.mouseDown_ = false;
      break;
    case EMSCRIPTEN_EVENT_MOUSELEAVE:
      // A drag that leaves the canvas ends there, as a lifted finger would.
      if (!in.mouseDown_) return EM_FALSE;
      in.mouseDown_ = false;
      break;
    // A move keeps mouseDown_ as it is: a drag is queued as pressed, a hover as released.
    default:
      break;
  }
  in.input_.QueuePointer(in.FromCanvas(e->targetX, e->targetY), in.mouseDown_);
  return EM_TRUE;
}

EM_BOOL BrowserInput::OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  auto& in = *static_cast<BrowserInput*>(self);
  // Ctrl and Meta combinations are shortcuts, not text, and Enter is dropped here because its
  // charCode is 13.
  if (type == EMSCRIPTEN_EVENT_KEYPRESS) {
    // Printable characters only: the editing keys come as Key presses.
    if (e->charCode >= 32 && e->key[0] && !e->ctrlKey && !e->metaKey) in.input_.QueueText(e->key);
    return EM_FALSE;
  }
  const Key key = FromCode(e->code);
  if (key == Key::Unknown) return EM_FALSE;
  const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  bool& held = in.held_[static_cast<size_t>(key)];
  // A key held down repeats its keydown; the repeats find held already true and queue nothing, so
  // one press gives one down and one up.
  if (held != down) in.input_.QueueKey(key, down);
  held = down;
  // Arrows and Space would scroll the page; the keys that type text must still reach keypress.
  return key != Key::Space && key != Key::Backspace && key != Key::Return;
}

}  // namespace web
