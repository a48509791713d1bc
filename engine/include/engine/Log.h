// One place for the engine's and the game's log lines. The default sink writes to standard
// error; tests and the front-end may install their own.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

namespace Log {
using Sink = std::function<void(LogLevel, std::string_view)>;

// Replaces the sink; an empty function restores the standard-error sink.
void SetSink(Sink sink);
// Lines below this level are dropped (default Info).
void SetLevel(LogLevel level);
LogLevel Level();

void Write(LogLevel level, std::string_view message);
inline void Debug(std::string_view m) {
  Write(LogLevel::Debug, m);
}
inline void Info(std::string_view m) {
  Write(LogLevel::Info, m);
}
inline void Warning(std::string_view m) {
  Write(LogLevel::Warning, m);
}
inline void Error(std::string_view m) {
  Write(LogLevel::Error, m);
}
}  // namespace Log

}  // namespace engine
