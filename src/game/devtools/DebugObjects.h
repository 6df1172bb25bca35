#pragma once
// Developer tools: a list of objects the scene marks as debug aids (trigger volumes, spawn points), switched
// on and off together by a key of the desktop build or by automation.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace game {

class DebugObjects : public engine::Component {
  HG_COMPONENT(DebugObjects)

  /// Set by the scene builder; objects that are gone are skipped.
  std::vector<engine::Ref<engine::GameObject>> objects;

  bool shown() const { return shown_; }
  /// Shows the objects when hidden, hides them when shown.
  void Toggle();
  void SetShown(bool on);

  /// Hidden from the start, whatever the builder left them as.
  void Awake() override { SetShown(false); }

 private:
  bool shown_ = false;
};

}  // namespace game
