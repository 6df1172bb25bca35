/*
 * Gives lights an operation table with no entries of their own.
 */
#include "engine/render/Light.h"

namespace engine {

const OpTable& Light::StaticOperations() {
  static const OpTable table = MakeOps<Light>({});
  return table;
}

}  // namespace engine
