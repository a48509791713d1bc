/*
 * Turns one scheduled notification into a D-Bus method call and waits for the answer.
 * ShowDesktopNotification checks the text, opens a Bus for that single call, lets AppendNotify
 * fill in the arguments and counts any reply as success. Bus owns the connection for the length of
 * the call and keeps the reason when there is none. ShowDueNotifications feeds it the due entries
 * one after another, so each gets its own connection and its own wait.
 */
#include "DesktopNotifier.h"

#include <dbus/dbus.h>

#include "engine/WallClock.h"

namespace app {

namespace {
// How long a notification stays on screen, in milliseconds; how long the service may take to
// answer.
constexpr dbus_int32_t kShownMilliseconds = 10000;
constexpr int kReplyMilliseconds = 2000;

class Bus {
 public:
  Bus() {
    DBusError error;
    dbus_error_init(&error);
    // A private connection, closed again: a shared one would stay open for the program's life.
    connection_ = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (dbus_error_is_set(&error)) {
      // Copied into a string because dbus_error_free releases the text that error.message points
      // to.
      problem_ = error.message ? error.message : "no session bus";
      dbus_error_free(&error);
    }
    // A bus connection is set up by libdbus to exit the process when the bus goes away; the game
    // must outlive that.
    if (connection_) dbus_connection_set_exit_on_disconnect(connection_, false);
  }
  ~Bus() {
    if (!connection_) return;
    // libdbus wants a private connection closed before its last reference is dropped, so this
    // order matters.
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
  }
  Bus(const Bus&) = delete;
  Bus& operator=(const Bus&) = delete;
  DBusConnection* connection() const { return connection_; }
  const std::string& problem() const { return problem_; }

 private:
  DBusConnection* connection_ = nullptr;
  std::string problem_;
};

// The order and types of the arguments are the signature of Notify: susssasa{sv}i. Basic values
// are passed by address, for strings the address of the char pointer. The two arrays stay empty
// but must still be opened and closed to be present. A false result means an append failed and the
// message must not be sent.
bool AppendNotify(DBusMessage* message, const engine::ScheduledNotification& n) {
  const char* appName = "Lanerush";
  const dbus_uint32_t replaces = 0;
  const char* icon = "";
  const char* summary = n.look.title.c_str();
  const char* body = n.look.text.c_str();
  const dbus_int32_t timeout = kShownMilliseconds;
  DBusMessageIter args, actions, hints;
  dbus_message_iter_init_append(message, &args);
  return dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &appName) &&
         dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
         dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
         dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) &&
         dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body) &&
         dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
         dbus_message_iter_close_container(&args, &actions) &&
         dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
         dbus_message_iter_close_container(&args, &hints) &&
         dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
}
}  // namespace

bool ShowDesktopNotification(const engine::ScheduledNotification& notification) {
  // D-Bus refuses text that is not UTF-8 (and would abort the program on it).
  if (!dbus_validate_utf8(notification.look.title.c_str(), nullptr) ||
      !dbus_validate_utf8(notification.look.text.c_str(), nullptr))
    return false;
  // Declared before the message, so the connection is closed after the message has been released.
  Bus bus;
  if (!bus.connection()) {
    engine::Log::Info("notifications: no desktop notification service (" + bus.problem() + ")");
    return false;
  }
  DBusMessage* message = dbus_message_new_method_call("org.freedesktop.Notifications",
                                                      "/org/freedesktop/Notifications",
                                                      "org.freedesktop.Notifications", "Notify");
  if (!message) return false;
  bool shown = false;
  if (AppendNotify(message, notification)) {
    DBusError error;
    dbus_error_init(&error);
    // Blocks the caller until the reply or the timeout, at most about two seconds.
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(bus.connection(), message,
                                                                   kReplyMilliseconds, &error);
    if (reply) {
      shown = true;
      dbus_message_unref(reply);
    } else {
      engine::Log::Info(std::string("notifications: the desktop did not take the reminder (") +
                        (error.message ? error.message : "no answer") + ")");
    }
    dbus_error_free(&error);
  }
  dbus_message_unref(message);
  return shown;
}

// A result of false is ignored: a notification the desktop refuses is not put back here, and the
// loop goes on with the next.
void ShowDueNotifications(engine::World& world) {
  for (const engine::ScheduledNotification& n :
       world.device().notifications().TakeDue(engine::WallClock::Now()))
    ShowDesktopNotification(n);
}

}  // namespace app
