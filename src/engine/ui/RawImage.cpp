/*
 * Builds an operation table that adds nothing to Graphic's.
 */
#include "engine/ui/RawImage.h"

namespace engine {

const OpTable& RawImage::StaticOperations() {
  static const OpTable table = MakeOps<RawImage>({}, &Graphic::StaticOperations());
  return table;
}

}  // namespace engine
