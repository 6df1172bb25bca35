#pragma once
// Input: queued pointer events for the UI, key states for components to poll.
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PointerAction { Down, Move, Up };

/// One pointer event in screen pixels (origin bottom-left, as the UI's world corners).
struct PointerInput {
  PointerAction action;
  Vec2 position;
  int pointerId = 0;
};

/// Keys are named ("W", "Space", "LeftShift", "Escape", "Mouse0", ...).
class Input {
 public:
  void QueuePointer(PointerInput event) { queuedPointers_.push_back(event); }
  void QueueKey(const std::string& key, bool down);
  /// Gameplay axes set by the platform's input mapping (e.g. "Horizontal", "Vertical", "Mouse X").
  void SetAxis(const std::string& name, float value);
  float GetAxis(const std::string& name) const;

  bool GetKey(const std::string& key) const { return held_.contains(key); }
  bool GetKeyDown(const std::string& key) const { return pressedThisFrame_.contains(key); }
  bool GetKeyUp(const std::string& key) const { return releasedThisFrame_.contains(key); }

  /// Called by the frame function: moves the queued events into this frame.
  void BeginFrame();
  const std::vector<PointerInput>& pointersThisFrame() const { return pointersThisFrame_; }

 private:
  struct QueuedKey {
    std::string key;
    bool down;
  };
  std::vector<PointerInput> queuedPointers_, pointersThisFrame_;
  std::vector<QueuedKey> queuedKeys_;
  std::set<std::string> held_, pressedThisFrame_, releasedThisFrame_;
  std::vector<std::pair<std::string, float>> axes_;
};

}  // namespace engine
