// The calendar time of the device, the one source the game reads the date from (the daily
// offers, the gift cooldowns). Tests set it to make "tomorrow" happen without waiting a day:
//   engine::WallClock::Set(someTime);  ...  engine::WallClock::Reset();
#pragma once

#include <ctime>
#include <optional>

namespace engine {

class WallClock {
 public:
  // Seconds since the epoch: the time set by a test, else the system's.
  static std::time_t Now() { return fixed().value_or(std::time(nullptr)); }
  static void Set(std::time_t at) { fixed() = at; }
  static void Reset() { fixed().reset(); }

 private:
  static std::optional<std::time_t>& fixed() {
    static std::optional<std::time_t> at;
    return at;
  }
};

}  // namespace engine
