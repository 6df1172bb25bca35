// The launch slideshow and bar, the self-filling bar, and the asynchronous load of the match.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/FirstTimeLoading.h"
#include "game/frontend/Loading.h"
#include "game/frontend/LoadingSync.h"
#include "scenes/GameScenes.h"

namespace {

// The ten seconds are split evenly over five shots. Samples are taken at 1, 3, 5, 7 and 9 seconds,
// the middle of each share, so small timing differences cannot land on a change of shot.
TEST(LoadingScreensTest, TheLaunchShowsEachShotForItsShareThenTheConsentPanelTwoSecondsAfterTheBar) {
  engine::Engine engine;
  ASSERT_TRUE(scenes::RegisterGameScenes(engine));
  ASSERT_TRUE(engine.LoadSceneNow("Launch"));
  engine.RunFrames(1);
  game::FirstTimeLoading& loader = *engine.Find("Canvas/LoadingScreen/Loader")->GetComponent<game::FirstTimeLoading>();
  // These two assertions guard the sums below, which are written for five shots of two seconds
  // each.
  ASSERT_EQ(loader.screenshots.size(), 5u);
  ASSERT_EQ(loader.loadingTime, 10);
  // Halfway through each two-second share, only that shot is up, with its caption.
  for (int i = 0; i < 5; ++i) {
    engine.RunSeconds(i == 0 ? 1 : 2);
    for (int j = 0; j < 5; ++j) EXPECT_EQ(loader.screenshots[j]->activeSelf(), i == j) << "at shot " << i;
    EXPECT_EQ(loader.loadingText->text, loader.loadingBarTexts[i]);
    // At shot 2 five seconds have passed, so the bar stands at 5 / 10 = 0.5. The tolerance of 0.01
    // equals a tenth of a second.
    EXPECT_NEAR(loader.loadingBar->fillAmount(), (2 * i + 1) / 10.0, 0.01);
  }
  engine.RunSeconds(1.1);  // 10.1 s: the bar is full, the last shot stays
  EXPECT_EQ(loader.loadingBar->fillAmount(), 1);
  EXPECT_TRUE(loader.screenshots[4]->activeSelf());
  EXPECT_FALSE(loader.privacyPolicyCanvas->activeSelf());
  // This makes 11.9 s, just short of the two seconds that the full bar is held.
  engine.RunSeconds(1.8);
  EXPECT_FALSE(loader.privacyPolicyCanvas->activeSelf());
  engine.RunSeconds(0.2);  // 12.1 s
  EXPECT_TRUE(loader.privacyPolicyCanvas->activeSelf());
  EXPECT_FALSE(engine.Find("Canvas/LoadingScreen"));
  // The consent screen's continue button goes on to the menu a second later.
  engine.RunFrames(1);
  engine.Find("Canvas/PrivacyPolicyCanvas/AdPanel/ContinueBtn")->GetComponent<engine::Button>()->Click();
  engine.RunSeconds(1.05);
  EXPECT_EQ(engine.activeSceneName(), "MainMenu");
}

// The bar goes on from the fill its image already has instead of restarting at zero. The count is
// exact: shown after 62 frames, hidden after the 63rd with the fill at 1 or above.
TEST(LoadingScreensTest, ASelfFillingBarFromHalfHidesAfterSixtyThreeFrames) {
  engine::Engine engine;
  engine.AddScene({"Bar", [](engine::Scene& scene) {
                     engine::GameObject& object = scene.CreateObject("Bar");
                     auto& image = object.AddComponent<engine::Image>();
                     image.type = engine::Image::Type::Filled;
                     image.SetFillAmount(0.5f);
                     object.AddComponent<game::Loading>().fillerImage = image;
                   }});
  ASSERT_TRUE(engine.LoadSceneNow("Bar"));
  engine::GameObject* bar = engine.Find("Bar");
  engine.RunFrames(62);
  EXPECT_TRUE(bar->activeSelf());
  engine.RunFrames(1);
  EXPECT_FALSE(bar->activeSelf());
  EXPECT_GE(bar->GetComponent<engine::Image>()->fillAmount(), 1);
}

// The scene asks for "MainMenu" on purpose; the loader replaces the name with "GamePlay" once it
// runs.
TEST(LoadingScreensTest, TheAsyncLoadLoadsTheMatchWhateverTheSceneNamedAndItsBarReachesOne) {
  engine::Engine engine;
  ASSERT_TRUE(scenes::RegisterGameScenes(engine));
  // Both pointers are filled in when the scene is built and are good only while "Loader" is the
  // active scene, which the loop checks before each use.
  engine::Image* fill = nullptr;
  game::LoadingSync* loader = nullptr;
  engine.AddScene({"Loader", [&](engine::Scene& scene) {
                     engine::GameObject& object = scene.CreateObject("Loader");
                     fill = &object.AddComponent<engine::Image>();
                     fill->type = engine::Image::Type::Filled;
                     fill->SetFillAmount(0);
                     auto& sync = object.AddComponent<game::LoadingSync>();
                     loader = &sync;
                     sync.fillerAsync = *fill;
                     sync.sceneName = "MainMenu";
                   }});
  ASSERT_TRUE(engine.LoadSceneNow("Loader"));
  float last = 0;
  int frames = 0;
  // The shared pointer keeps the operation alive after its loader has gone with the old scene, so
  // its final state can be checked.
  std::shared_ptr<engine::AsyncOperation> operation;
  // The cap of 600 frames ends the test with a failed scene check if the load does not finish.
  while (engine.activeSceneName() == "Loader" && frames < 600) {
    ASSERT_GE(fill->fillAmount(), last) << "the bar never runs backwards";
    last = fill->fillAmount();
    // Before the first frame the loader has not run, so there is no operation to read yet.
    if (frames > 0) {
      operation = loader->operation;
      EXPECT_EQ(loader->sceneName, "GamePlay");
      // The bar shows the load's own progress, as it stood when the routine last ran.
      EXPECT_LE(last, operation->progress);
      // The bar may trail the load slightly, since it holds the progress of the routine's last
      // pass, but by no more than a tenth.
      EXPECT_LE(operation->progress - last, 0.1f);
    }
    engine.RunFrames(1);
    ++frames;
  }
  EXPECT_EQ(engine.activeSceneName(), "GamePlay");
  EXPECT_GT(frames, 5) << "the load takes frames, it is not done at once";
  ASSERT_TRUE(operation);
  EXPECT_TRUE(operation->isDone);
  EXPECT_EQ(operation->progress, 1);
}

}  // namespace
