#pragma once
// The game's calls into the player services that the ad manager makes at its start-up and on the app's
// focus changes: the analytics start-up check, and the reminder scheduled when the player leaves. And the
// executables' start-up of the services.
#include <string>
#include <vector>

#include "platform/services/PlayerServices.h"

namespace engine {
class Engine;
}

namespace game {

/// The executables' start-up: the player services with their back-ends, then StartPlayerServices.
void InstallPlayerServices(engine::Engine& engine, platform::PlayerServicesSetup setup);
/// The game's side of the services that runs before any scene: the analytics start-up check (the ad
/// manager asks for it again at its start-up, which is then ignored). Doing it twice changes nothing.
void StartPlayerServices(engine::Engine& engine);

/// The analytics client's start-up check on a worker thread; when it reports the client available, the
/// client is brought up there, otherwise one error line names the failed status. A second call is ignored.
void StartAnalytics(engine::Engine& engine);

/// Three-parameter analytics event (no sender uses it today), logged like the one- and two-parameter ones.
void ThreeParamAnalyticsFunc(engine::Engine& engine, const std::string& eventName, const std::string& param1,
                             const std::string& value1, const std::string& param2, const std::string& value2,
                             const std::string& param3, const std::string& value3);

/// Start-up and every regain of focus: the reminders facility is initialised with its pending ones cancelled.
void CancelReminders(engine::Engine& engine);
/// Every loss of focus: one reminder 4 or 5 whole hours ahead with one of `notificationText` (at least
/// one entry; an empty list schedules nothing and says so).
void ScheduleReminder(engine::Engine& engine, const std::vector<std::string>& notificationText);

}  // namespace game
