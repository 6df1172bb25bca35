#include "engine/ui/Text.h"

namespace engine {

Text::Text() {
  raycastTarget = false;
  color = {0.2f, 0.2f, 0.2f, 1};  // dark, so a label on a plain white button reads
}

const OpTable& Text::StaticOperations() {
  static const OpTable table = MakeOps<Text>({{"SetText", &Text::SetText}}, &Graphic::StaticOperations());
  return table;
}

}  // namespace engine
