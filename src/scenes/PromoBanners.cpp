#include "scenes/PromoBanners.h"

#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "game/promo/IAS_Handler.h"
#include "game/promo/IAS_Manager.h"
#include "scenes/SceneKit.h"

namespace scenes {

namespace {

// A banner's size in the 1280x720 layout: the feed's images are 3:1.
constexpr engine::Vec2 kBanner{300, 100};

void AddBanner(engine::GameObject& parent, const std::string& name, int bannerID, bool backscreen, Place place) {
  engine::GameObject& banner = MakeRect(parent, name, place);
  banner.AddComponent<engine::RawImage>();
  auto& view = banner.AddComponent<game::promo::IAS_Handler>();
  view.bannerID = bannerID;
  view.backscreen_ad = backscreen;
  auto& button = banner.AddComponent<engine::Button>();
  button.onClick.push_back({engine::Ref<engine::Component>(&view), "FncBtnPress", {}});
}

/// The screen object named `screen` directly under `canvas`; null when this scene has none.
engine::GameObject* Screen(engine::GameObject& canvas, const char* screen) { return canvas.FindChild(screen); }

}  // namespace

void AddPromoBanners(engine::GameObject& canvas) {
  auto& manager = MakeRect(canvas, "IAS_Manager", {kStretch, {}, {}}).AddComponent<game::promo::IAS_Manager>();
  // This scene shows screens 1, 2, 3 and 5, keeps their rotation, and fetches only their images.
  manager.isAd1 = manager.isAd2 = manager.isAd3 = manager.isAd5 = true;
  manager.includedScreenIDs = {1, 2, 3, 5};
  struct Spot {
    const char* screen;
    int bannerID;
    Place place;
  };
  // Each in a lower corner its screen leaves free: the main screen's buttons are in the middle and on the
  // left, the shops' details and buy buttons on the right, the wheel's side panel above its corner.
  const Spot spots[] = {
      {"MainScreen", 1, {kBottomRight, {-170, 75}, kBanner}},
      {"ModeSelection", 2, {kBottomRight, {-170, 75}, kBanner}},
      {"LevelSelection", 2, {kBottomRight, {-170, 75}, kBanner}},
      {"TimeSelection", 2, {kBottomRight, {-170, 75}, kBanner}},
      {"WeaponSelection", 3, {kBottomLeft, {170, 75}, kBanner}},
      {"CarSelection", 3, {kBottomLeft, {170, 75}, kBanner}},
      {"Shop", 3, {kBottomLeft, {170, 75}, kBanner}},
      {"DailyReward", 5, {kBottomRight, {-170, 75}, kBanner}},
      {"SpinWheel", 5, {kBottomRight, {-170, 60}, kBanner}},
  };
  for (const Spot& spot : spots)
    if (engine::GameObject* screen = Screen(canvas, spot.screen))
      AddBanner(*screen, "PromoBanner" + std::to_string(spot.bannerID), spot.bannerID, false, spot.place);
}

void AddMatchPromoBanners(engine::GameObject& canvas) {
  auto& manager = MakeRect(canvas, "IAS_Manager", {kStretch, {}, {}}).AddComponent<game::promo::IAS_Manager>();
  manager.isAd4 = true;
  manager.includedScreenIDs = {4};
  // Under the pause card, in the strip the card leaves at the foot of the screen.
  if (engine::GameObject* pause = Screen(canvas, "PausePanel"))
    AddBanner(*pause, "PromoBanner4", 4, false, {kBottom, {0, 65}, kBanner});
  // Above each result card, three in a row: more to play once this match is over.
  for (const char* panel : {"CompletePanel", "FailPanel", "TimeUpPanel", "PlayerDiePanel", "WinLossPanel"}) {
    engine::GameObject* result = Screen(canvas, panel);
    if (!result) continue;
    for (int k = 1; k <= 3; ++k)
      AddBanner(*result, "BackscreenBanner" + std::to_string(k), k, true,
                {kTop, {static_cast<float>((k - 2) * 320), -65}, kBanner});
  }
}

}  // namespace scenes
