#pragma once
// The network of a build with none installed: takes every call and never answers, so the game asks for
// ads and plays on without them.
#include "platform/ads/AdNetwork.h"

namespace platform::ads {

class InertAdNetwork final : public AdNetwork {
 public:
  explicit InertAdNetwork(engine::MainThreadQueue& executor) : executor_(executor) {}
  void Initialize(std::function<void()>) override {}
  void SetPauseOnBackground(bool) override {}
  void SubscribeAppState(std::function<void(AppState)> handler) override { handler_ = std::move(handler); }
  void NotifyAppState(AppState state) override {
    if (handler_) handler_(state);
  }
  void Load(AdFormat, const std::string&, const AdRequest&, LoadDone) override {}
  bool CanShow(AdHandle) const override { return false; }
  void Show(AdHandle, EarnedReward) override {}
  void Release(AdHandle) override {}
  void SetEvents(AdHandle, AdEvents) override {}
  AdHandle CreateBanner(const std::string&, BannerSize, BannerPosition) override { return ++next_; }
  void SetBannerEvents(AdHandle, BannerEvents) override {}
  void LoadBanner(AdHandle, const AdRequest&) override {}
  void ShowBanner(AdHandle) override {}
  void HideBanner(AdHandle) override {}
  void ReleaseBanner(AdHandle) override {}
  void Tick(double) override {}
  engine::MainThreadQueue& executor() override { return executor_; }

 private:
  engine::MainThreadQueue& executor_;
  std::function<void(AppState)> handler_;
  AdHandle next_ = 0;
};

}  // namespace platform::ads
