#include "platform/services/LocalNotifications.h"

#include <algorithm>

namespace platform {

void LocalNotifications::Initialise(bool cancelPending) {
  ++initialisations_;
  if (cancelPending) {
    cancelled_ += static_cast<int>(pending_.size());
    pending_.clear();
  }
}

void LocalNotifications::SendNotification(Reminder reminder, double now) {
  reminder.dueAt = now + static_cast<double>(reminder.delay.count());
  // A book that is never emptied (a game left in the background for days) stays small.
  if (pending_.size() >= 64) pending_.erase(pending_.begin());
  pending_.push_back(std::move(reminder));
}

void LocalNotifications::Tick(double now, bool focused) {
  if (focused || pending_.empty()) return;
  auto due = std::stable_partition(pending_.begin(), pending_.end(), [now](const Reminder& r) { return r.dueAt > now; });
  for (auto it = due; it != pending_.end(); ++it) {
    Deliver(*it);
    delivered_.push_back(*it);
  }
  pending_.erase(due, pending_.end());
}

}  // namespace platform
