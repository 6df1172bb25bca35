// The ad manager's player services: the analytics wrappers, and the come-back reminder that is withdrawn
// at start-up and on every regain of focus and scheduled on every loss of it.
#include "engine/scene/Engine.h"
#include "game/core/AdCalls.h"
#include "game/services/AdmobManager.h"
#include "game/services/PlayerServiceCalls.h"

namespace game {

void AdmobManager::OneParamAnalyticsFunc(const std::string& EventName, const std::string& param1,
                                         const std::string& param1Value) {
  game::OneParamAnalyticsFunc(engine(), EventName, param1, param1Value);
}

void AdmobManager::TwoParamAnalyticsFunc(const std::string& EventName, const std::string& param1,
                                         const std::string& param1Value, const std::string& param2,
                                         const std::string& param2Value) {
  game::TwoParamAnalyticsFunc(engine(), EventName, param1, param1Value, param2, param2Value);
}

void AdmobManager::ThreeParamAnalyticsFunc(const std::string& EventName, const std::string& param1,
                                           const std::string& param1Value, const std::string& param2,
                                           const std::string& param2Value, const std::string& param3,
                                           const std::string& param3Value) {
  game::ThreeParamAnalyticsFunc(engine(), EventName, param1, param1Value, param2, param2Value, param3, param3Value);
}

void AdmobManager::RemindersOnFocus(bool focused) {
  if (focused)
    CancelReminders(engine());
  else
    ScheduleReminder(engine(), notificationText);
}

}  // namespace game
