#pragma once
// Guards around full-screen ad time. Adload slows the game to almost a standstill and mutes it while its
// object is shown; Preempt_anrs starts the main-thread watchdog when its scene starts; AdHandler wraps the
// watchdog's start and stop.
#include "engine/scene/Component.h"

namespace engine {
class Engine;
}

namespace game {

class Adload : public engine::Component {
  HG_COMPONENT(Adload)
  HG_FIELDS

  /// The time scale when the object was last shown.
  float currtimescale = 1;

  void OnEnable() override;
  void OnDisable() override;
};

class Preempt_anrs : public engine::Component {
  HG_COMPONENT(Preempt_anrs)

  /// The first live one in the current run of its scene (a second one leaves it unchanged).
  static Preempt_anrs* instance;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

/// Not a component: the watchdog's start and stop, for whatever wants them around an ad.
class AdHandler {
 public:
  explicit AdHandler(engine::Engine& engine) : engine_(engine) {}
  void ShowAd();
  void FinalizeAdSequence();

 private:
  engine::Engine& engine_;
};

}  // namespace game
