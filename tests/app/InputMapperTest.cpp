// SDL's events as the game hears them: keys and pad buttons as the four swipes, the double tap
// and the back key; the mouse and the first finger as the pointer, counted from the bottom left.
#include "InputMapper.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Engine.h"

namespace {

using engine::Key;

// Feeds hand-built SDL events through app::InputMapper into the input of an engine::World and
// checks what the game would read there. Each test sends events, steps the world once and only
// then asks for keys or the pointer, because an answer such as "pressed in this frame" belongs to
// one step. The window is 240 by 400 units over 480 by 800 pixels, so a position is doubled and
// its height counted up from the bottom. World and mapper live for one test: held keys and fingers
// carry over between steps, but not between tests.
class InputMapperTest : public ::testing::Test {
 protected:
  InputMapperTest() { mapper.SetSizes(240, 400, 480, 800); }  // a screen of two pixels per unit

  void Send(const SDL_Event& e) { mapper.Handle(e); }
  void Frame() { world.Step(1.0 / 60.0); }

  // The rest of the event stays zero, so the mapper has only the type, the scancode and the repeat
  // flag to go by.
  static SDL_Event KeyEvent(SDL_Scancode code, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  static SDL_Event Pad(Uint8 button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = button;
    return e;
  }
  // SDL's axis values run from -32768 to 32767, with left and up negative.
  static SDL_Event Stick(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
  }

  // Declared before the mapper because members are built in this order and the mapper's
  // initialiser calls world.input().
  engine::World world{
      engine::WorldOptions{1, std::filesystem::temp_directory_path() / "lanerush-input-test"}};
  app::InputMapper mapper{world.input()};
};

// Several sources share a key (the left arrow, A and the stick all give Left) and one world serves
// the whole table, so each case has to let go of its key before the next can show a fresh press.
TEST_F(InputMapperTest, KeysAndPadButtonsBecomeTheGamesKeys) {
  struct Case {
    SDL_Event press, release;
    Key key;
  };
  const Case cases[] = {
      {KeyEvent(SDL_SCANCODE_LEFT, true), KeyEvent(SDL_SCANCODE_LEFT, false), Key::Left},
      {KeyEvent(SDL_SCANCODE_A, true), KeyEvent(SDL_SCANCODE_A, false), Key::Left},
      {KeyEvent(SDL_SCANCODE_D, true), KeyEvent(SDL_SCANCODE_D, false), Key::Right},
      {KeyEvent(SDL_SCANCODE_W, true), KeyEvent(SDL_SCANCODE_W, false), Key::Up},
      {KeyEvent(SDL_SCANCODE_DOWN, true), KeyEvent(SDL_SCANCODE_DOWN, false), Key::Down},
      {KeyEvent(SDL_SCANCODE_SPACE, true), KeyEvent(SDL_SCANCODE_SPACE, false), Key::Space},
      {KeyEvent(SDL_SCANCODE_ESCAPE, true), KeyEvent(SDL_SCANCODE_ESCAPE, false), Key::Back},
      {KeyEvent(SDL_SCANCODE_AC_BACK, true), KeyEvent(SDL_SCANCODE_AC_BACK, false), Key::Back},
      {Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true), Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false),
       Key::Right},
      {Pad(SDL_CONTROLLER_BUTTON_A, true), Pad(SDL_CONTROLLER_BUTTON_A, false), Key::Space},
      {Pad(SDL_CONTROLLER_BUTTON_B, true), Pad(SDL_CONTROLLER_BUTTON_B, false), Key::Back},
      {Stick(SDL_CONTROLLER_AXIS_LEFTY, -30000), Stick(SDL_CONTROLLER_AXIS_LEFTY, 0), Key::Up},
      {Stick(SDL_CONTROLLER_AXIS_LEFTX, -30000), Stick(SDL_CONTROLLER_AXIS_LEFTX, 100), Key::Left},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    Send(cases[i].press);
    Frame();
    EXPECT_TRUE(world.input().GetKeyDown(cases[i].key));
    // A stick need not return to exactly 0 to let go: the last case comes back only to 100.
    Send(cases[i].release);
    Frame();
    EXPECT_TRUE(world.input().GetKeyUp(cases[i].key));
    EXPECT_FALSE(world.input().GetKey(cases[i].key));
  }
}

// The key goes down with its first source and up with its last, so overlapping sources give one
// press and one release.
TEST_F(InputMapperTest, AKeyHeldByTwoSourcesIsReleasedByTheLastAndRepeatsAreIgnored) {
  Send(KeyEvent(SDL_SCANCODE_LEFT, true));
  Send(KeyEvent(SDL_SCANCODE_A, true));
  // SDL sends such repeats while a key stays down. Were this one counted as another hold of A, the
  // single release of A below would leave Left stuck.
  Send(KeyEvent(SDL_SCANCODE_A, true, true));
  Frame();
  EXPECT_TRUE(world.input().GetKeyDown(Key::Left));
  // A still holds Left, so this release must not reach the game.
  Send(KeyEvent(SDL_SCANCODE_LEFT, false));
  Frame();
  EXPECT_TRUE(world.input().GetKey(Key::Left));
  Frame();
  EXPECT_FALSE(world.input().GetKeyDown(Key::Left));  // the repeat was no second press
  Send(KeyEvent(SDL_SCANCODE_A, false));
  Frame();
  EXPECT_FALSE(world.input().GetKey(Key::Left));

  // A stick near its threshold does not flicker: pushed past half, released only below a third.
  Send(Stick(SDL_CONTROLLER_AXIS_LEFTX, 20000));
  Frame();
  EXPECT_TRUE(world.input().GetKey(Key::Right));
  // 14000 of 32767 is about 0.43: too little to press from rest, but enough to keep the key that
  // 20000 (about 0.61) pressed. The 9000 below is about 0.27 and lets go.
  Send(Stick(SDL_CONTROLLER_AXIS_LEFTX, 14000));
  Frame();
  EXPECT_TRUE(world.input().GetKey(Key::Right));
  Send(Stick(SDL_CONTROLLER_AXIS_LEFTX, 9000));
  Frame();
  EXPECT_FALSE(world.input().GetKey(Key::Right));
}

TEST_F(InputMapperTest, MouseAndFingerAreThePointerInPixelsFromTheBottomLeft) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 60;  // window units: 120 pixels across, 400 - 2 * 100 = 600 up
  down.button.y = 100;
  Send(down);
  Frame();
  EXPECT_TRUE(world.input().GetPointerDown());
  EXPECT_EQ(world.input().pointerPosition().x, 120.0f);
  EXPECT_EQ(world.input().pointerPosition().y, 600.0f);
  // Copied from the press, so button and place stay the same and only the type differs.
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  Send(up);
  Frame();
  EXPECT_TRUE(world.input().GetPointerUp());

  // The first finger leads; a second one is ignored until the first lifts.
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  // A finger's place is a share of the window from the top left: 0.25 * 480 = 120 across and (1 -
  // 0.75) * 800 = 200 up.
  finger.tfinger.x = 0.25f;
  finger.tfinger.y = 0.75f;
  Send(finger);
  SDL_Event other = finger;
  other.tfinger.fingerId = 8;
  // If this finger moved the pointer, it would read 0.9 * 480 = 432 across instead of 120.
  other.tfinger.x = 0.9f;
  Send(other);
  Frame();
  EXPECT_TRUE(world.input().GetPointer());
  EXPECT_EQ(world.input().pointerPosition().x, 120.0f);
  EXPECT_EQ(world.input().pointerPosition().y, 200.0f);
  // Finger 8 is still down here, so the pointer going up shows that it does not take over from the
  // first.
  finger.type = SDL_FINGERUP;
  Send(finger);
  Frame();
  EXPECT_FALSE(world.input().GetPointer());
}

// Reading only the latest state at each step would lose a gesture that begins and ends between two
// steps, so the events must arrive as a list in the order they were sent.
TEST_F(InputMapperTest, AFlickWithinOneFrameReachesTheGameAsItsPressMovesAndRelease) {
  using engine::PointerInputEvent;
  struct Device {
    Uint32 down, move, up;
  };
  // A mouse drag and a finger's flick, each wholly between two frames.
  for (const Device& d : {Device{SDL_MOUSEBUTTONDOWN, SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP},
                          Device{SDL_FINGERDOWN, SDL_FINGERMOTION, SDL_FINGERUP}}) {
    SCOPED_TRACE(d.down);
    // Takes window units for both devices. A finger's are divided by 240 and 400 into shares, so
    // one list of expected pixels serves both.
    auto event = [&](Uint32 type, int x, int y) {
      SDL_Event e{};
      e.type = type;
      if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
      } else if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
      } else {
        e.tfinger.fingerId = 3;
        e.tfinger.x = static_cast<float>(x) / 240.0f;
        e.tfinger.y = static_cast<float>(y) / 400.0f;
      }
      return e;
    };
    Send(event(d.down, 60, 200));
    Send(event(d.move, 90, 200));
    Send(event(d.move, 120, 190));
    Send(event(d.up, 150, 190));
    Frame();
    // The third point, (120, 190) in the window, becomes 120 * 2 = 240 across and 800 - 190 * 2 =
    // 420 up.
    const std::vector<PointerInputEvent> expected = {{PointerInputEvent::Press, {120, 400}},
                                                     {PointerInputEvent::Move, {180, 400}},
                                                     {PointerInputEvent::Move, {240, 420}},
                                                     {PointerInputEvent::Release, {300, 420}}};
    const std::vector<PointerInputEvent>& got = world.input().pointerEvents();
    // Stops on a different count, since the loop indexes both lists together.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, expected[i].kind) << i;
      // A finger comes as a share of the window: pixels within rounding.
      EXPECT_NEAR(got[i].position.x, expected[i].position.x, 1e-3f) << i;
      EXPECT_NEAR(got[i].position.y, expected[i].position.y, 1e-3f) << i;
    }
    // Both edges show in the same step, although the release was sent before the step began.
    EXPECT_TRUE(world.input().GetPointerDown());
    EXPECT_TRUE(world.input().GetPointerUp());
    // A step without input ends this device's frame before the next one sends its press. `got`
    // refers to the input's own list, so it is read before this.
    Frame();
  }
}

}  // namespace
