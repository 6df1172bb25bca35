// The desktop's reminders through the desktop's notification service (org.freedesktop.Notifications on
// the session bus), raw libdbus: one private connection, messages sent without waiting for a reply.
#include <cstdlib>

#include "engine/core/Log.h"
#include "platform/services/LocalNotifications.h"

#ifdef HG_HAVE_DBUS
#include <dbus/dbus.h>
#endif

namespace platform {

#ifdef HG_HAVE_DBUS
namespace {

// Owns the connection it is given. The base class calls Deliver from Tick, once for each due
// reminder.
class DbusNotifications final : public LocalNotifications {
 public:
  DbusNotifications(engine::Log& log, DBusConnection* connection) : log_(log), connection_(connection) {}
  ~DbusNotifications() override {
    // A private libdbus connection must be closed explicitly before its last reference is dropped.
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
  }

 protected:
  // Builds the Notify arguments in the order the service expects: app name, replaced id, icon,
  // summary, body, actions, hints, timeout. The title serves as both app name and summary.
  void Deliver(const Reminder& reminder) override {
    DBusMessage* message = dbus_message_new_method_call("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                                        "org.freedesktop.Notifications", "Notify");
    // Null means out of memory; the reminder is then not shown, though Tick still records it as
    // delivered.
    if (!message) return;
    // libdbus takes the address of each value, for strings a pointer to the char pointer, so every
    // argument needs a named local.
    const char* app = reminder.title.c_str();
    const dbus_uint32_t replaces = 0;
    const char* icon = reminder.largeIcon.c_str();
    const char* summary = reminder.title.c_str();
    const char* body = reminder.text.c_str();
    // Minus one leaves the display time to the notification server, as the zero id above asks for
    // a new notification.
    const dbus_int32_t timeout = -1;
    DBusMessageIter args, actions, hints;
    dbus_message_iter_init_append(message, &args);
    // Each append fails when memory runs out; the chain stops there, so an incomplete message is
    // not sent.
    bool ok = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
    // Actions and hints are empty, but their arrays must still be opened and closed or the
    // signature would not match Notify.
    ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
         dbus_message_iter_close_container(&args, &actions);
    ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints) &&
         dbus_message_iter_close_container(&args, &hints);
    ok = ok && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
    // Sending only queues the message; the flush writes it out now, blocking until the queue is
    // empty. Success says nothing about whether the server showed it.
    if (ok && dbus_connection_send(connection_, message, nullptr)) {
      dbus_connection_flush(connection_);
      log_.Info("notifications: reminder posted: " + reminder.text);
    } else {
      log_.Warning("notifications: the reminder could not be posted on the session bus");
    }
    // The connection holds its own reference to a queued message, so this one is released on both
    // paths.
    dbus_message_unref(message);
  }

 private:
  engine::Log& log_;
  DBusConnection* connection_;
};

}  // namespace
#endif

std::unique_ptr<LocalNotifications> MakeDesktopNotifications(engine::Log& log) {
#ifdef HG_HAVE_DBUS
  // Without an address libdbus would try to start a bus of its own; no address means no bus.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // A variable that is set but empty counts as no bus.
  if (address && *address) {
    DBusError error;
    dbus_error_init(&error);
    if (DBusConnection* connection = dbus_bus_get_private(DBUS_BUS_SESSION, &error)) {
      // By default libdbus ends the process when the bus connection drops; losing the bus must not
      // end the game.
      dbus_connection_set_exit_on_disconnect(connection, false);
      return std::make_unique<DbusNotifications>(log, connection);
    }
    // The message text belongs to the error, so it is logged before the error is freed.
    log.Info(std::string("notifications: no session bus (") + (error.message ? error.message : "unknown") +
             "); reminders are not shown");
    dbus_error_free(&error);
    return std::make_unique<LocalNotifications>();
  }
  log.Info("notifications: no session bus; reminders are not shown");
#else
  log.Info("notifications: built without libdbus; reminders are not shown");
#endif
  // Callers get a usable object in every case; the base Deliver does nothing, and Tick still keeps
  // its record.
  return std::make_unique<LocalNotifications>();
}

}  // namespace platform
