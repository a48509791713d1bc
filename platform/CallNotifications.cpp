/*
 * Works out the delay until the next reminder and replaces the pending notification with a new
 * one. Start reads the local weekday and clock, CountToDate and minDate give the number of days,
 * and SecondOnDate gives the offset from now to an entry's time of day. Their sum in seconds is
 * the delay.
 */
#include "CallNotifications.h"

#include <ctime>

#include "engine/WallClock.h"
#include "floor/AllLanguages.h"

namespace {
// A number of one or two digits in `text` at `at`, below `limit`; moves `at` past it.
int Field(const std::string& text, size_t& at, int limit) {
  const size_t start = at;
  int value = 0;
  while (at < text.size() && at - start < 2 && text[at] >= '0' && text[at] <= '9')
    value = value * 10 + (text[at++] - '0');
  // No digit, or a value at or over the limit, gives -1. Reading stops after two digits, so
  // "190:00" yields 19 and the caller then misses its colon.
  return at == start || value >= limit ? -1 : value;
}
}  // namespace

// "19:30" gives 19 * 3600 + 30 * 60 = 70200. Seconds are optional, but whatever follows the minute
// must be a colon and seconds with nothing behind them.
int CallNotifications::ParseTimeOfDay(const std::string& text) {
  size_t at = 0;
  const int hour = Field(text, at, 24);
  if (hour < 0 || at >= text.size() || text[at++] != ':') return -1;
  const int minute = Field(text, at, 60);
  if (minute < 0) return -1;
  int second = 0;
  if (at < text.size()) {
    if (text[at++] != ':') return -1;
    second = Field(text, at, 60);
    if (second < 0 || at != text.size()) return -1;
  }
  return hour * 3600 + minute * 60 + second;
}

int CallNotifications::CountToDate(int m) const {
  // Days count from 1 here, so day d is entry d - 1, and a count above 7 wraps once: 9 becomes 2.
  const int d = m <= 7 ? m : m - 7;
  const int size = static_cast<int>(dayOfWeek.size());
  int p = d - 1;
  while (p >= 0 && p < size && !dayOfWeek[p].alowRemind) ++p;
  // With d = 2 the search starts at entry 1; if entry 3 is the first to allow a reminder, k is 1
  // and 2 days are added.
  const int k = p - d;
  if (k != -1) return k + 1;
  if (d - 1 < 1) return 0;
  for (int i = 0; i <= d - 2 && i < size; ++i)
    if (dayOfWeek[i].alowRemind) return i;
  return d - 1;
}

long long CallNotifications::SecondOnDate(int position, const std::tm& now) const {
  int at = 0;  // midnight
  const int size = static_cast<int>(dayOfWeek.size());
  // Sparse allowing entries can count past the week's end: the count goes on in the next week.
  if (size > 0) {
    const int entry = ((position % size) + size) % size;
    at = ParseTimeOfDay(dayOfWeek[entry].time);
    if (at < 0) at = 0;
  }
  return at - (now.tm_hour * 3600LL + now.tm_min * 60LL + now.tm_sec);
}

void CallNotifications::Start() {
  engine::Notifications& notifications = world().device().notifications();
  notifications.CancelNotification(kNotificationId);
  const std::time_t clock = engine::WallClock::Now();
  std::tm now{};
  localtime_r(&clock, &now);
  // tm_wday runs from 0 on Sunday to 6, so the default minDate of 4 passes counts from 4 to 10.
  const int w = now.tm_wday;
  const int r = CountToDate(minDate + w);
  const int n = r + minDate;
  const long long t = SecondOnDate(n - 1, now);
  // At 20:00, with n = 4 and an entry at 19:00, t is -3600 and the delay is 345600 - 3600 = 342000
  // seconds.
  timeDelay = static_cast<int>(t + n * 86400LL);
  engine::Log::Debug("=====\nRimind after: " + std::to_string(n) +
                     " days count down: " + std::to_string(timeDelay) + " secs\n======");
  engine::NotificationLook look;
  look.title = AllLanguages::Text(AllLanguages::notifiTitle);
  look.text = AllLanguages::Text(AllLanguages::notifiContent);
  look.red = 255;
  look.green = 68;
  look.blue = 68;
  look.alpha = 255;
  look.sound = look.vibrate = look.lights = true;
  look.largeIcon = "app_icon";
  if (loopRemind)
    notifications.SendRepeatingNotification(kNotificationId, timeDelay, timeDelay, look);
  else
    notifications.SendNotification(kNotificationId, timeDelay, look, true);
}
