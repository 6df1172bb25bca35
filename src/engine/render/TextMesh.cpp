/*
 * Works out line height in local units: characterSize 2 with fontSize 15 gives 3.
 */
#include "engine/render/TextMesh.h"

namespace engine {

const OpTable& TextMesh::StaticOperations() {
  static const OpTable table = MakeOps<TextMesh>({});
  return table;
}

float TextMesh::GlyphHeight() const {
  constexpr int kDefaultFontSize = 10;
  return characterSize * static_cast<float>(fontSize > 0 ? fontSize : kDefaultFontSize) / kDefaultFontSize;
}

}  // namespace engine
