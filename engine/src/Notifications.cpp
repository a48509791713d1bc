/*
 * Keeps the scheduled notifications as a JSON list in one file, or in memory_ when file_ is empty.
 * Changes go through the whole list: it is read, altered and written back, so with a file nothing
 * is held between calls. Scheduling goes through Put, which holds one entry per id, and TakeDue
 * later removes or advances the entries whose time has come.
 */
#include "engine/Notifications.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "DataFile.h"
#include "engine/Log.h"
#include "engine/WallClock.h"

namespace engine {

namespace {
constexpr size_t kMaxFileBytes = 64 * 1024;
// Applied both when reading and in Put, so a list saved by Put is never cut on its way back in.
constexpr size_t kMaxEntries = 64;

nlohmann::json ToJson(const ScheduledNotification& n) {
  const NotificationLook& l = n.look;
  return {{"id", n.id},
          {"due", static_cast<long long>(n.due)},
          {"repeat", n.repeatSeconds},
          {"inexact", n.inexact},
          {"title", l.title},
          {"text", l.text},
          {"colour", {l.red, l.green, l.blue, l.alpha}},
          {"sound", l.sound},
          {"vibrate", l.vibrate},
          {"lights", l.lights},
          {"largeIcon", l.largeIcon}};
}

// A missing key or a value of the wrong type throws; Read catches it, and one bad entry costs the
// whole schedule.
ScheduledNotification FromJson(const nlohmann::json& j) {
  ScheduledNotification n;
  n.id = j.at("id").get<int>();
  n.due = static_cast<std::time_t>(j.at("due").get<long long>());
  // A negative interval from the file becomes 0, which TakeDue treats as a notification that does
  // not repeat.
  n.repeatSeconds = std::max(0LL, j.at("repeat").get<long long>());
  n.inexact = j.at("inexact").get<bool>();
  NotificationLook& l = n.look;
  l.title = j.at("title").get<std::string>();
  l.text = j.at("text").get<std::string>();
  const auto& c = j.at("colour");
  l.red = c.at(0).get<uint8_t>();
  l.green = c.at(1).get<uint8_t>();
  l.blue = c.at(2).get<uint8_t>();
  l.alpha = c.at(3).get<uint8_t>();
  l.sound = j.at("sound").get<bool>();
  l.vibrate = j.at("vibrate").get<bool>();
  l.lights = j.at("lights").get<bool>();
  l.largeIcon = j.at("largeIcon").get<std::string>();
  return n;
}
}  // namespace

std::vector<ScheduledNotification> Notifications::Read() const {
  if (file_.empty()) return memory_;
  std::string text;
  int err = 0;
  const data_file::ReadResult r = data_file::ReadRegular(file_, kMaxFileBytes, text, err);
  // No file yet is an ordinary empty schedule, so it gets no warning; other failures fall through
  // to the one below.
  if (r == data_file::ReadResult::Missing) return {};
  std::vector<ScheduledNotification> all;
  if (r == data_file::ReadResult::Read) {
    try {
      const nlohmann::json doc = nlohmann::json::parse(text);
      for (const auto& entry : doc.at("notifications")) {
        if (all.size() == kMaxEntries) break;
        all.push_back(FromJson(entry));
      }
      return all;
    } catch (const nlohmann::json::exception&) {
    }
  }
  // A damaged schedule is dropped: the game schedules its reminder anew at every start.
  Log::Warning("notifications: the schedule " + file_.string() + " could not be read; dropped");
  return {};
}

void Notifications::Write(const std::vector<ScheduledNotification>& all) const {
  if (file_.empty()) {
    memory_ = all;
    return;
  }
  nlohmann::json list = nlohmann::json::array();
  for (const ScheduledNotification& n : all) list.push_back(ToJson(n));
  int err = 0;
  if (!data_file::WriteAtomically(file_, nlohmann::json{{"notifications", list}}.dump(1), err))
    Log::Warning("notifications: the schedule could not be written: " +
                 std::string(std::strerror(err)));
}

void Notifications::Put(ScheduledNotification n) {
  std::vector<ScheduledNotification> all = Read();
  // Removing the old entry first keeps ids unique: scheduling an id again replaces it.
  std::erase_if(all, [&](const ScheduledNotification& o) { return o.id == n.id; });
  all.push_back(std::move(n));
  std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  // The list is sorted by id, so the cut drops the highest ids, which can include the entry just
  // added.
  if (all.size() > kMaxEntries) all.resize(kMaxEntries);
  Write(all);
}

void Notifications::CancelNotification(int id) {
  std::vector<ScheduledNotification> all = Read();
  const size_t before = all.size();
  std::erase_if(all, [&](const ScheduledNotification& o) { return o.id == id; });
  // An unknown id leaves the file untouched.
  if (all.size() != before) Write(all);
}

void Notifications::SendNotification(int id, long long delaySeconds, NotificationLook look,
                                     bool inexact) {
  // The 0 is the repeat interval and marks a single notification.
  Put({id, WallClock::Now() + static_cast<std::time_t>(delaySeconds), 0, inexact, std::move(look)});
}

void Notifications::SendRepeatingNotification(int id, long long delaySeconds,
                                              long long repeatSeconds, NotificationLook look) {
  // An interval below a second would come due again at once, for ever.
  Put({id, WallClock::Now() + static_cast<std::time_t>(delaySeconds), std::max(1LL, repeatSeconds),
       false, std::move(look)});
}

std::vector<ScheduledNotification> Notifications::pending() const {
  return Read();
}

std::vector<ScheduledNotification> Notifications::TakeDue(std::time_t now) {
  std::vector<ScheduledNotification> all = Read(), due, kept;
  for (ScheduledNotification& n : all) {
    // An entry due exactly at `now` counts as due.
    if (n.due > now) {
      kept.push_back(std::move(n));
      continue;
    }
    // Copied before the due time moves on, so the caller gets the time that was reached.
    due.push_back(n);
    if (n.repeatSeconds > 0) {
      // Missed periods are skipped in one step, and the new time is always later than `now`. With
      // due 100, repeat 60 and now 250, 150 / 60 + 1 gives 3 periods, so the next time is 280 and
      // the entry is returned once, not three times.
      const long long periods = (now - n.due) / n.repeatSeconds + 1;
      n.due += static_cast<std::time_t>(periods * n.repeatSeconds);
      kept.push_back(std::move(n));
    }
  }
  if (!due.empty()) Write(kept);
  return due;
}

}  // namespace engine
