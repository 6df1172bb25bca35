/*
 * Puts a single reminder component on the player services' object, where it cancels or schedules
 * reminders as focus changes, and starts the analytics check beside it.
 */
#include "game/services/LocalReminders.h"

#include "engine/scene/Engine.h"
#include "game/services/PlayerServiceCalls.h"

namespace game {

const engine::OpTable& LocalReminders::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<LocalReminders>({});
  return table;
}

void LocalReminders::Start() { CancelReminders(engine()); }

void LocalReminders::OnApplicationFocus(bool focused) {
  if (focused)
    CancelReminders(engine());
  else
    ScheduleReminder(engine(), notificationText);
}

void InstallPlayerServices(engine::Engine& engine, platform::PlayerServicesSetup setup) {
  // The back-ends go in first because StartPlayerServices works on whatever is installed by then.
  platform::PlayerServices::Install(engine, std::move(setup));
  StartPlayerServices(engine);
}

void StartPlayerServices(engine::Engine& engine) {
  platform::PlayerServices& services = platform::PlayerServices::Of(engine);
  // Without this check a repeated call would add a second component, and each loss of focus would
  // schedule two reminders.
  if (!services.gameObject().GetComponent<LocalReminders>()) services.gameObject().AddComponent<LocalReminders>();
  StartAnalytics(engine);
}

}  // namespace game
