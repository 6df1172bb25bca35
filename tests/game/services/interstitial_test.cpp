// The interstitial slots, the app-open ad and the banner's failover.
#include "game/services/AdsFixture.h"

#include "engine/core/LocalClock.h"

namespace ads_test {
namespace {

using game::AdmobManager;

constexpr const char* kShow0 = "<color=red>Show: </color> 0";

TEST_F(AdsFixture, FirstReadySlotIsShownAndAskedForAgainAfterTheLeadIn) {
  Rule("house/interstitial-1", FillRule::Fails);
  Start();
  ASSERT_TRUE(m().interstitial0 && m().interstitial2);
  EXPECT_FALSE(net->CanShow(m().interstitial1));
  EXPECT_EQ(AdmobManager::intersNo, 2);
  // The pause panel sets the time scale to 0 before asking: the lead-in keeps real time.
  engine.time().timeScale = 0;
  const int requestsOf0 = Count("<color=red>Request: </color> 0");
  m().ShowInterstitial();
  EXPECT_EQ(Count(kShow0), 1);
  EXPECT_TRUE(m().loadingAdvertPanel->activeSelf());
  engine.RunSeconds(2.05);
  EXPECT_EQ(OnScreenUnit(), "house/interstitial-0");
  engine.RunSeconds(1);
  EXPECT_FALSE(m().loadingAdvertPanel->activeSelf());
  EXPECT_EQ(Count("<color=red>Request: </color> 0"), requestsOf0);
  engine.RunSeconds(2);
  EXPECT_EQ(Count("<color=red>Request: </color> 0"), requestsOf0 + 1);
  EXPECT_EQ(AdmobManager::intersNo, 0);
  EXPECT_EQ(Count("Interstitial ad received a paid event. (currency: USD, value: 1200"), 1);
}

TEST_F(AdsFixture, NothingReadyAsksForTheSlotLastRequested) {
  for (const char* unit : {"house/interstitial-0", "house/interstitial-1", "house/interstitial-2"})
    Rule(unit, FillRule::Fails);
  Start();
  EXPECT_EQ(Count("Interstitial ad failed to load with error: No fill."), 3);
  const int before = Count("<color=red>Request: </color> 2");
  m().ShowInterstitial();
  EXPECT_EQ(Count("<color=red>Request: </color> 2"), before + 1);
  EXPECT_EQ(Count(kShow0) + Count("<color=red>Show: </color> 2"), 0);
  engine.RunSeconds(3);
  EXPECT_EQ(OnScreenUnit(), "none");
}

TEST_F(AdsFixture, TwoShowsWithinTwoSecondsPickTheSameSlot) {
  Start();
  m().ShowInterstitial();
  engine.RunSeconds(1.5);
  m().ShowInterstitial();
  EXPECT_EQ(Count(kShow0), 2);
  engine.RunSeconds(6);
  // One ad on screen at a time: the second show of the same ad is refused by the network.
  EXPECT_EQ(Count("Interstitial ad failed to show with error: The ad is not ready."), 1);
}

TEST_F(AdsFixture, AppOpenAdOlderThanFourHoursIsNotShown) {
  engine::LocalDateTime noon;
  noon.hour = 12;
  engine.clock().Set(noon, 0);
  Start();
  ASSERT_TRUE(m().appOpenAd);
  engine::LocalDateTime later = noon;
  later.hour = 16;
  later.second = 1;
  engine.clock().Set(later, engine.time().unscaledTime);
  EXPECT_TRUE(net->CanShow(m().appOpenAd));
  m().BannerRequest_AppOpenShow();
  EXPECT_EQ(OnScreenUnit(), "none");
  m().OnApplicationFocus(false);
  m().OnApplicationFocus(true);
  engine.RunFrames(2);
  EXPECT_EQ(OnScreenUnit(), "none");
  EXPECT_EQ(Count("Stop background playing ad"), 1);
}

TEST_F(AdsFixture, ForegroundBeforeTheFirstMenuShowsNothingAndAfterItShowsTheAppOpenAd) {
  Start();
  m().OnApplicationFocus(false);
  m().OnApplicationFocus(true);
  engine.RunFrames(2);
  EXPECT_EQ(Count("App State is Foreground"), 1);
  EXPECT_EQ(OnScreenUnit(), "none");
  m().BannerRequest_AppOpenShow();
  EXPECT_EQ(OnScreenUnit(), "house/app-open");
  EXPECT_EQ(AdmobManager::openAdCounter, 1);
  // Closed: a fresh one is asked for, and the next return to the foreground shows it.
  net->CloseOnScreen();
  engine.RunFrames(3);
  EXPECT_EQ(Count("App open ad closed."), 1);
  EXPECT_EQ(Count("Requesting App Open ad."), 2);
  m().OnApplicationFocus(false);
  m().OnApplicationFocus(true);
  engine.RunFrames(2);
  EXPECT_EQ(OnScreenUnit(), "house/app-open");
  // A second menu arrival asks for nothing.
  const int banners = Count("Banner ad loaded.");
  m().BannerRequest_AppOpenShow();
  engine.RunFrames(2);
  EXPECT_EQ(Count("Banner ad loaded."), banners);
}

TEST_F(AdsFixture, BannerFailsOverThroughItsThreeUnitsInTurn) {
  for (const char* unit : {"house/banner-0", "house/banner-1", "house/banner-2"}) Rule(unit, FillRule::Fails);
  Start();
  EXPECT_FALSE(m().bannerView0);  // loadBannerInStart is clear: nothing until the menu
  m().BannerRequest_AppOpenShow();
  std::vector<int> seen{AdmobManager::bannerNo};
  for (int frame = 0; frame < 5; ++frame) {
    engine.RunFrames(1);
    seen.push_back(AdmobManager::bannerNo);
  }
  // The first answer comes during the next frame, and each failure asks the next unit at once.
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 2, 0, 1}));
  // Unit 1 comes back: the failover stops there, the banner on screen with its backdrop.
  net->SetRule("house/banner-1", {});
  engine.RunFrames(4);
  EXPECT_EQ(AdmobManager::bannerNo, 1);
  ASSERT_EQ(net->VisibleBanners().size(), 1u);
  EXPECT_EQ(net->VisibleBanners()[0].unitId, "house/banner-1");
  EXPECT_TRUE(m().bannerBack->activeSelf());
}

TEST_F(AdsFixture, ASecondManagerRemovesItselfAndTheFirstSurvivesSceneLoads) {
  Start();
  AdmobManager* first = &m();
  ASSERT_TRUE(engine.LoadSceneNow("Ads"));
  engine.RunFrames(2);
  EXPECT_EQ(&m(), first);
  EXPECT_EQ(engine.FindObjectsOfType<AdmobManager>().size(), 1u);
}

}  // namespace
}  // namespace ads_test
