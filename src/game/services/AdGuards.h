#pragma once
// Small pieces around the ads: `Adload` holds the game almost still and silent while its object is shown
// (the ad manager shows it while a full-screen ad is up), `AdHandler` wraps the watchdog's start and
// stop, `AdmobTestCall` gives a test screen's buttons the manager's calls, and `WatchAdButton` lets a
// scene button ask for a video for a reward type.
#include <string>

#include "engine/scene/Component.h"

namespace game {

class Adload : public engine::Component {
  HG_COMPONENT(Adload)
  HG_FIELDS

  /// The time scale when the object was last shown.
  float currtimescale = 1;

  void OnEnable() override;
  void OnDisable() override;
};

/// The watchdog's start and stop, for a build that has one; here each is a log line.
class AdHandler {
 public:
  explicit AdHandler(engine::Engine& engine) : engine_(engine) {}
  void ShowAd();
  void FinalizeAdSequence();

 private:
  engine::Engine& engine_;
};

class AdmobTestCall : public engine::Component {
  HG_COMPONENT(AdmobTestCall)

  std::string sceneToLoad;

  void RequestInterstitial();
  void ShowInterstitial();
  void RequestBanner();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void ShowRewardedVideo();
  void RequestRewardedVideo();
  void LoadScene();
};

class WatchAdButton : public engine::Component {
  HG_COMPONENT(WatchAdButton)

  /// The reward type the video grants ("Revive", "Time", ...).
  std::string rewardName;

  void Watch();
};

}  // namespace game
