#include "Options.h"

#include <charconv>

namespace app {

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}
}  // namespace

std::string HelpText() {
  return "Usage: lanerush [options]\n"
         "\n"
         "  --headless          run without a window, sound or network\n"
         "  --frames N          number of frames to step in headless mode (default 600)\n"
         "  --seed S            seed of the random generator (default 1)\n"
         "  --frame-time SEC    simulated seconds per frame in headless mode (default 1/60)\n"
         "  --data-dir PATH     folder of the profile and device identifier\n"
         "                      (default $LANERUSH_DATA_DIR, else $XDG_DATA_HOME/lanerush)\n"
         "  --help              show this text\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--help" || a == "-h") {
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
    } else if (a == "--seed") {
      const std::string* v = value("--seed");
      if (!v) return std::nullopt;
      if (!ParseNumber(*v, o.seed)) {
        error = "--seed expects a whole number, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--frame-time") {
      const std::string* v = value("--frame-time");
      if (!v) return std::nullopt;
      if (!ParseNumber(*v, o.frameSeconds) || !(o.frameSeconds > 0 && o.frameSeconds <= 1)) {
        error = "--frame-time expects seconds between 0 and 1, not '" + *v + "'";
        return std::nullopt;
      }
    } else if (a == "--data-dir") {
      const std::string* v = value("--data-dir");
      if (!v) return std::nullopt;
      o.dataDir = *v;
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return std::nullopt;
    }
  }
  return o;
}

}  // namespace app
