#pragma once
// The ad manager on the house network in a scene of its own (or the game's scenes), with every unit
// answering at once unless a test says otherwise.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/Engine.h"
#include "game/services/AdmobManager.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "scenes/AdManagerObject.h"
#include "scenes/GameScenes.h"

namespace ads_test {

using platform::ads::FillRule;

/// One run of the app: an engine, the house network and the manager.
class AdsRun {
 public:
  explicit AdsRun(engine::EngineOptions options = {}) : engine(std::move(options)) { engine.log().SetRecording(true); }
  virtual ~AdsRun() { platform::ads::SetActiveNetwork(nullptr); }

  /// Every unit fills at once unless `Rule` says otherwise before Start.
  platform::ads::AdsConfig config = [] {
    platform::ads::AdsConfig c;
    c.fillUnlisted = true;
    c.latencySeconds = 0;
    return c;
  }();
  void Rule(const std::string& unit, FillRule fill, int fails = 0) {
    platform::ads::UnitRule rule;
    rule.fill = fill;
    rule.failCount = fails;
    rule.message = "No fill.";
    config.units[unit] = rule;
  }

  /// The network, then the manager alone in a scene of its own ("game": the game's scenes, from `first`).
  void Start(bool game = false, const std::string& first = "Ads") {
    net = std::make_unique<platform::ads::SimulatedAdNetwork>(engine.mainThread(), engine.log(), config);
    net->SetSettled(settled);
    platform::ads::SetActiveNetwork(net.get());
    if (game) {
      ASSERT_TRUE(scenes::RegisterGameScenes(engine));
    }
    engine.AddScene({"Ads", [](engine::Scene& s) { scenes::AddAdManager(s); }});
    ASSERT_TRUE(engine.LoadSceneNow(first));
    engine.RunFrames(3);  // start-up's requests, their answers, their slots
  }

  game::AdmobManager& m() { return *game::AdmobManager::instance; }

  /// Recorded lines that are exactly `text`.
  int Count(const std::string& text) {
    int n = 0;
    for (const auto& line : engine.log().Recorded()) n += line.text == text;
    return n;
  }
  std::string OnScreenUnit() { return net->onScreen() ? net->onScreen()->unitId : "none"; }

  engine::Engine engine;  // before the network: the network's worker stops first
  bool settled = true;
  std::unique_ptr<platform::ads::SimulatedAdNetwork> net;
};

class AdsFixture : public ::testing::Test, public AdsRun {};

}  // namespace ads_test
