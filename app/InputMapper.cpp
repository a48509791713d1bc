/*
 * Translates SDL events into the engine's queued pointer, key and text input. Keyboard, gamepad
 * buttons and the left stick all end in Press, which counts how many sources hold a key, so that
 * the game sees one press and one release. Mouse and touch share one pointer, in drawable pixels
 * with y pointing up. SetSizes supplies the scale for both and has to follow each change of the
 * window. Opened gamepads are kept by instance id until they are removed or the mapper is
 * destroyed.
 */
#include "InputMapper.h"

#include "engine/Log.h"

namespace app {

using engine::Key;

namespace {

// Scancodes name positions on the keyboard, so the WASD block stays in place on other layouts.
// Unmapped keys give Unknown, which Press drops.
Key FromScancode(SDL_Scancode s) {
  switch (s) {
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_A:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_D:
      return Key::Right;
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_W:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_S:
      return Key::Down;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      return Key::Back;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Return;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_DELETE:
      return Key::Delete;
    case SDL_SCANCODE_HOME:
      return Key::Home;
    case SDL_SCANCODE_END:
      return Key::End;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    default:
      return Key::Unknown;
  }
}

Key FromPadButton(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    case SDL_CONTROLLER_BUTTON_A:
      return Key::Space;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return Key::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return Key::Return;
    default:
      return Key::Unknown;
  }
}

// A stick counts as pushed past half way and as released below a third, so that a thumb
// resting near the threshold does not flicker.
constexpr float kPush = 0.5f, kRelease = 0.33f;

}  // namespace

InputMapper::~InputMapper() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

void InputMapper::SetSizes(int windowWidth, int windowHeight, int drawableWidth,
                           int drawableHeight) {
  // At least 1, because FromWindow divides by the window size, and a size can be reported as zero.
  windowW_ = std::max(windowWidth, 1);
  windowH_ = std::max(windowHeight, 1);
  drawW_ = std::max(drawableWidth, 1);
  drawH_ = std::max(drawableHeight, 1);
  input_.SetScreenSize(drawW_, drawH_);
}

// Scales from window units to drawable pixels and flips y. With a window of 800x600 and a drawable
// of 1600x1200, (100, 50) becomes (200, 1100).
engine::Vector2 InputMapper::FromWindow(int x, int y) const {
  float sx = static_cast<float>(drawW_) / static_cast<float>(windowW_);
  float sy = static_cast<float>(drawH_) / static_cast<float>(windowH_);
  return {static_cast<float>(x) * sx, static_cast<float>(drawH_) - static_cast<float>(y) * sy};
}

// With the left arrow and A both held, the count goes 1, 2, and letting one go leaves 1: the
// release is queued when the second goes up. A release with no holder is ignored, so the count
// never drops below zero.
void InputMapper::Press(Key key, bool down) {
  if (key == Key::Unknown) return;
  int& n = holders_[static_cast<size_t>(key)];
  if (down) {
    if (n++ == 0) input_.QueueKey(key, true);
  } else if (n > 0) {
    if (--n == 0) input_.QueueKey(key, false);
  }
}

// Between the two thresholds the last direction stands: 0.6 presses Right, 0.4 keeps it, 0.3 lets
// it go.
void InputMapper::StickAxis(int axis, float value) {
  int& dir = stick_[static_cast<size_t>(axis)];
  int wanted = dir;
  if (value > kPush)
    wanted = 1;
  else if (value < -kPush)
    wanted = -1;
  else if (value > -kRelease && value < kRelease)
    wanted = 0;
  if (wanted == dir) return;
  // SDL's vertical axis points down.
  Key negative = axis == 0 ? Key::Left : Key::Up;
  Key positive = axis == 0 ? Key::Right : Key::Down;
  // The old direction is released before the new one is pressed, so a stick thrown from -0.8 to
  // 0.8 in one event gives Left up, then Right down.
  if (dir != 0) Press(dir < 0 ? negative : positive, false);
  if (wanted != 0) Press(wanted < 0 ? negative : positive, true);
  dir = wanted;
}

void InputMapper::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches come as finger events; SDL's mouse copies of them are left out.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
      input_.QueuePointer(FromWindow(e.button.x, e.button.y), mouseDown_);
      break;
    case SDL_MOUSEMOTION:
      // A mouse move during a touch would queue the pointer with the mouse's button state and
      // could end the touch.
      if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) break;
      input_.QueuePointer(FromWindow(e.motion.x, e.motion.y), mouseDown_);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The first finger down owns the pointer until it lifts; events of other fingers are
      // dropped.
      if (e.type == SDL_FINGERDOWN && !fingerDown_) {
        finger_ = e.tfinger.fingerId;
        fingerDown_ = true;
      }
      if (!fingerDown_ || e.tfinger.fingerId != finger_) break;
      // Cleared before the pointer is queued, so the lift goes out as a release at the finger's
      // last position.
      if (e.type == SDL_FINGERUP) fingerDown_ = false;
      // Touch positions run from 0 to 1 with y down: y 0.25 on a height of 1200 becomes 900.
      engine::Vector2 p{e.tfinger.x * static_cast<float>(drawW_),
                        (1.0f - e.tfinger.y) * static_cast<float>(drawH_)};
      input_.QueuePointer(p, fingerDown_);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // A repeat would raise the holder count with no release to match it, and the key would stay
      // down.
      if (e.key.repeat) break;
      Press(FromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      input_.QueueText(e.text.text);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        // The added event carries a device index, the removed event an instance id, so the map is
        // keyed by the id.
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        engine::Log::Info(std::string("input: gamepad ") + SDL_GameControllerName(pad));
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      Press(FromPadButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        StickAxis(e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1,
                  static_cast<float>(e.caxis.value) / 32767.0f);
      break;
    default:
      break;
  }
}

}  // namespace app
