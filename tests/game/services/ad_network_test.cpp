// The house ad network: its settings file, its fill rules, and answers from its worker thread arriving
// on the main thread through the executor, many at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/scene/Engine.h"
#include "game/services/AdsFixture.h"
#include "platform/ads/AdsConfig.h"
#include "platform/ads/SimulatedAdNetwork.h"

namespace ads_test {
namespace {

using namespace platform::ads;

TEST(AdsConfigTest, ReadsUnitsAndRefusesWhatDoesNotFit) {
  AdsConfig config;
  std::string error;
  ASSERT_TRUE(ParseAdsConfig(R"({"latencySeconds": 0.25, "videoSeconds": 4,
      "units": {"u0": {"fill": "failsThenFills", "failCount": 2, "message": "busy"}, "u1": {"fill": "never"}}})",
                             config, error))
      << error;
  // 0.25 has an exact binary form, so comparing for equality is sound here.
  EXPECT_EQ(config.latencySeconds, 0.25);
  EXPECT_EQ(config.units.at("u0").fill, FillRule::FailsThenFills);
  EXPECT_EQ(config.units.at("u0").failCount, 2);
  EXPECT_EQ(config.units.at("u1").fill, FillRule::Never);

  // Each message starts with the path of the offending field, such as units.u.failCount for the
  // 5000 that exceeds 1000. Only a wrong top level has no path to give.
  const std::pair<const char*, const char*> bad[] = {
      {R"({"units": {"u": {"fill": "sometimes"}}})", "units.u.fill: one of fills, fails, failsThenFills, never expected"},
      {R"({"latencySeconds": -1})", "latencySeconds: seconds from 0 to 600 expected"},
      {R"({"units": {"u": {"failCount": 5000}}})", "units.u.failCount: a whole number from 0 to 1000 expected"},
      {R"({"colour": "red"})", "colour: unknown field"},
      {R"([1])", "an object expected at the top"},
  };
  for (const auto& [text, message] : bad) {
    // The config filled by the good text is passed in again. Just the result and the message are
    // checked, so nothing here says what a refused text leaves in it.
    EXPECT_FALSE(ParseAdsConfig(text, config, error)) << text;
    EXPECT_EQ(error, message);
  }
  std::string many = R"({"units": {)";
  // The <= makes one unit too many: with a limit of 64 the names run from u0 to u64, which is 65.
  // The text is otherwise well formed, so the count is the sole reason to refuse it.
  for (int i = 0; i <= static_cast<int>(AdsConfig::kMaxUnits); ++i)
    many += (i ? "," : "") + std::string("\"u") + std::to_string(i) + "\": {}";
  EXPECT_FALSE(ParseAdsConfig(many + "}}", config, error));
  EXPECT_EQ(error, "units: at most 64 units");
}

TEST(AdsConfigTest, TheShippedSettingsRead) {
  AdsConfig config;
  std::string error;
  EXPECT_TRUE(LoadAdsConfig((scenes::DefaultDataDir() / "ads.json").string(), config, error)) << error;
  // A file that parses but lists no units would pass the check above; this is a unit the manager
  // asks for at start-up.
  EXPECT_TRUE(config.units.count("house/interstitial-0"));
}

// What one unit has answered so far. It is written only by tasks posted to the main thread, so it
// needs no lock.
struct Answers {
  int filled = 0;
  std::vector<std::string> errors;
};

TEST(SimulatedAdNetworkTest, EachRuleAnswersAfterItsLatencyAndAnUnknownUnitIsOneLogLine) {
  engine::Engine engine;
  engine.log().SetRecording(true);
  AdsConfig config;
  config.latencySeconds = 1;
  config.units["fill"] = {};
  config.units["fail"] = {FillRule::Fails, "No fill.", 0, -1};
  // Two failures are allowed for and three loads are asked, so the answers are busy, busy and then
  // an ad. Its own latency of 0 lets all three arrive before the network's one second is up.
  config.units["twice"] = {FillRule::FailsThenFills, "busy", 2, 0};
  config.units["never"] = {FillRule::Never, "", 0, -1};
  SimulatedAdNetwork net(engine.mainThread(), engine.log(), config);
  // With this set, answers due at a Tick can be read after a single Drain. The tests that run
  // without it have to call WaitIdle first.
  net.SetSettled(true);
  std::map<std::string, Answers> answers;
  auto ask = [&](const std::string& unit) {
    // The unit name is captured by value because the callback runs after ask has returned.
    net.Load(AdFormat::Interstitial, unit, {}, [&answers, &engine, unit](AdHandle ad, std::optional<AdError> e) {
      engine.mainThread().Post([&answers, unit, ad, e] {
        if (ad) ++answers[unit].filled;
        if (e) answers[unit].errors.push_back(e->message);
      });
    });
  };
  for (const char* unit : {"fill", "fail", "twice", "twice", "twice", "never", "nobody", "nobody"}) ask(unit);
  // Tick takes the time on the clock, not a step, as the frame / 60.0 in the next test shows. So
  // 0.5 falls short of the one-second latency and 1.0 reaches it.
  net.Tick(0.5);
  engine.mainThread().Drain();
  EXPECT_EQ(answers["fill"].filled, 0);  // not yet: a second's latency
  EXPECT_EQ(answers["twice"].errors, (std::vector<std::string>{"busy", "busy"}));
  EXPECT_EQ(answers["twice"].filled, 1);
  net.Tick(1.0);
  engine.mainThread().Drain();
  EXPECT_EQ(answers["fill"].filled, 1);
  EXPECT_EQ(answers["fail"].errors, std::vector<std::string>{"No fill."});
  EXPECT_EQ(answers["nobody"].errors, (std::vector<std::string>{"Unknown ad unit.", "Unknown ad unit."}));
  EXPECT_TRUE(answers["never"].errors.empty());
  EXPECT_EQ(answers["never"].filled, 0);
  // Eight loads were asked and seven answered: one for fill, one for fail, three for twice and two
  // for nobody. The one left is never.
  EXPECT_EQ(net.LoadsInFlight(), 1u);
  int warned = 0;
  for (const auto& line : engine.log().Recorded()) warned += line.text.find("\"nobody\" is not in the ads") != std::string::npos;
  EXPECT_EQ(warned, 1);
  // The unit filled a moment ago and had no errors, so the single error expected below comes from
  // the switch and not from its rule.
  net.SetEnabled(false);
  ask("fill");
  net.Tick(3);
  engine.mainThread().Drain();
  EXPECT_EQ(answers["fill"].errors, std::vector<std::string>{"Ads are switched off."});
}

// Hundreds of answers and events come from the worker while the main thread runs frames; each lands once,
// on the main thread. Run under ThreadSanitizer in CI.
TEST(SimulatedAdNetworkTest, ManyAdsCompletingAtOnceReachTheMainThreadOnce) {
  engine::Engine engine;
  AdsConfig config;
  config.fillUnlisted = true;
  config.latencySeconds = 0;
  SimulatedAdNetwork net(engine.mainThread(), engine.log(), config);
  const std::thread::id main = std::this_thread::get_id();
  constexpr int kAds = 400;
  // These are plain integers because only posted tasks change them, on the main thread. The
  // callbacks themselves run on the worker, so their counter is atomic.
  int loaded = 0, opened = 0, closed = 0, offMain = 0;
  std::atomic<int> onWorker{0};
  std::vector<AdHandle> ready;
  for (int i = 0; i < kAds; ++i)
    net.Load(AdFormat::Rewarded, "u" + std::to_string(i % 7), {}, [&, main](AdHandle ad, std::optional<AdError>) {
      if (std::this_thread::get_id() != main) ++onWorker;
      // The handle and the thread id are copied into the task, since the callback's own parameters
      // are gone by the time a frame runs it.
      engine.mainThread().Post([&, ad, main] {
        offMain += std::this_thread::get_id() != main;
        ++loaded;
        ready.push_back(ad);
      });
    });
  // Frames take no time here, the worker does: the loop waits for it, up to half a minute of wall clock.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The deadline turns a lost answer into a failed count below instead of a hang. Opened events
  // are not waited for here; the final drain picks up any that remain.
  for (int frame = 0; (loaded < kAds || closed < kAds) && std::chrono::steady_clock::now() < deadline; ++frame) {
    std::this_thread::yield();
    net.Tick(frame / 60.0);
    engine.Frame(1.0 / 60);
    for (AdHandle ad : ready) {
      AdEvents events;
      events.opened = [&] { engine.mainThread().Post([&] { ++opened; }); };
      events.closed = [&] { engine.mainThread().Post([&] { ++closed; }); };
      // The handlers go in before Show so that the opened event has somewhere to go, and each ad
      // is closed before the next one is shown.
      net.SetEvents(ad, events);
      net.Show(ad);
      net.CloseOnScreen();
    }
    ready.clear();
  }
  // The order matters: the worker first finishes posting, then Drain runs what it posted. The
  // other way round, late tasks would stay queued and the counts would fall short.
  net.WaitIdle();
  engine.mainThread().Drain();
  EXPECT_EQ(loaded, kAds);
  EXPECT_EQ(opened, kAds);
  EXPECT_EQ(closed, kAds);
  EXPECT_EQ(offMain, 0);
  // This shows that every load callback really came from the worker, without which the zero in
  // offMain would prove little.
  EXPECT_EQ(onWorker.load(), kAds);
}

// The manager itself on an unsettled network: shows and rewards while answers race in.
TEST_F(AdsFixture, TheManagerKeepsItsSlotsOnTheMainThreadWhileAnswersRaceIn) {
  // Start hands both settled and config to the network, so they must be changed before it.
  settled = false;
  config.videoSeconds = 0.05;
  // At 60 frames a second this is six frames, so an ad can close within the ten frames of one
  // round.
  config.autoCloseSeconds = 0.1;
  Start();
  for (int round = 0; round < 60; ++round) {
    m().ShowInterstitial();
    m().WatchAdBtnFunc("Bogus");
    m().RequestBanner();
    engine.RunFrames(5);
    net->WaitIdle();  // the worker is slower than frames that take no time
    engine.RunFrames(5);
  }
  net->WaitIdle();
  engine.RunFrames(2);
  // How many shows find an ad ready depends on the race with the worker, so these are lower bounds
  // and not exact counts.
  EXPECT_GT(Count("Rewarded ad closed."), 10);
  EXPECT_GE(Count("Interstitial ad closed."), 3);  // ten seconds: a lead-in takes five
}

}  // namespace
}  // namespace ads_test
