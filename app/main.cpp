// lanerush: the game. Opens its window by default; --headless steps it without one.
#include <cstdio>
#include <string>
#include <vector>

#include "HeadlessRunner.h"
#include "Options.h"
#include "WindowRunner.h"
#include "content/DataError.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "lanerush: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::HelpText().c_str(), stdout);
    return 0;
  }
  try {
    if (options->headless) return app::RunHeadless(*options);
    return app::RunWindow(*options);
  } catch (const content::DataError& e) {
    // A broken data file: the game does not start on guessed values.
    std::fprintf(stderr, "lanerush: %s\n", e.what());
    return 3;
  }
}
