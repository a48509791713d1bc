// Turns the page's events into the engine's input, as the desktop's InputMapper does with SDL's:
//   - the first finger on the canvas, or the left mouse button, is the pointer (the browser
//     counts CSS pixels from the canvas's top-left corner, the engine drawn pixels from the
//     bottom-left one);
//   - the arrow keys and W A S D (by position) are the engine keys Left, Right, Up and Down, the
//     four swipes; Space a double tap; Escape the back key; Return, Backspace, Delete, Home, End
//     and Tab edit the focused input field, and typed characters go to it as text.
// Touches on the canvas do not scroll or zoom the page.
#pragma once

#include <emscripten/html5.h>

#include <array>

#include "engine/Input.h"

namespace web {

class BrowserInput {
 public:
  // Listens on the canvas of the given selector ("#canvas") and on the window for keys.
  BrowserInput(engine::Input& input, const char* canvas);
  ~BrowserInput();
  BrowserInput(const BrowserInput&) = delete;
  BrowserInput& operator=(const BrowserInput&) = delete;

  // The canvas's size in CSS pixels and in drawn pixels (they differ on dense screens).
  void SetSizes(double cssWidth, double cssHeight, int drawWidth, int drawHeight);

 private:
  static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
  static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
  static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
  engine::Vector2 FromCanvas(double x, double y) const;

  engine::Input& input_;
  const char* canvas_;
  std::array<bool, static_cast<size_t>(engine::Key::Count)> held_{};
  int finger_ = 0;
  bool fingerDown_ = false;
  bool mouseDown_ = false;
  double cssW_ = 1, cssH_ = 1;
  int drawW_ = 1, drawH_ = 1;
};

}  // namespace web
