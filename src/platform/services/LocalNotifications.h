#pragma once
// Local reminders: the game schedules one with a delay when it loses focus and cancels the pending ones
// when it starts or comes back. The book below keeps the pending reminders and hands each over once its
// delay is over while the game still runs without focus; what a back-end does with it is its own. Every
// pending reminder is dropped when the game exits: nothing outlives the process.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Log;
}

namespace platform {

struct Reminder {
  std::string title;
  std::string text;
  std::chrono::seconds delay{0};
  std::string smallIcon;
  std::string largeIcon;
  std::string customData;
  /// When it is due, in the engine's real time (seconds since start), set when it is sent.
  double dueAt = 0;
};

class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  /// Starts the facility; with `cancelPending` every pending reminder is withdrawn.
  void Initialise(bool cancelPending);
  /// Schedules a reminder `delay` from `now` (real seconds). It never repeats.
  void SendNotification(Reminder reminder, double now);
  /// The custom data of the reminder the game was opened from; none here (the game never starts from one).
  std::optional<std::string> AppOpenedFromNotification() const { return std::nullopt; }
  /// Called every frame: hands over the reminders that are due while the game has no focus.
  void Tick(double now, bool focused);

  const std::vector<Reminder>& pending() const { return pending_; }
  const std::vector<Reminder>& delivered() const { return delivered_; }
  int initialisations() const { return initialisations_; }
  int cancelled() const { return cancelled_; }

 protected:
  /// Shows the reminder; the default only records it (delivered()).
  virtual void Deliver(const Reminder&) {}

 private:
  std::vector<Reminder> pending_;
  std::vector<Reminder> delivered_;
  int initialisations_ = 0;
  int cancelled_ = 0;
};

/// The desktop's back-end: posts through org.freedesktop.Notifications on the session bus; with no bus
/// (or no libdbus in the build) it is the plain recorder, which says so once in the log.
std::unique_ptr<LocalNotifications> MakeDesktopNotifications(engine::Log& log);

}  // namespace platform
