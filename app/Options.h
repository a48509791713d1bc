// Command-line options of the lanerush executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  bool help = false;
  // Frames to step: headless 600 unless given; the window runs until it is closed (0) unless
  // given; a screenshot is taken after 60 unless given.
  int frames = 0;
  bool framesGiven = false;
  uint64_t seed = 1;
  double frameSeconds = 1.0 / 60.0;
  std::string dataDir;

  // ---- headless autoplay ----
  // A bot plays `runs` runs (on a fresh profile unless a data folder is given) and the runner
  // prints each run and the frame figures of steady running.
  bool autoplay = false;
  int runs = 3;
  bool runsGiven = false;
  bool revive = false;      // the bot pays keys to revive while it has them
  bool hoverboard = false;  // the bot rides a hoverboard early in each run
  // Seconds of play in a run after which the bot stops dodging, so that every run ends.
  double giveUpSeconds = 240;
  bool giveUpGiven = false;

  // ---- headless race (RaceRunner.h) ----
  bool race = false;
  std::string raceName;     // the player's name in the race; empty: the profile's
  double raceCrash = 0;     // seconds after the start the hero crashes; 0: the bot dodges
  double raceSeconds = 60;  // wall-clock seconds at most
  bool raceAvatar = false;  // the player has an avatar picture of his own to send
  // ---- replays ----
  // Writes the replay of the last run that ended to this file (window or headless autoplay).
  std::string record;
  // Plays this replay: in the window at its recorded frame durations, headless as fast as it
  // can (with dumpState, printing the run's end state as JSON).
  std::string replay;
  bool dumpState = false;
  // With replay: plays the recorded frames offscreen into this video file (VideoExport.h).
  std::string exportVideo;
  int64_t thumbnailFrame = -1;  // the frame of the replay its thumbnail shows; -1: the first

  // ---- headless save loop ----
  // Reads the profile as a launch does, prints its totals, then saves growing totals this many
  // times, printing each: the program a kill-during-save test runs and kills. -1: not asked.
  int saveLoop = -1;

  // ---- window ----
  // The scene to start with instead of the game's first one ("test": the renderer's test scene).
  std::string scene;
  // Renders `frames` frames (each `frameSeconds` long, so the picture is the same every time)
  // and writes the last one to this PNG file.
  std::string screenshot;
  int width = 480, height = 800;
  bool fullscreen = false;
  bool vsync = false;
  // Frames per second at most, on top of the game's target frame rate; 0: no cap of our own.
  int fpsCap = 0;

  // Scripted input for pictures of boxes and pages: at the start of frame `frame` (counted from
  // 1) a key is pressed for one frame, or the pointer taps at a point in the reference screen
  // of 480 x 800 units (x from the left, y from the top), scaled to the window.
  struct ScriptedInput {
    int frame = 0;
    std::string key;  // "back", "left", "right", "up", "down", "space", "return"; empty: a tap
    float x = 0, y = 0;
  };
  std::vector<ScriptedInput> script;
  // The share of the window's sides the 3D scene is drawn at, stretched over the window (the
  // interface keeps the full resolution); 0: chosen from the window's size.
  float renderScale = 0;
  // The scaled scene filtered as it is stretched (else in blocks of pixels).
  bool smoothStretch = true;
};

// Parses argv; on a bad option returns nothing and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string HelpText();
// Whether a key name may be given to --press.
bool IsScriptKey(const std::string& name);

}  // namespace app
