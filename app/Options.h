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
  int frames = 600;
  uint64_t seed = 1;
  double frameSeconds = 1.0 / 60.0;
  std::string dataDir;
};

// Parses argv; on a bad option returns nothing and fills `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string HelpText();

}  // namespace app
