// The ad manager's analytics wrappers: one event with one, two or three parameters in argument order,
// each also written as its log line; and the manager's start-up brings the analytics client up.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/services/AdsFixture.h"
#include "platform/services/PlayerServices.h"

namespace {

class ManagerAnalytics : public ads_test::AdsFixture {
 protected:
  void SetUp() override { Start(); }
  platform::AnalyticsClient& client() { return platform::PlayerServices::Of(engine).analytics(); }
};

TEST_F(ManagerAnalytics, EachWidthSendsItsParametersInOrder) {
  m().OneParamAnalyticsFunc("LevelComplete", "ModeName", "CareerMode");
  m().TwoParamAnalyticsFunc("ButtonPressed", "ScreenName", "MainMenu", "ButtonName", "Play");
  m().ThreeParamAnalyticsFunc("Shot", "a", "1", "b", "2", "c", "3");
  const std::vector<platform::AnalyticsEvent> logged = client().Logged();
  ASSERT_EQ(logged.size(), 3u);
  using Params = std::vector<platform::AnalyticsParam>;
  EXPECT_EQ(logged[0].name, "LevelComplete");
  EXPECT_EQ(logged[0].params, (Params{{"ModeName", "CareerMode"}}));
  EXPECT_EQ(logged[1].params, (Params{{"ScreenName", "MainMenu"}, {"ButtonName", "Play"}}));
  EXPECT_EQ(logged[2].name, "Shot");
  EXPECT_EQ(logged[2].params, (Params{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
  EXPECT_EQ(Count("analytics: Shot a=1 b=2 c=3"), 1);
  // Scene controls reach them by these names.
  for (const char* op : {"OneParamAnalyticsFunc", "TwoParamAnalyticsFunc", "ThreeParamAnalyticsFunc", "ShowTheReview", "Stars", "RateUs",
                         "MoreGames", "CancelRate", "OkThanks", "StartInAppReview"})
    EXPECT_TRUE(m().StaticOperations().Find(op)) << op;
}

TEST_F(ManagerAnalytics, TheStartUpBringsTheClientUp) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!client().isUp() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(client().isUp());
}

}  // namespace
