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
  // Headless: frames to step. In the window: 0 runs until the window closes, N stops after N.
  int frames = 600;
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
  bool revive = false;  // the bot pays keys to revive while it has them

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
  // The share of the window's sides the 3D scene is drawn at, stretched over the window (the
  // interface keeps the full resolution); 0: chosen from the window's size.
  float renderScale = 0;
  // The scaled scene filtered as it is stretched (else in blocks of pixels, which is faster).
  bool smoothStretch = true;
};

// Parses argv; on a bad option returns nothing and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string HelpText();

}  // namespace app
