// The return reminder: its due day and time from the start's weekday and the week's entries,
// and the one pending reminder replaced, not added, at each start of the game.
#include <cstdlib>
#include <ctime>
#include <string>

#include "GameFixture.h"
#include "engine/WallClock.h"
#include "floor/AllLanguages.h"
#include "platform/CallNotifications.h"

namespace {

using testing_support::GameFixture;

// The calendar in UTC while it lives, so that local dates in the test read as written.
class UtcClock {
 public:
  UtcClock() {
    const char* tz = std::getenv("TZ");
    // The value is copied because the setenv below may overwrite what getenv points to. had_ keeps
    // an unset TZ apart from one set to an empty text.
    if (tz) saved_ = tz, had_ = true;
    setenv("TZ", "UTC", 1);
    // The C library rereads TZ here; without this call localtime_r could go on with the former
    // zone.
    tzset();
  }
  ~UtcClock() {
    if (had_)
      setenv("TZ", saved_.c_str(), 1);
    else
      unsetenv("TZ");
    // The restored zone takes effect here, and the reset after it keeps a time set by one test
    // from reaching the next.
    tzset();
    engine::WallClock::Reset();
  }
  // 2025-01-01 is a Wednesday.
  static std::time_t At(int dayOfJanuary, int hour, int minute = 0) {
    // Zeroed fields leave the seconds at 0. The year counts from 1900, so 125 is 2025, and month 0
    // is January; timegm reads the fields as UTC whatever TZ says.
    std::tm t{};
    t.tm_year = 125;
    t.tm_mon = 0;
    t.tm_mday = dayOfJanuary;
    t.tm_hour = hour;
    t.tm_min = minute;
    return timegm(&t);
  }

 private:
  std::string saved_;
  bool had_ = false;
};

class Reminder : public GameFixture {
 protected:
  // Entry 3 alone takes the caller's time and the other six get 09:30, so a delay shows whether
  // entry 3 supplied the time. Start is left to the caller.
  CallNotifications* Make(const bool (&allow)[7], const char* timeOfEntry3 = "20:00") {
    auto* c = world().CreateObject("Reminder")->AddComponent<CallNotifications>();
    const char* names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int i = 0; i < 7; ++i)
      c->dayOfWeek.push_back({names[i], allow[i], i == 3 ? timeOfEntry3 : "09:30"});
    return c;
  }
  static constexpr bool kEveryDay[7] = {true, true, true, true, true, true, true};
  // A member, so the zone is restored even when an ASSERT leaves a test early.
  UtcClock clock;
};

TEST_F(Reminder, TheDelayCountsToTheEntrysTimeSomeDaysAhead) {
  struct Case {
    const char* what;
    bool allow[7];
    const char* time3;
    std::time_t now;
    int days;
    // Seconds from now to the due time. Wednesday 21:00 to 20:00 is -3600, plus 4 days of 86400
    // gives 342000. The Sunday case ends at 09:30, 1800 before the hour it started: 604800 - 1800
    // = 603000.
    long long delay;
  } cases[] = {
      {"Wednesday 10:00, every day",
       {1, 1, 1, 1, 1, 1, 1},
       "20:00",
       UtcClock::At(1, 10),
       4,
       36000 + 4 * 86400LL},
      {"Wednesday 21:00: the time of day lies behind",
       {1, 1, 1, 1, 1, 1, 1},
       "20:00",
       UtcClock::At(1, 21),
       4,
       342000},
      {"seconds count too",
       {1, 1, 1, 1, 1, 1, 1},
       "20:00:30",
       UtcClock::At(1, 10),
       4,
       36030 + 4 * 86400LL},
      {"a time that does not read is midnight",
       {1, 1, 1, 1, 1, 1, 1},
       "evening",
       UtcClock::At(1, 10),
       4,
       -36000 + 4 * 86400LL},
      {"Sunday, only Saturday allowed: two days more",
       {0, 0, 0, 0, 0, 0, 1},
       "20:00",
       UtcClock::At(5, 10),
       7,
       7 * 86400LL - 36000 + 9 * 3600 + 1800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before Start, because the due time is checked against this moment.
    engine::WallClock::Set(c.now);
    CallNotifications* reminder = Make(c.allow, c.time3);
    reminder->Start();
    EXPECT_EQ(reminder->timeDelay, c.delay);
    const auto pending = world().device().notifications().pending();
    // All cases share one world, yet one reminder may be pending after each. ASSERT stops before
    // pending[0] is read from an empty list.
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].due, c.now + c.delay);
    EXPECT_EQ(pending[0].repeatSeconds, c.delay) << "it repeats at the same delay";
    world().DestroyImmediate(&reminder->gameObject());
  }
}

TEST_F(Reminder, CountToDateWalksToTheFirstAllowingEntry) {
  struct Case {
    bool allow[7];
    // m counts entries from 1: m = 4 begins at entry 3, and three steps lead to entry 6. With m =
    // 7 the expected 2 matches the two refusing entries at the start of the week, and m = 10, past
    // the last entry, gives 0.
    int m, count;
  } cases[] = {
      {{1, 1, 1, 1, 1, 1, 1}, 4, 0}, {{1, 1, 1, 1, 1, 1, 1}, 10, 0},
      {{1, 0, 0, 0, 0, 0, 1}, 4, 3},  // from entry 3 to entry 6
      {{0, 0, 0, 0, 0, 0, 0}, 4, 4},  // none allows: to the end of the week
      {{0, 1, 1, 1, 1, 1, 1}, 1, 1}, {{1, 0, 0, 0, 0, 0, 0}, 1, 0},
      {{0, 0, 1, 1, 1, 1, 1}, 7, 2},  // entry 6 allows: the first allowing before it
  };
  for (const Case& c : cases) {
    CallNotifications* reminder = Make(c.allow);
    EXPECT_EQ(reminder->CountToDate(c.m), c.count) << "m = " << c.m;
    world().DestroyImmediate(&reminder->gameObject());
  }
}

TEST_F(Reminder, EachStartOfTheGameReplacesThePendingReminder) {
  engine::WallClock::Set(UtcClock::At(1, 10));
  LoadMainScene();
  auto pending = world().device().notifications().pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].id, 1);
  EXPECT_EQ(pending[0].look.title, AllLanguages::gameName);
  EXPECT_EQ(pending[0].look.text, "You can be the best! Hurry back and put your skills at test!");
  EXPECT_EQ(pending[0].look.largeIcon, "app_icon");
  EXPECT_EQ(pending[0].look.green, 68);

  // The next day the game starts again: still one reminder, due from the new start.
  engine::WallClock::Set(UtcClock::At(2, 12));
  RelaunchGame();
  LoadMainScene();
  // pending is a copy taken before the relaunch, so it has to be read again.
  pending = world().device().notifications().pending();
  ASSERT_EQ(pending.size(), 1u);
  std::tm due{};
  const std::time_t at = pending[0].due;
  gmtime_r(&at, &due);
  EXPECT_EQ(due.tm_mday, 6) << "four days after Thursday the 2nd";
}

TEST_F(Reminder, ANotificationDueWhileTheGameWasClosedIsTakenOnce) {
  engine::Notifications& n = world().device().notifications();
  engine::WallClock::Set(UtcClock::At(1, 10));
  engine::NotificationLook look;
  look.title = "T";
  // Sent at 10:00, this one is first due at 11:00 and then daily; the one below is due once, at
  // 12:00. Hence nothing is due at 10:30.
  n.SendRepeatingNotification(1, 3600, 86400, look);
  n.SendNotification(2, 7200, look, true);
  EXPECT_TRUE(n.TakeDue(UtcClock::At(1, 10, 30)).empty());
  const auto due = n.TakeDue(UtcClock::At(3, 12));
  // The repeating one has passed its time on the 1st, 2nd and 3rd, but counts once here: one entry
  // for each notification, not for each missed time.
  ASSERT_EQ(due.size(), 2u);
  EXPECT_TRUE(n.TakeDue(UtcClock::At(3, 12)).empty()) << "shown once";
  const auto left = n.pending();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].due, UtcClock::At(4, 11)) << "the repeating one moves to its next time";
}

}  // namespace
