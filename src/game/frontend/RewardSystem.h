#pragma once
// The seven-day reward calendar (RewardSystem, on its panel) and the menu's second controller (MainMenu1),
// which runs the daily check too and keeps the spin-availability line up to date.
#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/frontend/MainMenuScript.h"

namespace engine {
class Animation;
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

/// Seconds since local midnight of the clock now, fractions kept (the clock runs on with real time).
double TimeOfDay(engine::Engine& engine);

/// The free-spin countdown line for r seconds left: "0:" + minutes + ":" + seconds, neither padded. The
/// seconds are rounded to the nearest whole one before the split, so the line never reads 60 seconds
/// (64.3 reads "0:1:4", 59.6 reads "0:1:0"); it never reads a whole hour either, since r stays below 3600.
std::string SpinCountdownText(double secondsLeft);

class RewardSystem : public engine::Component {
  HG_COMPONENT(RewardSystem)
  HG_FIELDS

  static constexpr int kDays = 7;

  /// Coins paid on calendar day 0 to 6.
  std::array<int, kDays> rewardPoints{};
  /// The day tiles, day 0 first; each has an Image, an Animation (the pulse) and its label on child 2.
  std::array<engine::Ref<engine::GameObject>, kDays> rewardImage;
  ButtonPicture claimedSprite{"panel", {0.2f, 0.45f, 0.22f, 1}};
  engine::Ref<engine::Button> claimButton;
  engine::Ref<engine::GameObject> congratesPanel;
  engine::Ref<engine::Text> congratesText;
  engine::Ref<engine::Text> coinsText;

  void Claim();
  void WatchAdToDoubleCoins();
  void RewardDoubleCoins();
  /// The congratulation panel's close button: hides it and redraws, so a claimed day's button goes grey.
  void CloseCongrates();

  /// How tile `day` looks now: "claimed", "pulsing" or "plain".
  std::string TileState(int day) const;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  /// A card left open goes with the panel, so the next visit opens on the calendar.
  void OnDisable() override;

 private:
  /// Draws the tiles from "Day" and "Claim".
  void Draw();
  void ShowCoins(int balance);

  /// Each tile's picture and label as the scene made them, put back on tiles the calendar has not reached.
  struct SceneLook {
    ButtonPicture picture;
    std::string label;
  };
  std::array<SceneLook, kDays> sceneLook_;
  bool lookTaken_ = false;
};

class MainMenu1 : public engine::Component {
  HG_COMPONENT(MainMenu1)
  HG_FIELDS

  engine::Ref<engine::GameObject> dailyReward;
  engine::Ref<engine::Text> timeLeft;
  engine::Ref<engine::Text> spinText;
  /// The local clock read on the routine's last tick, seconds since the epoch in local terms.
  double time = 0;

  engine::Routine TimeUpdate();
  /// One reading of the line at the clock now (what each tick of TimeUpdate does).
  void Tick();

  void Start() override;
};

}  // namespace game
