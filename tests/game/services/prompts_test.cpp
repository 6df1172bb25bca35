// The launch scene's consent and rate prompts by launch count and stars, and the in-game review panel.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/services/AdsPersonlize.h"
#include "platform/services/PlayerServices.h"
#include "game/services/AdsFixture.h"
#include "scenes/GameScenes.h"

namespace {

// Drives the launch prompts and the in-game review panel as a player would, by tapping buttons,
// advancing engine time and reading back stored values, visible objects, opened links and the
// active scene. The launch tests seed the store with earlier answers, call Launch() to act out a
// fresh run, then check which panel appears and when the menu loads. The store belongs to the
// fixture's engine, so answers carry over from one Launch() to the next within a test. The review
// tests start the ad manager instead and follow a star rating through the panel's delay to the
// store review service, whose request and launch counts add up over a test.
class LaunchPrompts : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(scenes::RegisterGameScenes(engine, &error)) << error;
    engine.log().SetRecording(true);
  }
  /// A new run of the app into the launch scene, its slideshow skipped: the prompts' first frame is done.
  void Launch() {
    // Run flags outlive a scene load, so they are cleared here to make the load count as a new
    // run. A bare LoadSceneNow("Launch") keeps them and acts as a return within the same run.
    platform::PlayerServices::Of(engine).runFlags.clear();
    ASSERT_TRUE(engine.LoadSceneNow("Launch"));
    engine.FindIncludingInactive("Canvas/PrivacyPolicyCanvas")->SetActive(true);
    engine.RunFrames(1);
    // Fetched again on each launch because the component belongs to the scene just loaded; a
    // pointer from before the load must not be used.
    prompts = engine.FindObjectOfType<game::AdsPersonlize>(true);
    ASSERT_TRUE(prompts);
  }
  // A missing path counts as not shown, and so does an active object under an inactive parent.
  bool Shown(const char* path) {
    engine::GameObject* o = engine.FindIncludingInactive(path);
    return o && o->activeInHierarchy();
  }
  // Neither lookup is checked, so the path must name an object that Find can return and that
  // carries a Button.
  void Tap(const std::string& path) { engine.Find(path)->GetComponent<engine::Button>()->Click(); }
  // Gives -1 for a key never written, which tells "not stored" apart from a stored 0.
  int Stored(const char* key) { return engine.store().GetInt(key, -1); }

  engine::Engine engine;
  game::AdsPersonlize* prompts = nullptr;
};

TEST_F(LaunchPrompts, FirstLaunchAsksForConsentAndContinueWithoutAChoiceKeepsAdsNonPersonalised) {
  Launch();
  EXPECT_TRUE(Shown("Canvas/PrivacyPolicyCanvas/AdPanel"));
  EXPECT_EQ(engine.device().screen.sleepTimeout, engine::Screen::kNeverSleep);
  Tap("Canvas/PrivacyPolicyCanvas/AdPanel/ContinueBtn");
  EXPECT_EQ(Stored("npa"), 1);
  EXPECT_EQ(Stored("PolicyCheck"), 1);
  // Still absent: the consent launch does not start the rate counter.
  EXPECT_EQ(Stored("RateUsCounter"), -1);
  EXPECT_TRUE(Shown("Canvas/NextSceneLoading"));
  // The two waits bracket a one-second delay: the launch scene is still active at 0.9 s and the
  // menu is there at 1.1 s.
  engine.RunSeconds(0.9);
  EXPECT_EQ(engine.activeSceneName(), "Launch");
  engine.RunSeconds(0.2);
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
}

TEST_F(LaunchPrompts, TheConsentChoicesMarkThemselvesAndTheLastOneIsStored) {
  Launch();
  Tap("Canvas/PrivacyPolicyCanvas/AdPanel/PersonalisedBtn");
  EXPECT_TRUE(Shown("Canvas/PrivacyPolicyCanvas/AdPanel/PersonalisedBtnBar"));
  EXPECT_TRUE(Shown("Canvas/PrivacyPolicyCanvas/AdPanel/AcceptText"));
  EXPECT_EQ(prompts->continueBg->GetComponent<engine::Image>()->color, prompts->continueBgGenuineClr);
  Tap("Canvas/PrivacyPolicyCanvas/AdPanel/UnpersonalisedBtn");
  EXPECT_FALSE(Shown("Canvas/PrivacyPolicyCanvas/AdPanel/PersonalisedBtnBar"));
  EXPECT_TRUE(Shown("Canvas/PrivacyPolicyCanvas/AdPanel/DeclineText"));
  EXPECT_EQ(prompts->continueBg->GetComponent<engine::Image>()->color, (engine::Color{1, 0, 0, 1}));
  // Going back to the first choice makes the last tap differ from the one before it, so the 0
  // stored for npa below can come from neither the decline nor the default of 1.
  Tap("Canvas/PrivacyPolicyCanvas/AdPanel/PersonalisedBtn");
  Tap("Canvas/PrivacyPolicyCanvas/AdPanel/PrivacyPolicyBtn");
  ASSERT_EQ(engine.application().openedUrls.size(), 1u);
  EXPECT_EQ(engine.application().openedUrls[0], "https://velmora.example/privacy.html");
  Tap("Canvas/PrivacyPolicyCanvas/AdPanel/ContinueBtn");
  EXPECT_EQ(Stored("npa"), 0);
}

TEST_F(LaunchPrompts, LaterLaunchesRunTheRateCheckByCount) {
  engine.store().SetInt("PolicyCheck", 1);
  // Second launch: no panel, the counter starts, the menu a second later.
  Launch();
  EXPECT_FALSE(Shown("Canvas/PrivacyPolicyCanvas/AdPanel"));
  EXPECT_FALSE(Shown("Canvas/PrivacyPolicyCanvas/RateUsPanel"));
  EXPECT_EQ(Stored("RateUsCounter"), 1);
  EXPECT_TRUE(engine.log().Contains("Iff"));
  engine.RunSeconds(1.1);
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
  // Third launch: the rate panel, and no scene load until it is answered.
  Launch();
  EXPECT_TRUE(Shown("Canvas/PrivacyPolicyCanvas/RateUsPanel"));
  EXPECT_EQ(Stored("RateUsCounter"), 2);
  // Three seconds is well past the one-second delay of an ordinary launch, so a load that was
  // already scheduled would show here.
  engine.RunSeconds(3);
  EXPECT_EQ(engine.activeSceneName(), "Launch");
  // Back in the launch scene within the same run: the run flag holds everything.
  ASSERT_TRUE(engine.LoadSceneNow("Launch"));
  engine.FindIncludingInactive("Canvas/PrivacyPolicyCanvas")->SetActive(true);
  engine.RunSeconds(2);
  EXPECT_FALSE(Shown("Canvas/PrivacyPolicyCanvas/RateUsPanel"));
  EXPECT_EQ(Stored("RateUsCounter"), 2);
  EXPECT_EQ(engine.activeSceneName(), "Launch");
}

TEST_F(LaunchPrompts, RateStarsByCount) {
  struct Case {
    int stars;
    bool done;
  };
  // Three and four stars sit on either side of the limit between a poor answer and a good one.
  for (const Case c : {Case{1, false}, Case{3, false}, Case{4, true}, Case{5, true}}) {
    SCOPED_TRACE(c.stars);
    // Each case needs its own clean answer: a "Done" left by the four-star case would keep the
    // panel hidden in the five-star case.
    engine.store().DeleteKey("AntlerRidgeRateUs");
    engine.store().SetInt("PolicyCheck", 1);
    // Launch() raises the counter from 1 to 2, the count at which the rate panel appears.
    engine.store().SetInt("RateUsCounter", 1);
    Launch();
    ASSERT_TRUE(Shown("Canvas/PrivacyPolicyCanvas/RateUsPanel"));
    Tap("Canvas/PrivacyPolicyCanvas/RateUsPanel/Card/Star" + std::to_string(c.stars));
    EXPECT_EQ(engine.store().GetString("AntlerRidgeRateUs"), c.done ? "Done" : "");
    if (!c.done) {
      for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(prompts->rateUsSTarBtnz[i]->interactable);
        // With three stars, indexes 0 to 2 show star_round and indexes 3 and 4 keep star.
        EXPECT_EQ(prompts->rateUsSTarBtnz[i]->gameObject().GetComponent<engine::Image>()->sprite,
                  i < c.stars ? "star_round" : "star");
      }
      EXPECT_TRUE(Shown("Canvas/PrivacyPolicyCanvas/RateUsPanel/Card/ThanksText"));
      // After a poor answer the panel closes between 1.45 s and 1.55 s, and the menu delay
      // follows. At 2.45 s the launch scene is still active; the shared wait below brings the
      // total to 3.55 s, past the load. A good answer needs just that last 1.1 s.
      engine.RunSeconds(1.45);
      EXPECT_TRUE(Shown("Canvas/PrivacyPolicyCanvas/RateUsPanel"));
      engine.RunSeconds(0.1);
      EXPECT_FALSE(Shown("Canvas/PrivacyPolicyCanvas/RateUsPanel"));
      engine.RunSeconds(0.9);
      EXPECT_EQ(engine.activeSceneName(), "Launch");
    }
    engine.RunSeconds(1.1);
    EXPECT_EQ(engine.activeSceneName(), "MainMenu");
    // The next launch asks again only when the answer was not a good one.
    Launch();
    EXPECT_EQ(Shown("Canvas/PrivacyPolicyCanvas/RateUsPanel"), !c.done);
    if (c.done) {
      EXPECT_TRUE(engine.log().Contains("Iffffff"));
    }
  }
}

/// The in-game review panel of the ad manager, as the game builds it.
class Review : public ads_test::AdsFixture {
 protected:
  void SetUp() override { Start(); }
  game::AdmobManager& review() { return m(); }
  // Counts stars by their own active flag, so the result does not depend on the panel being
  // visible.
  int Lit() {
    int n = 0;
    for (auto& s : review().starImage) n += s->activeSelf();
    return n;
  }
};

TEST_F(Review, OfferedOnEverySecondCallWhileOnlineAndNotRatedWell) {
  review().ShowTheReview();
  EXPECT_FALSE(review().reviewPanel->activeSelf());
  // All stars are lit beforehand so that a count of 0 proves that opening the panel clears them.
  for (auto& s : review().starImage) s->SetActive(true);
  review().ShowTheReview();
  EXPECT_TRUE(review().reviewPanel->activeSelf());
  EXPECT_EQ(Lit(), 0);
  review().reviewPanel->SetActive(false);
  engine.application().internetReachability = engine::NetworkReachability::NotReachable;
  review().ShowTheReview();
  review().ShowTheReview();
  EXPECT_FALSE(review().reviewPanel->activeSelf());
  engine.application().internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
  engine.store().SetInt("ReviewStars", 4);
  for (int i = 0; i < 4; ++i) review().ShowTheReview();
  EXPECT_FALSE(review().reviewPanel->activeSelf());
  // Four calls since the rating was stored give 4, not 6, so the two offline calls left nothing in
  // the counter.
  EXPECT_EQ(review().reviewCounter, 4);  // never reset again
}

TEST_F(Review, StarsLightUpAndOnlyFourOrFiveStartTheReviewFlow) {
  platform::StoreReview& store = platform::PlayerServices::Of(engine).review();
  // The poor rating has to come first: the stored stars and the service's counts are not reset
  // between rounds, so a 5 would still be there when 2 expects zeros.
  for (int stars : {2, 5}) {
    SCOPED_TRACE(stars);
    review().reviewPanel->SetActive(true);
    // Stars are cleared by hand because the panel is opened directly here, without ShowTheReview,
    // which would do it.
    for (auto& s : review().starImage) s->SetActive(false);
    review().Stars(stars);
    EXPECT_EQ(Lit(), stars);
    EXPECT_EQ(review().startcOUNT, stars);
    EXPECT_EQ(engine.store().GetInt("ReviewStars", 0), stars == 5 ? 5 : 0);
    // A real second, even with the game slowed down under an ad.
    engine.time().timeScale = 0.01;
    // RunSeconds advances real time: 0.95 s and then 1.05 s bracket the one-second close, while
    // game time at this scale has moved by about a hundredth of a second.
    engine.RunSeconds(0.95);
    EXPECT_TRUE(review().reviewPanel->activeSelf());
    engine.RunSeconds(0.1);
    EXPECT_FALSE(review().reviewPanel->activeSelf());
    engine.RunFrames(3);
    engine.time().timeScale = 1;
    EXPECT_EQ(store.requests(), stars == 5 ? 1 : 0);
    EXPECT_EQ(store.launches(), stars == 5 ? 1 : 0);
  }
  EXPECT_FALSE(review().reviewFlowRunning());
  // Headless records the flow and opens nothing.
  EXPECT_TRUE(engine.application().openedUrls.empty());
}

TEST_F(Review, AFailedFlowRequestEndsQuietlyAndTheDesktopOpensTheStorePage) {
  // Four stars qualify for the flow, so the missing launch comes from the failed request and not
  // from the rating.
  platform::PlayerServices::Of(engine).review().nextResult = platform::ReviewErrorCode::ErrorRequestingFlow;
  review().Stars(4);
  engine.RunSeconds(1.2);
  EXPECT_EQ(platform::PlayerServices::Of(engine).review().launches(), 0);
  EXPECT_FALSE(review().reviewFlowRunning());

  // With the desktop setup installed, the same rating opens the store page in place of a recorded
  // flow.
  platform::PlayerServicesSetup desktop;
  desktop.desktop = true;
  platform::PlayerServices::Install(engine, desktop);
  review().Stars(5);
  engine.RunSeconds(1.2);
  ASSERT_EQ(engine.application().openedUrls.size(), 1u);
  EXPECT_EQ(engine.application().openedUrls[0], "https://apps.store.example/store/apps/details?id=" +
                                                   engine.application().identifier);
  // Above five is stored and shows nothing; zero does nothing.
  review().reviewPanel->SetActive(false);
  review().Stars(7);
  EXPECT_EQ(engine.store().GetInt("ReviewStars", 0), 7);
  EXPECT_FALSE(review().reviewPaneltext->activeInHierarchy());
}

TEST_F(Review, ThePanelsStarButtonsAndTheStoreLinksAreTheManagersOperations) {
  // Offered by name, as a scene control would; answered with the panel's own fourth star.
  ASSERT_TRUE(engine.CallOperation(review(), "ShowTheReview"));
  ASSERT_TRUE(engine.CallOperation(review(), "ShowTheReview"));
  ASSERT_TRUE(engine.Find("AdmobManager/ReviewPanel"));
  engine.Find("AdmobManager/ReviewPanel/Card/Star4")->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(Lit(), 4);
  EXPECT_TRUE(engine.Find("AdmobManager/ReviewPanel/Card/Text"));
  EXPECT_EQ(engine.store().GetInt("ReviewStars", 0), 4);
  engine.RunSeconds(1.1);
  // Find passes over inactive objects, so an empty result here means the panel has closed.
  EXPECT_FALSE(engine.Find("AdmobManager/ReviewPanel"));
  EXPECT_EQ(platform::PlayerServices::Of(engine).review().requests(), 1);

  const std::string store = "https://apps.store.example/store/apps/";
  struct Case {
    bool vesperline, lumenfield;
    std::string opened;
  };
  // The first flag wins when both are set, the second counts when the first is clear, and with
  // neither the link falls back to the games page.
  for (const Case& c : {Case{true, true, store + "developer?id=Velmora+Studio"},
                        Case{false, true, store + "developer?id=Velmora+Games"},
                        Case{false, false, "https://velmora.example/games"}}) {
    review().isVesperline = c.vesperline;
    review().isLumenfield = c.lumenfield;
    // Emptied for each case so that the size check counts this call's link alone.
    engine.application().openedUrls.clear();
    ASSERT_TRUE(engine.CallOperation(review(), "MoreGames"));
    ASSERT_EQ(engine.application().openedUrls.size(), 1u);
    EXPECT_EQ(engine.application().openedUrls[0], c.opened);
  }
  engine.application().openedUrls.clear();
  ASSERT_TRUE(engine.CallOperation(review(), "RateUs"));
  ASSERT_EQ(engine.application().openedUrls.size(), 1u);
  EXPECT_EQ(engine.application().openedUrls[0], store + "details?id=" + engine.application().identifier);
}

}  // namespace
