/*
 * Holds the preset names and keeps the quality level within their indexes: with six names, 9
 * becomes 5 and -1 becomes 0.
 */
#include "engine/services/Device.h"

#include <algorithm>

namespace engine {

const std::vector<std::string>& QualitySettings::Names() {
  static const std::vector<std::string> names{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  return names;
}

void QualitySettings::SetQualityLevel(int level) {
  level_ = std::clamp(level, 0, static_cast<int>(Names().size()) - 1);
}

}  // namespace engine
