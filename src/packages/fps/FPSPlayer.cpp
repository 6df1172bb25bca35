#include "packages/fps/FPSPlayer.h"

namespace fps {

const engine::OpTable& FPSPlayer::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<FPSPlayer>({{"StartUp", &FPSPlayer::StartUp}});
  return table;
}

engine::Routine FPSPlayer::StartUp() {
  ++startUpCount;
  dead = false;
  bulletTime = false;
  co_return;
}

}  // namespace fps
