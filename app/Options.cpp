/*
 * Turns the command-line words into an Options value in two passes, or into an error text and no
 * value. The first pass walks the words in order, and each value is converted and range-checked as
 * it is read, so a bad one ends parsing at once. The second pass looks at the finished Options for
 * combinations that cannot work together, which makes the order of the options irrelevant to those
 * checks. Last, the frame count gets a default that depends on the mode. Several checks rely on
 * defaults that mean "not asked" (-1, 0 or an empty string).
 */
#include "Options.h"

#include <algorithm>
#include <charconv>

#include "GameSetup.h"

namespace app {

namespace {
// Succeeds only when the whole text is one number. std::from_chars skips no leading spaces,
// accepts no plus sign and ignores the locale, so the decimal separator is always a point. `out`
// may already be overwritten when this returns false: "12x" stores 12 and then fails because
// parsing stopped before the end.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  // Overflow and empty text set `ec`; trailing characters leave `p` short of `end`. Both tests are
  // needed.
  return ec == std::errc() && p == end;
}
}  // namespace

// The comparison is exact, so "Left" is refused. An empty name is refused too, which matters
// because an empty key marks a tap in the script.
bool IsScriptKey(const std::string& name) {
  for (const char* k : {"back", "left", "right", "up", "down", "space", "return"})
    if (name == k) return true;
  return false;
}

// The defaults and ranges in this text are typed by hand. When a default in Options or a limit in
// ParseOptions changes, change it here as well.
std::string HelpText() {
  return "Usage: lanerush [options]\n"
         "\n"
         "  --headless          run without a window, sound or network\n"
         "  --frames N          frames to step headless (default 600); the window stops after N\n"
         "                      (default: when it is closed)\n"
         "  --scene NAME        start with this scene ('test': lit boxes and text in two scripts)\n"
         "  --screenshot FILE   render --frames frames (default 60) and save the last one as PNG\n"
         "  --fullscreen        open the window full screen\n"
         "  --size WxH          window size in pixels (default 480x800)\n"
         "  --vsync             wait for the display's vertical sync (off by default)\n"
         "  --fps-cap N         at most N frames per second\n"
         "  --press KEY@N       press KEY (back, left, right, up, down, space, return) at frame N\n"
         "  --tap X,Y@N         tap at X,Y of the 480x800 reference screen (from the top left)\n"
         "                      at frame N; both may be given many times\n"
         "  --render-scale S    draw the 3D scene at S (0.25 to 1) of the window's resolution\n"
         "                      and stretch it; the interface stays sharp (default: 1 up to\n"
         "                      540x960 pixels, less for larger windows)\n"
         "  --render-filter F   how the scaled scene is stretched: linear (default, smooth) or\n"
         "                      nearest (blocks of pixels)\n"
         "  --seed S            seed of the random generator (default 1)\n"
         "  --frame-time SEC    simulated seconds per frame in headless mode (default 1/60)\n"
         "  --data-dir PATH     folder of the profile and device identifier\n"
         "                      (default $LANERUSH_DATA_DIR, else $XDG_DATA_HOME/lanerush)\n"
         "  --autoplay          headless: a bot plays runs on a fresh profile (or --data-dir)\n"
         "                      and the frame cost and heap allocations of running are printed\n"
         "  --runs N            runs the bot plays (default 3)\n"
         "  --revive            the bot pays keys to revive while it has them (a fresh\n"
         "                      profile is given 10)\n"
         "  --hoverboard        the bot rides a hoverboard from a second into each run, while\n"
         "                      the profile has one (a fresh profile has five)\n"
         "  --give-up SEC       seconds of play after which the bot stops dodging (default 240)\n"
         "  --race              headless: look for an opponent at random on the room server,\n"
         "                      race once and print the race's events\n"
         "  --race-name NAME    the player's name in the race\n"
         "  --race-crash SEC    crash SEC seconds after the race starts (default: dodge)\n"
         "  --race-seconds SEC  give up after SEC seconds of wall time (default 60)\n"
         "  --race-avatar       send a picture of one's own as the avatar\n"
         "  --record FILE       write the replay of the last run that ended to FILE (the\n"
         "                      window, or --headless --autoplay)\n"
         "  --replay FILE       play a replay: in the window at its recorded pace (space\n"
         "                      pauses, F plays twice as fast, Escape or Q quits); headless\n"
         "                      as fast as it can\n"
         "  --dump-state        with --headless --replay: print the run's end state as JSON\n"
         "  --export-video OUT  with --replay: play the recorded frames offscreen at 60 frames\n"
         "                      a second into the video file OUT (.mp4) and its first frame\n"
         "                      into OUT's .png, then exit (0 once both are written)\n"
         "  --thumbnail-frame N with --export-video: the replay's frame N makes the .png\n"
         "  --save-loop N       headless: read the profile of --data-dir, print its totals, then\n"
         "                      save growing totals N times (for tests that kill it mid-save)\n"
         "  --help              show this text\n";
}

// `args` must not contain the program's name, since its first element is already read as an
// option. `error` is written only on failure, and a half-filled Options is never returned.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the word after the current option and moves `i` onto it, so the loop's own increment
    // then lands on the next option. The word is taken whatever it looks like: in "--scene
    // --headless" the scene's name is "--headless". The pointer refers into `args`, and null means
    // `error` is already set.
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a later unknown option or a bad combination still yields an
      // error instead of the help.
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      const std::string* v = value("--frames");
      if (!v) return std::nullopt;
      if (!ParseNumber(*v, o.frames) || o.frames < 0) {
        error = "--frames expects a whole number of frames, not '" + *v + "'";
        return std::nullopt;
      }
      // Remembered separately because 0 is a valid count, and the default chosen at the end must
      // not replace it.
      o.framesGiven = true;
    } else if (a == "--scene") {
      const std::string* v = value("--scene");
      if (!v) return std::nullopt;
      o.scene = *v;
    } else if (a == "--screenshot") {
      const std::string* v = value("--screenshot");
      if (!v) return std::nullopt;
      o.screenshot = *v;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--vsync") {
      o.vsync = true;
    } else if (a == "--size") {
      const std::string* v = value("--size");
      if (!v) return std::nullopt;
      size_t x = v->find('x');
      // The test for a missing 'x' has to come first, as npos + 1 would wrap to 0. "480x800"
      // splits at 3 into "480" and "800"; "480x800x2" leaves "800x2" for the height, which fails
      // as a number.
      if (x == std::string::npos || !ParseNumber(v->substr(0, x), o.width) ||
          !ParseNumber(v->substr(x + 1), o.height) || o.width < 64 || o.height < 64 ||
          o.width > 8192 || o.height > 8192) {
        error = "--size expects WIDTHxHEIGHT in pixels (64 to 8192), not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--fps-cap") {
      const std::string* v = value("--fps-cap");
      if (!v) return std::nullopt;
      if (!ParseNumber(*v, o.fpsCap) || o.fpsCap < 1 || o.fpsCap > 1000) {
        error = "--fps-cap expects frames per second between 1 and 1000, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--render-scale") {
      const std::string* v = value("--render-scale");
      if (!v) return std::nullopt;
      // The range is written as a negated "inside" test because from_chars also reads "nan", for
      // which every comparison is false. Testing for "outside" would let it through. The other
      // fractional ranges below do the same.
      if (!ParseNumber(*v, o.renderScale) || !(o.renderScale >= 0.25f && o.renderScale <= 1)) {
        error = "--render-scale expects a share of the resolution from 0.25 to 1, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--render-filter") {
      const std::string* v = value("--render-filter");
      if (!v) return std::nullopt;
      if (*v != "linear" && *v != "nearest") {
        error = "--render-filter expects linear or nearest, not '" + *v + "'";
        return std::nullopt;
      }
      o.smoothStretch = *v == "linear";
    } else if (a == "--seed") {
      const std::string* v = value("--seed");
      if (!v) return std::nullopt;
      // The seed is unsigned with 64 bits, so a minus sign or a larger number is refused and not
      // wrapped around.
      if (!ParseNumber(*v, o.seed)) {
        error = "--seed expects a whole number, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--frame-time") {
      const std::string* v = value("--frame-time");
      if (!v) return std::nullopt;
      // Only a decimal number works here: "1/30" stops at the slash and is refused.
      if (!ParseNumber(*v, o.frameSeconds) || !(o.frameSeconds > 0 && o.frameSeconds <= 1)) {
        error = "--frame-time expects seconds between 0 and 1, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--press" || a == "--tap") {
      const std::string* v = value(a.c_str());
      if (!v) return std::nullopt;
      Options::ScriptedInput in;
      const size_t at = v->rfind('@');
      // Frames count from 1, so frame 0 is refused. `ok` carries the result through the steps
      // below, so that every malformed form ends in the one message.
      bool ok =
          at != std::string::npos && ParseNumber(v->substr(at + 1), in.frame) && in.frame >= 1;
      if (ok && a == "--press") {
        in.key = v->substr(0, at);
        ok = IsScriptKey(in.key);
      } else if (ok) {
        // For "100,200@30" the comma is at 3 and the '@' at 7: x is "100", y is the 3 characters
        // from 4, "200", and the frame is 30. A missing comma is npos, the largest size_t, so
        // `comma < at` refuses that as well. The key stays empty, which marks the entry as a tap.
        const size_t comma = v->find(',');
        ok = comma < at && ParseNumber(v->substr(0, comma), in.x) &&
             ParseNumber(v->substr(comma + 1, at - comma - 1), in.y);
      }
      if (!ok) {
        error = a + (a == "--press" ? " expects KEY@FRAME" : " expects X,Y@FRAME") + ", not '" +
                *v + "'";
        return std::nullopt;
      }
      // Entries keep the order of the command line, which need not be the order of their frames.
      o.script.push_back(in);
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--revive") {
      o.revive = true;
    } else if (a == "--hoverboard") {
      o.hoverboard = true;
    } else if (a == "--runs") {
      const std::string* v = value("--runs");
      if (!v) return std::nullopt;
      if (!ParseNumber(*v, o.runs) || o.runs < 1) {
        error = "--runs expects a whole number of runs from 1, not '" + *v + "'";
        return std::nullopt;
      }
      o.runsGiven = true;
    } else if (a == "--give-up") {
      const std::string* v = value("--give-up");
      if (!v) return std::nullopt;
      if (!ParseNumber(*v, o.giveUpSeconds) || !(o.giveUpSeconds > 0 && o.giveUpSeconds <= 3600)) {
        error = "--give-up expects seconds between 0 and 3600, not '" + *v + "'";
        return std::nullopt;
      }
      o.giveUpGiven = true;
    } else if (a == "--race") {
      o.race = true;
    } else if (a == "--race-avatar") {
      o.raceAvatar = true;
    } else if (a == "--race-name") {
      const std::string* v = value("--race-name");
      if (!v) return std::nullopt;
      o.raceName = *v;
    } else if (a == "--race-crash" || a == "--race-seconds") {
      const std::string* v = value(a.c_str());
      if (!v) return std::nullopt;
      // Both options share one range check; the reference picks the field to fill. Zero is
      // refused, so a crash time above 0 later proves that the option was given.
      double& into = a == "--race-crash" ? o.raceCrash : o.raceSeconds;
      if (!ParseNumber(*v, into) || !(into > 0 && into <= 600)) {
        error = a + " expects seconds between 0 and 600, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--save-loop") {
      const std::string* v = value("--save-loop");
      if (!v) return std::nullopt;
      // Zero saves is a valid request, so the checks below ask for `>= 0`, with -1 left to mean
      // "not asked".
      if (!ParseNumber(*v, o.saveLoop) || o.saveLoop < 0) {
        error = "--save-loop expects a whole number of saves from 0, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--record" || a == "--replay") {
      const std::string* v = value(a.c_str());
      if (!v) return std::nullopt;
      // An empty name would look like an option that was never given to the checks after the loop.
      if (v->empty()) {
        error = a + " expects a file name";
        return std::nullopt;
      }
      (a == "--record" ? o.record : o.replay) = *v;
    } else if (a == "--export-video") {
      const std::string* v = value("--export-video");
      if (!v) return std::nullopt;
      if (v->empty()) {
        error = "--export-video expects a file name";
        return std::nullopt;
      }
      o.exportVideo = *v;
    } else if (a == "--thumbnail-frame") {
      const std::string* v = value("--thumbnail-frame");
      if (!v) return std::nullopt;
      if (!ParseNumber(*v, o.thumbnailFrame) || o.thumbnailFrame < 0) {
        error = "--thumbnail-frame expects a frame number from 0, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--dump-state") {
      o.dumpState = true;
    } else if (a == "--data-dir") {
      const std::string* v = value("--data-dir");
      if (!v) return std::nullopt;
      o.dataDir = *v;
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  // From here on only combinations are checked. The first one that fails decides the message, and
  // later checks can count on the earlier ones having passed.
  if (!o.screenshot.empty() && o.headless) {
    error = "--screenshot needs the window; leave out --headless";
    return std::nullopt;
  }
  if (!o.scene.empty()) {
    // The name is checked against the registered list, and the error prints that list so the user
    // can pick from it.
    const std::vector<std::string> names = SceneNames();
    if (std::find(names.begin(), names.end(), o.scene) == names.end()) {
      error = "there is no scene '" + o.scene + "'; the scenes are:";
      for (const std::string& n : names) error += " " + n;
      return std::nullopt;
    }
    if (o.autoplay) {
      error = "--autoplay plays the game from its start; leave out --scene";
      return std::nullopt;
    }
  }
  if (o.autoplay && !o.headless) {
    error = "--autoplay runs without a window; add --headless";
    return std::nullopt;
  }
  // The defaults of 3 runs and 240 seconds are valid values themselves, so only the "given" flags
  // can tell whether the user asked for them.
  if ((o.runsGiven || o.revive || o.hoverboard || o.giveUpGiven) && !o.autoplay) {
    error = "--runs, --revive, --hoverboard and --give-up are for --autoplay";
    return std::nullopt;
  }
  if (o.race && (!o.headless || o.autoplay || o.saveLoop >= 0 || !o.scene.empty())) {
    error = "--race runs headless, from the game's start, without --autoplay or --save-loop";
    return std::nullopt;
  }
  if ((!o.raceName.empty() || o.raceCrash > 0 || o.raceAvatar) && !o.race) {
    error = "--race-name, --race-crash and --race-avatar are for --race";
    return std::nullopt;
  }
  // A data folder must be named explicitly, so the loop does not fall back on a default one for
  // its saves.
  if (o.saveLoop >= 0 && (!o.headless || o.autoplay || o.dataDir.empty())) {
    error = "--save-loop runs headless, without --autoplay, on a --data-dir";
    return std::nullopt;
  }
  if (!o.script.empty() && o.headless) {
    error = "--press and --tap are for the window; leave out --headless";
    return std::nullopt;
  }
  if (!o.replay.empty() && (o.autoplay || !o.scene.empty() || !o.screenshot.empty() ||
                            !o.record.empty() || o.saveLoop >= 0 || !o.script.empty())) {
    error =
        "--replay plays a recorded run by itself; leave out --autoplay, --scene, "
        "--screenshot, --record, --save-loop, --press and --tap";
    return std::nullopt;
  }
  if (o.dumpState && (!o.headless || o.replay.empty())) {
    error = "--dump-state is for --headless --replay FILE";
    return std::nullopt;
  }
  if (!o.exportVideo.empty() && (o.replay.empty() || o.headless || o.dumpState)) {
    error = "--export-video is for --replay FILE in a window (it draws offscreen)";
    return std::nullopt;
  }
  // Frame 0 is a real choice, hence `>= 0`. Since exporting already requires a replay, this check
  // needs no test for one.
  if (o.thumbnailFrame >= 0 && o.exportVideo.empty()) {
    error = "--thumbnail-frame is for --export-video";
    return std::nullopt;
  }
  // In a window there are runs to record without a bot; headless, --autoplay has to supply them.
  if (!o.record.empty() && o.headless && !o.autoplay) {
    error = "--record needs runs to record: headless, add --autoplay";
    return std::nullopt;
  }
  // A screenshot gets 60 frames, other headless runs 600, and a window 0, which means until it is
  // closed. An explicit "--frames 0" is left alone.
  if (!o.framesGiven) o.frames = !o.screenshot.empty() ? 60 : o.headless ? 600 : 0;
  return o;
}

}  // namespace app
