// The return reminder: at every start of the game the pending reminder (id 1) is cancelled and
// scheduled anew, some days later at the time of day of an entry of dayOfWeek, so a player who
// comes back before it is due is never reminded.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "engine/Engine.h"

// One entry of the reminder's week (scene data).
struct DayOfWeek {
  std::string dayName;
  bool alowRemind = false;  // a reminder may fall on this entry
  std::string time;         // a time of day such as "19:00"
};

class CallNotifications : public engine::Script<CallNotifications> {
 public:
  static constexpr int kNotificationId = 1;

  void Start() override;

  // The days to add to the weekday count m (the start's weekday plus minDate) before the
  // reminder finds an entry that allows it.
  int CountToDate(int m) const;
  // Seconds from the current time of day `now` to the time of entry `position` (midnight when
  // its text does not read as a time; may be negative).
  long long SecondOnDate(int position, const std::tm& now) const;
  // A time of day "H:MM" or "H:MM:SS" as seconds after midnight, or -1.
  static int ParseTimeOfDay(const std::string& text);

  std::vector<DayOfWeek> dayOfWeek;  // seven entries, from content/data/reminders.json
  int minDate = 4;                   // the least number of days until the reminder
  int timeDelay = 10;                // seconds until the reminder, recomputed at every start
  bool loopRemind = true;            // the reminder repeats
};
