/*
 * Filters messages by level and passes the rest to one process-wide sink, or to stderr while none
 * is set.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine::Log {
namespace {
Sink& CurrentSink() {
  static Sink sink;
  return sink;
}
LogLevel& CurrentLevel() {
  static LogLevel level = LogLevel::Info;
  return level;
}
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}
}  // namespace

void SetSink(Sink sink) {
  CurrentSink() = std::move(sink);
}
void SetLevel(LogLevel level) {
  CurrentLevel() = level;
}
LogLevel Level() {
  return CurrentLevel();
}

void Write(LogLevel level, std::string_view message) {
  if (level < CurrentLevel()) return;
  // The sink gets the bare message and its level; the prefix is added for stderr only. Setting an
  // empty sink brings stderr back.
  if (CurrentSink()) {
    CurrentSink()(level, message);
    return;
  }
  // A string_view need not end in a zero, so the length is passed along.
  std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(message.size()),
               message.data());
}
}  // namespace engine::Log
