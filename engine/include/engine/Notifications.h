// The device's local notifications: the game schedules a notification by id (once, or repeating
// at an interval) and cancels it by id; the schedule is kept in the data folder ("notifications")
// so that it outlives the game. The desktop has no scheduler that wakes a closed program, so the
// front-end shows, at the next start and before the game runs, the notifications that fell due
// in the meantime (TakeDue), through the desktop's notification service where there is one.
//
//   auto& n = world.device().notifications();
//   n.CancelNotification(1);
//   n.SendRepeatingNotification(1, 3600, 86400, {"Title", "Text"});
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct NotificationLook {
  std::string title, text;
  uint8_t red = 255, green = 255, blue = 255, alpha = 255;  // background colour
  bool sound = true, vibrate = true, lights = true;
  std::string largeIcon;  // the name of a platform icon
};

struct ScheduledNotification {
  int id = 0;
  std::time_t due = 0;          // seconds since the epoch
  long long repeatSeconds = 0;  // 0: once
  bool inexact = false;         // the platform may deliver it a little late
  NotificationLook look;
};

class Notifications {
 public:
  // Kept in `file`; with no file, in memory for the program's life.
  explicit Notifications(std::filesystem::path file) : file_(std::move(file)) {}

  void CancelNotification(int id);
  // Due `delaySeconds` from now (engine::WallClock), replacing one with the same id.
  void SendNotification(int id, long long delaySeconds, NotificationLook look, bool inexact);
  void SendRepeatingNotification(int id, long long delaySeconds, long long repeatSeconds,
                                 NotificationLook look);

  // The schedule, in order of id.
  std::vector<ScheduledNotification> pending() const;
  // The notifications due at `now`, each once: a single one leaves the schedule, a repeating one
  // moves to its first time after `now`.
  std::vector<ScheduledNotification> TakeDue(std::time_t now);

 private:
  std::vector<ScheduledNotification> Read() const;
  void Write(const std::vector<ScheduledNotification>& all) const;
  void Put(ScheduledNotification n);

  std::filesystem::path file_;
  mutable std::vector<ScheduledNotification> memory_;
};

}  // namespace engine
