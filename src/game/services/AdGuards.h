#pragma once
// Small pieces around the ads: `AdmobTestCall` gives a test screen's buttons the manager's calls, and
// `WatchAdButton` lets a scene button ask for a video for a reward type. `Adload` (the game held almost
// still and silent while a full-screen ad is up) and `AdHandler` (the watchdog's start and stop) are in
// AdTimeGuards.h.
#include <string>

#include "engine/scene/Component.h"
#include "game/services/AdTimeGuards.h"

namespace game {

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
