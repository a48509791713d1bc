// Turns SDL's events into the engine's input:
//   - the left mouse button and the first finger on a touch screen are the pointer (SDL counts
//     pixels from the top-left corner, the engine from the bottom-left one);
//   - the arrow keys and W A S D (by position, so other keyboard layouts work the same) are the
//     engine keys Left, Right, Up and Down, which the game reads as the four swipes;
//   - Space is the engine key Space, which the game reads as a double tap (it boards the
//     hoverboard on a desktop the way two quick taps do on a phone);
//   - Escape and the back button of an Android-style device are the engine key Back;
//   - a gamepad's d-pad and left stick give the same four keys, its A button Space, its B and
//     Back buttons Back, Start Return;
//   - typed text goes to the focused input field through Input::QueueText, and Return,
//     Backspace, Delete, Home, End and Tab are passed on for editing.
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <unordered_map>

#include "engine/Input.h"

namespace app {

class InputMapper {
 public:
  explicit InputMapper(engine::Input& input) : input_(input) {}
  ~InputMapper();
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;

  // The window's size in its own units and in drawn pixels (they differ on dense screens).
  void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  void Handle(const SDL_Event& event);

 private:
  // Several sources may hold one engine key (A and Left, the stick and the d-pad): it is
  // pressed when the first takes it and released when the last lets go.
  void Press(engine::Key key, bool down);
  void StickAxis(int axis, float value);
  engine::Vector2 FromWindow(int x, int y) const;

  engine::Input& input_;
  std::array<int, static_cast<size_t>(engine::Key::Count)> holders_{};
  std::unordered_map<SDL_JoystickID, SDL_GameController*> pads_;
  // Which way each stick axis is pushed: -1, 0, 1.
  std::array<int, 2> stick_{};
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
  bool mouseDown_ = false;
  int windowW_ = 1, windowH_ = 1, drawW_ = 1, drawH_ = 1;
};

}  // namespace app
