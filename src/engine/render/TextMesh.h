#pragma once
// Text drawn in the world (kill popups over a fallen animal, labels on objects).
#include <string>

#include "engine/core/Math.h"
#include "engine/core/TextAlignment.h"
#include "engine/scene/Component.h"

namespace engine {

/// Which point of the text block sits on the object's pivot.
using TextAnchor = TextAlignment;

/// A line (or lines, split at '\n') of text in the XY plane of its object, facing -z.
class TextMesh : public Component {
  HG_COMPONENT(TextMesh)

  std::string text;
  Color color = Color::White();
  /// Scale of the glyphs; see GlyphHeight.
  float characterSize = 1.0f;
  /// Font size in points; 0 (or less) takes the default of 10.
  int fontSize = 0;
  /// Centred on the pivot unless told otherwise.
  TextAnchor anchor = TextAnchor::MiddleCenter;

  /// Height of a line of text in the object's local units: characterSize x fontSize / 10.
  float GlyphHeight() const;
};

}  // namespace engine
