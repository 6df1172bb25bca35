#pragma once
// The player services of one run, on one object that survives scene loads: the analytics client, the
// store review, the local reminders and the main-thread watchdog. The executables install them with their
// back-ends at start-up; anything that asks before (tests, tools) gets the headless ones: recorders, an
// analytics queue in memory, no upload.
#include <memory>
#include <set>
#include <string>

#include "engine/scene/Component.h"
#include "platform/analytics/AnalyticsClient.h"
#include "platform/services/ANRSupervisor.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/StoreReview.h"

namespace engine {
class Engine;
}

namespace platform {

struct PlayerServicesSetup {
  AnalyticsOptions analytics;
  /// The desktop's back-ends: reminders on the session bus, the review opening the store page.
  bool desktop = false;
  /// The app store's address (scheme and host); the game's page is "/store/apps/details?id=<app id>".
  std::string storeAddress = "https://apps.store.example";
};

class PlayerServices : public engine::Component {
  HG_COMPONENT(PlayerServices)

  static constexpr std::string_view kObjectName = "PlayerServices";

  /// The live services, installed with the headless back-ends when none are there yet.
  static PlayerServices& Of(engine::Engine& engine);
  /// Installs the services with these back-ends (replacing any that are there).
  static PlayerServices& Install(engine::Engine& engine, PlayerServicesSetup setup);

  AnalyticsClient& analytics() { return *analytics_; }
  StoreReview& review() { return *review_; }
  LocalNotifications& notifications() { return *notifications_; }
  ANRSupervisor& anrSupervisor() { return *watchdog_; }
  const PlayerServicesSetup& setup() const { return setup_; }
  /// Flags that live for one run of the app and start clear on every launch (the launch rate check's).
  std::set<std::string> runFlags;

  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Build(PlayerServicesSetup setup);

  PlayerServicesSetup setup_;
  std::unique_ptr<AnalyticsClient> analytics_;
  std::unique_ptr<StoreReview> review_;
  std::unique_ptr<LocalNotifications> notifications_;
  std::unique_ptr<ANRSupervisor> watchdog_;
};

}  // namespace platform
