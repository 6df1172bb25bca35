#pragma once
// Argument shapes for command tables: the words a command takes and how the parser checks them.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "app/headless/Script.h"

namespace headless {

inline ArgShape Shape(std::string name, ArgType type) {
  ArgShape shape;
  shape.name = std::move(name);
  shape.type = type;
  return shape;
}
inline ArgShape TextArg(std::string name) { return Shape(std::move(name), ArgType::Text); }
inline ArgShape IntArg(std::string name, double min, double max) {
  ArgShape shape = Shape(std::move(name), ArgType::Int);
  shape.min = min;
  shape.max = max;
  return shape;
}
inline ArgShape FloatArg(std::string name, double min = std::numeric_limits<double>::lowest(),
                         double max = std::numeric_limits<double>::max()) {
  ArgShape shape = Shape(std::move(name), ArgType::Float);
  shape.min = min;
  shape.max = max;
  return shape;
}
inline ArgShape BoolArg(std::string name) { return Shape(std::move(name), ArgType::Bool); }
inline ArgShape SceneArg() { return Shape("SCENE", ArgType::Scene); }
inline ArgShape ChoiceArg(std::string name, std::vector<std::string> choices) {
  ArgShape shape = Shape(std::move(name), ArgType::Choice);
  shape.choices = std::move(choices);
  return shape;
}
inline ArgShape Optional(ArgShape shape) {
  shape.optional = true;
  return shape;
}
inline ArgShape Rest(ArgShape shape) {
  shape.rest = true;
  return shape;
}
// A tolerance for float comparisons (see Near()).
inline ArgShape ToleranceArg() { return Optional(FloatArg("TOLERANCE", 0)); }

/// Floats compare within the tolerance given in the script, else within 1e-5 (relative above 1), which
/// absorbs the float rounding of stored and displayed values but nothing a game rule would change.
inline bool Near(double actual, double expected, const Command& command, std::size_t toleranceIndex) {
  double tolerance =
      command.Has(toleranceIndex) ? command.Float(toleranceIndex) : 1e-5 * std::max(1.0, std::fabs(expected));
  return std::fabs(actual - expected) <= tolerance;
}

}  // namespace headless
