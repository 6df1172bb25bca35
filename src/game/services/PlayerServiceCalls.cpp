/*
 * Turns the game's analytics and reminder requests into calls on the player services, which are
 * looked up from the engine on each call, so nothing is kept here. Start-up installs the back-ends
 * and then starts the analytics check, whose answer arrives on another thread. Reminders are built
 * in full here, with a random delay and text, before they are handed over.
 */
#include "game/services/PlayerServiceCalls.h"

#include <chrono>

#include "engine/scene/Engine.h"
#include "platform/services/PlayerServices.h"

namespace game {

void InstallPlayerServices(engine::Engine& engine, platform::PlayerServicesSetup setup) {
  platform::PlayerServices::Install(engine, std::move(setup));
  StartPlayerServices(engine);
}

void StartPlayerServices(engine::Engine& engine) { StartAnalytics(engine); }

void StartAnalytics(engine::Engine& engine) {
  // The callback below captures the client and the log by reference and may run after this
  // function has returned, so both must outlive the check.
  platform::AnalyticsClient& client = platform::PlayerServices::Of(engine).analytics();
  engine::Log& log = engine.log();
  // Runs on the check's thread: it touches only the client and the log.
  client.CheckAndFixDependenciesAsync([&client, &log](platform::DependencyStatus status) {
    // DefaultInstance is called for its effect of bringing the client up; its result is not used.
    if (status == platform::DependencyStatus::Available)
      client.DefaultInstance();
    else
      log.Error(std::string("analytics: could not resolve all dependencies: ") + platform::ToString(status));
  });
}

void ThreeParamAnalyticsFunc(engine::Engine& engine, const std::string& eventName, const std::string& param1,
                             const std::string& value1, const std::string& param2, const std::string& value2,
                             const std::string& param3, const std::string& value3) {
  // An event "shot" with parameters a, b, c and values 1, 2, 3 is logged as "analytics: shot a=1
  // b=2 c=3".
  engine.log().Info("analytics: " + eventName + " " + param1 + "=" + value1 + " " + param2 + "=" + value2 + " " +
                    param3 + "=" + value3);
  platform::PlayerServices::Of(engine).analytics().LogEvent(eventName,
                                                            {{param1, value1}, {param2, value2}, {param3, value3}});
}

void CancelReminders(engine::Engine& engine) { platform::PlayerServices::Of(engine).notifications().Initialise(true); }

void ScheduleReminder(engine::Engine& engine, const std::vector<std::string>& notificationText) {
  // This must come before the draw below, since an empty list has no valid index to pick.
  if (notificationText.empty()) {
    engine.log().Warning("notifications: no reminder texts; nothing scheduled");
    return;
  }
  engine::Random& random = engine.random();
  // The upper bound is excluded: 4 to 6 gives 4 or 5, and three texts give an index from 0 to 2.
  // The hours are drawn before the text, so swapping the two draws changes what a seeded run
  // picks.
  const int hours = random.Range(4, 6);
  const std::string& text = notificationText[static_cast<std::size_t>(
      random.Range(0, static_cast<int>(notificationText.size())))];
  platform::Reminder reminder;
  reminder.title = engine.application().productName;
  reminder.text = text;
  reminder.delay = std::chrono::hours(hours);
  reminder.smallIcon = "icon_1";
  reminder.largeIcon = "icon_0";
  reminder.customData = "Opened from Notification";
  // The reminder is moved into the call and must not be read afterwards.
  platform::PlayerServices::Of(engine).notifications().SendNotification(std::move(reminder), engine.time().unscaledTime);
}

}  // namespace game
