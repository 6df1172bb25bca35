#pragma once
// Text labels of the UI.
#include <string>

#include "engine/core/TextAlignment.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A text label. Not a raycast target by default, so labels on buttons do not swallow taps.
class Text : public Graphic {
  HG_COMPONENT(Text)

 public:
  Text();

  std::string text;
  /// In layout units.
  int fontSize = 28;
  TextAlignment alignment = TextAlignment::MiddleCenter;

  /// Sets `text` (for bindings and automation by name).
  void SetText(const std::string& value) { text = value; }
};

}  // namespace engine
