/*
 * Builds a canvas that holds the AdmobManager and gives the manager its unit ids, banner settings
 * and panels. The panels start inactive and are handed over by reference, so the manager can show
 * them later, while their buttons call back into it by method name. The manager's ad opening and
 * closing events switch one more full-screen object on and off.
 */
#include "scenes/AdManagerObject.h"

#include "engine/ui/Canvas.h"
#include "game/services/AdGuards.h"
#include "game/services/AdmobManager.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {
constexpr engine::Color kCard{0.12f, 0.18f, 0.13f, 0.97f};
constexpr engine::Color kStarDark{0.35f, 0.35f, 0.35f, 1};
constexpr engine::Color kStarLit{0.95f, 0.8f, 0.2f, 1};
}

void AddAdManager(engine::Scene& scene) {
  engine::GameObject& canvas = MakeCanvas(scene, "AdmobManager");
  if (auto* c = canvas.GetComponent<engine::Canvas>()) c->sortingOrder = 90;  // over every screen of the game
  // Added before the panels, because their buttons take the manager as their click target.
  auto& ads = canvas.AddComponent<game::AdmobManager>();
  // The house network's units; data/ads.json says how each answers.
  ads.ANDROID_InterstitialId0 = "house/interstitial-0";
  ads.ANDROID_InterstitialId1 = "house/interstitial-1";
  ads.ANDROID_InterstitialId2 = "house/interstitial-2";
  ads.ANDROID_AppOpenId = "house/app-open";
  ads.ANDROID_BannerId0 = "house/banner-0";
  ads.ANDROID_BannerId1 = "house/banner-1";
  ads.ANDROID_BannerId2 = "house/banner-2";
  ads.ANDROID_RewardedIdMy0 = "house/rewarded-0";
  ads.ANDROID_RewardedIdMy1 = "house/rewarded-1";
  ads.ANDROID_RewardedIdMy2 = "house/rewarded-2";
  ads.ANDROID_RewardedInterstitialId0 = "house/rewarded-interstitial-0";
  ads.bannerAdsize = game::BannerAdSizes::StandardBanner_320x50;
  ads.bannerAdPosition = platform::ads::BannerPosition::Bottom;

  // Centred 25 above the bottom edge and 56 high, the backdrop runs from -3 to 53, so a 50-high
  // banner resting on the edge gets 3 units of margin. The width of 340 against 320 leaves 10 on
  // either side.
  ads.bannerBack = MakeImage(canvas, "BannerBack", {{0.5f, 0}, {0, 25}, {340, 56}}, colors::kDim, false);
  engine::GameObject& loading = MakeImage(canvas, "LoadingAdvertPanel", {kStretch, {}, {}}, colors::kPanel, false);
  MakeLabel(loading, "Text", {kCenter, {}, {600, 60}}, "Loading Ad...", 40);
  ads.loadingAdvertPanel = loading;

  engine::GameObject& noAds = MakeImage(canvas, "NoAdsAvailable", {kCenter, {}, {620, 300}}, colors::kPanel, false);
  MakeLabel(noAds, "Text", {kCenter, {0, 50}, {560, 60}}, "No Ad Available, Try Again Later", 30);
  MakeButton(noAds, "CloseBtn", {kCenter, {0, -80}, {220, 70}}, "OK", ads, "CloseNoAdsAvailable");
  noAds.GetComponent<engine::Image>()->sprite = "panel";
  ads.noAdsAvailable = noAds;

  engine::GameObject& congrats = MakeImage(canvas, "CongratesPanel", {kCenter, {}, {620, 240}}, colors::kPanel, false);
  ads.congrateText = MakeLabel(congrats, "CongrateText", {kCenter, {}, {580, 60}}, "Congrats", 34);
  congrats.GetComponent<engine::Image>()->sprite = "panel";
  ads.congratesPanel = congrats;

  // Up while a full-screen ad is: the game crawls and keeps quiet under it.
  engine::GameObject& onScreen = MakeRect(canvas, "AdOnScreen", {kStretch, {}, {}}, false);
  onScreen.AddComponent<game::Adload>();
  // The two handlers stay in the manager's lists after this function returns, so they capture a
  // Ref and test it before use.
  engine::Ref<engine::GameObject> up(onScreen);
  ads.OnAdOpeningEvent.push_back([up] {
    if (up) up->SetActive(true);
  });
  ads.OnAdClosedEvent.push_back([up] {
    if (up) up->SetActive(false);
  });

  // The in-game review panel, offered by ShowTheReview; each star button answers with its count.
  engine::GameObject& review = MakeImage(canvas, "ReviewPanel", {kStretch, {}, {}}, colors::kDim, false);
  engine::GameObject& card = MakeImage(review, "Card", {kCenter, {}, {760, 360}}, kCard);
  card.GetComponent<engine::Image>()->sprite = "panel";
  MakeLabel(card, "Title", {{0.5f, 1}, {0, -50}, {700, 60}}, "How is the hunt going?", 36);
  for (int i = 1; i <= 5; ++i) {
    // (i - 3) * 110 centres the row on star 3: x runs -220, -110, 0, 110, 220, with 20 between the
    // 90-wide buttons. The same i is the argument of Stars, so it counts from 1.
    engine::Button& star = MakeButton(card, "Star" + std::to_string(i), {kCenter, {(i - 3) * 110.0f, 0}, {90, 90}}, "",
                                      ads, "Stars", i);
    auto* image = star.gameObject().GetComponent<engine::Image>();
    image->sprite = "star";
    image->color = kStarDark;
    engine::GameObject& lit = MakeImage(star.gameObject(), "Lit", {kStretch, {}, {}}, kStarLit, false);
    lit.GetComponent<engine::Image>()->sprite = "star";
    // The lit star covers its whole button and would otherwise take the touches meant for it.
    lit.GetComponent<engine::Image>()->raycastTarget = false;
    // Filled in star order: index 0 is star 1.
    ads.starImage.emplace_back(lit);
  }
  engine::Text& thanks = MakeLabel(card, "Text", {kCenter, {0, -110}, {700, 50}}, "Thank you!", 28);
  // The card is active within its panel, so without this the thanks would show as soon as the
  // panel opens.
  thanks.gameObject().SetActive(false);
  ads.reviewPaneltext = thanks.gameObject();
  ads.reviewPanel = review;

  // No status label on screen: the status lines go to the log only.
}

}  // namespace scenes
