/*
 * Queues key and pointer events and publishes them in BeginFrame, so they stay the same for a
 * whole frame; axes bypass the queue and change at once.
 */
#include "engine/services/Input.h"

namespace engine {

void Input::QueueKey(const std::string& key, bool down) { queuedKeys_.push_back({key, down}); }

void Input::SetAxis(const std::string& name, float value) {
  for (auto& [axis, v] : axes_)
    if (axis == name) {
      v = value;
      return;
    }
  axes_.emplace_back(name, value);
}

float Input::GetAxis(const std::string& name) const {
  for (const auto& [axis, v] : axes_)
    if (axis == name) return v;
  return 0.0f;
}

void Input::BeginFrame() {
  pressedThisFrame_.clear();
  releasedThisFrame_.clear();
  for (const auto& [key, down] : queuedKeys_) {
    if (down) {
      // A repeated down on a held key is no new press. A down and up queued together report both
      // edges, though the key ends up not held.
      if (held_.insert(key).second) pressedThisFrame_.insert(key);
    } else if (held_.erase(key)) {
      releasedThisFrame_.insert(key);
    }
  }
  queuedKeys_.clear();
  pointersThisFrame_.swap(queuedPointers_);
  queuedPointers_.clear();
}

}  // namespace engine
