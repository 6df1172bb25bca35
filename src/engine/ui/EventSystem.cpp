#include "engine/ui/EventSystem.h"

namespace engine {

void EventSystem::Process(const std::vector<PointerInput>&) { (void)engine_; }

}  // namespace engine
