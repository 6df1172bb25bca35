#pragma once
// The pointer event system: click and drag events to the topmost UI target under the pointer.
#include <vector>

#include "engine/services/Input.h"

namespace engine {

class Engine;

class EventSystem {
 public:
  explicit EventSystem(Engine& engine) : engine_(engine) {}
  /// Sends this frame's pointer events to the UI.
  void Process(const std::vector<PointerInput>& events);

 private:
  Engine& engine_;
};

}  // namespace engine
