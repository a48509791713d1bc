// How long each mode runs when --frames is left out, and that --frames wins when given.
#include "Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Hands argument lists to app::ParseOptions and checks what comes back: the options, or nothing
// and an error text. This first test reads the frame count of accepted lines. The later ones share
// ExpectParses, which looks only at acceptance and the error's wording, so parsed values that
// matter need checks of their own, as the race test has.
TEST(Options, TheWindowRunsUntilClosedUnlessFramesAreGiven) {
  struct Case {
    std::vector<std::string> args;
    int frames;  // 0: until the window is closed
  } cases[] = {
      {{}, 0},
      {{"--size", "540x960"}, 0},
      {{"--frames", "90"}, 90},
      {{"--headless"}, 600},
      {{"--headless", "--frames", "12"}, 12},
      {{"--screenshot", "shot.png"}, 60},
      {{"--screenshot", "shot.png", "--frames", "3"}, 3},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    std::string error;
    std::optional<app::Options> o = app::ParseOptions(c.args, error);
    // Stops on a refusal, as the next line reads through the optional.
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->frames, c.frames);
  }
}

struct ParseCase {
  std::vector<std::string> args;
  const char* error;  // empty: accepted
};

// Each command line is accepted, or refused with an error containing the case's text.
template <size_t N>
void ExpectParses(const ParseCase (&cases)[N]) {
  for (const ParseCase& c : cases) {
    // Only the last argument names the case in a failure, and back() needs at least one.
    SCOPED_TRACE(c.args.back());
    std::string error;
    std::optional<app::Options> o = app::ParseOptions(c.args, error);
    // The first character is the terminating zero exactly when no error is expected.
    EXPECT_EQ(o.has_value(), *c.error == 0);
    // Searching for an empty text succeeds at position 0, so this line can fail only for cases
    // that expect a refusal.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// The last case names a scene that is accepted elsewhere in the table; there it is the combination
// with --autoplay that is refused.
TEST(Options, AnUnknownSceneIsAnErrorThatListsTheScenes) {
  const ParseCase cases[] = {
      {{"--scene", "test"}, ""},
      {{"--scene", "MainGame"}, ""},
      {{"--headless", "--scene", "Loading"}, ""},
      {{"--scene", "nope"}, "there is no scene 'nope'; the scenes are: Loading MainGame test"},
      {{"--headless", "--scene", "nope"}, "there is no scene 'nope'"},
      {{"--headless", "--autoplay", "--scene", "test"}, "leave out --scene"},
  };
  ExpectParses(cases);
}

// The race needs --headless, and its details need --race. A crash time of 0 lies outside the
// accepted range, while 2.5 is inside and keeps its fraction.
TEST(Options, TheHeadlessRaceTakesItsOwnOptionsOnly) {
  const ParseCase cases[] = {
      {{"--headless", "--race", "--race-name", "Ann", "--race-crash", "2.5", "--race-avatar"}, ""},
      {{"--headless", "--race", "--race-seconds", "30"}, ""},
      {{"--race"}, "--race runs headless"},
      {{"--headless", "--race", "--autoplay"}, "without --autoplay"},
      {{"--headless", "--race-name", "Ann"}, "are for --race"},
      {{"--headless", "--race", "--race-crash", "0"}, "between 0 and 600"},
      {{"--headless", "--race", "--race-seconds", "soon"}, "not 'soon'"},
  };
  ExpectParses(cases);
  std::string error;
  const auto o = app::ParseOptions({"--headless", "--race", "--race-crash", "2.5"}, error);
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->race);
  EXPECT_EQ(o->raceCrash, 2.5);
  // --race-seconds is left out above, so this is its default.
  EXPECT_EQ(o->raceSeconds, 60);
}

// The options form a chain: --thumbnail-frame needs --export-video, which needs --replay and a
// window. A negative frame is refused with the value quoted in the error.
TEST(Options, AVideoIsExportedFromAReplayInTheWindowOnly) {
  const ParseCase cases[] = {
      {{"--replay", "r.recording", "--export-video", "r.mp4"}, ""},
      {{"--replay", "r.recording", "--export-video", "r.mp4", "--thumbnail-frame", "90"}, ""},
      {{"--export-video", "r.mp4"}, "is for --replay FILE"},
      {{"--headless", "--replay", "r.recording", "--export-video", "r.mp4"}, "in a window"},
      {{"--replay", "r.recording", "--thumbnail-frame", "9"}, "is for --export-video"},
      {{"--replay", "r", "--export-video", "r.mp4", "--thumbnail-frame", "-1"}, "not '-1'"},
  };
  ExpectParses(cases);
}

}  // namespace
