/*
 * Keeps analytics, store review, reminders and the stall watchdog together in one component on a
 * root object of the persistent scene. Of finds that component or installs it with a default
 * setup, and Install passes its setup to Build, which creates the services. Update then drives the
 * reminders and LateUpdate feeds the watchdog.
 */
#include "platform/services/PlayerServices.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace platform {

const engine::OpTable& PlayerServices::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<PlayerServices>({});
  return table;
}

PlayerServices& PlayerServices::Of(engine::Engine& engine) {
  if (engine::GameObject* object = engine.persistentScene().FindRoot(kObjectName))
    if (auto* services = object->GetComponent<PlayerServices>()) return *services;
  return Install(engine, {});
}

// Reuses an existing object and component, but a repeated call rebuilds every service, so pointers
// to the earlier ones become invalid and their pending reminders are lost.
PlayerServices& PlayerServices::Install(engine::Engine& engine, PlayerServicesSetup setup) {
  engine::GameObject* object = engine.persistentScene().FindRoot(kObjectName);
  if (!object) object = &engine.persistentScene().CreateObject(std::string(kObjectName));
  auto* services = object->GetComponent<PlayerServices>();
  if (!services) services = &object->AddComponent<PlayerServices>();
  services->Build(std::move(setup));
  return *services;
}

void PlayerServices::Build(PlayerServicesSetup setup) {
  engine::Engine& engine = gameObject().engine();
  // Joins the old watchdog's thread before anything is replaced; on the first build there is none.
  if (watchdog_) watchdog_->stop();
  setup_ = std::move(setup);
  analytics_ = std::make_unique<AnalyticsClient>(engine.log(), setup_.analytics);
  // Stays empty off the desktop, so StoreReview gets no page opener. The address is copied into
  // the closure, while the identifier is read when the page is opened.
  std::function<void()> openPage;
  if (setup_.desktop) {
    openPage = [&engine, address = setup_.storeAddress] {
      engine.application().OpenURL(address + "/store/apps/details?id=" + engine.application().identifier);
    };
  }
  review_ = std::make_unique<StoreReview>(engine.mainThread(), std::move(openPage));
  notifications_ = setup_.desktop ? MakeDesktopNotifications(engine.log()) : std::make_unique<LocalNotifications>();
  // The new watchdog is idle until create() and start() are called on it, even if the previous one
  // was running.
  watchdog_ = std::make_unique<ANRSupervisor>(engine.log());
}

void PlayerServices::Update() {
  engine::Engine& engine = gameObject().engine();
  // Due times are compared with unscaled time, so SendNotification must be given the same clock.
  notifications_->Tick(engine.time().unscaledTime, engine.application().isFocused);
}

void PlayerServices::LateUpdate() {
  engine::Engine& engine = gameObject().engine();
  watchdog_->Beat(engine.time().frameCount, engine.activeSceneName());
}

void PlayerServices::OnDestroy() {
  // Threads end with the run; pending reminders go with it.
  if (watchdog_) watchdog_->stop();
  analytics_.reset();
}

}  // namespace platform
