#pragma once
// Schedules the "come back" reminder when the player leaves the game and withdraws it when the game
// starts or comes back into focus. Lives on the player services' object, so it survives scene loads.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "platform/services/PlayerServices.h"

namespace engine {
class Engine;
}

namespace game {

class LocalReminders : public engine::Component {
  HG_COMPONENT(LocalReminders)

  /// Candidate reminder texts (at least one).
  std::vector<std::string> notificationText = {
      "The herd is back at the ridge. Your rifle is waiting!",
      "New trophies roam the valley. Time to hunt!",
      "Your daily reward is ready to claim.",
  };

  void Start() override;
  void OnApplicationFocus(bool focused) override;
};

/// The executables' start-up: the player services with their back-ends, then StartPlayerServices.
void InstallPlayerServices(engine::Engine& engine, platform::PlayerServicesSetup setup);
/// The game's side of the services, on whatever back-ends are installed (the headless ones when none
/// are): the reminders on focus changes and the analytics start-up check. Doing it twice changes nothing.
void StartPlayerServices(engine::Engine& engine);

}  // namespace game
