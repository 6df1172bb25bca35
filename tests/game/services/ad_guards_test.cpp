// Adload under a pause and at full speed, and the consent choice carried to the network's requests.
#include "engine/audio/AudioSystem.h"
#include "game/core/StoredKeys.h"
#include "game/services/AdGuards.h"
#include "game/services/AdsFixture.h"

namespace ads_test {
namespace {

TEST(AdloadTest, CrawlsAndMutesWhileShownAndRestoresThePausedOrFullSpeed) {
  struct Case {
    double before, during;
  };
  // Full speed drops to a hundredth, but a paused game must stay at 0: setting 0.01 there would
  // let it creep forward behind the ad.
  for (const Case c : {Case{1, 0.01}, Case{0, 0}}) {
    SCOPED_TRACE(c.before);
    engine::Engine engine;
    engine::GameObject* object = nullptr;
    engine.AddScene({"S", [&](engine::Scene& s) {
                       object = &s.CreateObject("AdOnScreen");
                       object->AddComponent<game::Adload>();
                       // The object is built inactive so that the volume and speed set below are
                       // in place when SetActive(true) brings the ad on screen.
                       object->SetActive(false);
                     }});
    ASSERT_TRUE(engine.LoadSceneNow("S"));
    engine.audio().listenerVolume = 0.4f;
    engine.time().timeScale = c.before;
    object->SetActive(true);
    EXPECT_DOUBLE_EQ(engine.time().timeScale, c.during);
    EXPECT_EQ(engine.audio().listenerVolume, 0);
    object->SetActive(false);
    EXPECT_DOUBLE_EQ(engine.time().timeScale, c.before);
    EXPECT_EQ(engine.audio().listenerVolume, 1);  // full volume, not what it was before
  }
}

TEST_F(AdsFixture, TheConsentChoiceReachesEveryRequestAsTheNonPersonalisedFlag) {
  // The choice has to be stored before Start, whose start-up requests already carry it. A stored 0
  // becomes NpaValue 0 and a false flag on each request.
  engine.store().SetInt(game::keys::Npa, 0);
  Start();
  EXPECT_EQ(m().NpaValue, 0);
  for (const char* unit : {"house/interstitial-0", "house/app-open", "house/rewarded-1"}) {
    auto request = net->LastRequest(unit);
    ASSERT_TRUE(request) << unit;
    EXPECT_FALSE(request->nonPersonalised) << unit;
    EXPECT_EQ(request->keywords.size(), 1u);
  }
}

TEST_F(AdsFixture, WithNoStoredChoiceAdsAreNonPersonalised) {
  Start();
  // The store has no choice here, and the manager falls back to 1, the opposite of the stored 0
  // above.
  EXPECT_EQ(m().NpaValue, 1);
  EXPECT_TRUE(net->LastRequest("house/interstitial-0")->nonPersonalised);
}

TEST_F(AdsFixture, RewardedSlotOneReadyAndSlotZeroEmptyShowsOneAndReloadsIt) {
  Rule("house/rewarded-0", FillRule::Fails);
  Start();
  // Start-up has already logged requests for slot 1, so the count is taken now and only the
  // increase is tested.
  const int before = Count("<color=red>Rewarded Video Request: </color> 1");
  m().WatchAdBtnFunc("Bogus");
  EXPECT_EQ(game::AdmobManager::rewardBasedVideoNo, 1);
  EXPECT_EQ(OnScreenUnit(), "house/rewarded-1");
  net->CloseOnScreen();
  engine.RunFrames(2);
  EXPECT_EQ(Count("<color=red>Rewarded Video Request: </color> 1"), before + 2);  // at the show, and at the close
}

}  // namespace
}  // namespace ads_test
