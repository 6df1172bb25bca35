#include "scenes/RewardPanels.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/ui/Animation.h"
#include "game/frontend/MainMenuScript.h"
#include "game/frontend/RewardSystem.h"
#include "scenes/SceneKit.h"

namespace scenes {

using engine::GameObject;

namespace {

constexpr engine::Vec2 kCenter{0.5f, 0.5f};
constexpr engine::Vec2 kTopLeft{0, 1};
constexpr engine::Color kCard{0.11f, 0.15f, 0.12f, 1};
constexpr engine::Color kGold{1.0f, 0.8f, 0.2f, 1};
constexpr engine::Color kTile{0.2f, 0.32f, 0.52f, 1};
constexpr engine::Color kBigTile{0.45f, 0.24f, 0.55f, 1};

/// The coins paid on each calendar day: rising through the week, the seventh day the big one.
constexpr std::array<int, game::RewardSystem::kDays> kDailyCoins{100, 150, 200, 300, 400, 500, 1000};

GameObject& MakeScreen(GameObject& canvas, const std::string& name, const std::string& title) {
  GameObject& screen = MakeImage(canvas, name, {kStretch, {}, {}}, {0.1f, 0.17f, 0.12f, 1}, false);
  MakeLabel(screen, "Title", {{0.5f, 1}, {0, -70}, {700, 70}}, title, 52);
  return screen;
}

void BackButton(GameObject& screen, game::MainMenuScript& menu) {
  MakeButton(screen, "BackBtn", {kTopLeft, {100, -45}, {160, 56}}, "Back", menu, "Back");
}

/// A gold coin: a round picture with a darker rim.
void MakeCoin(GameObject& parent, const std::string& name, Place place) {
  GameObject& rim = MakeImage(parent, name, place, {0.72f, 0.5f, 0.08f, 1});
  rim.GetComponent<engine::Image>()->sprite = "circle";
  GameObject& face = MakeImage(rim, "Face", {kCenter, {}, {place.size.x * 0.8f, place.size.y * 0.8f}}, kGold);
  face.GetComponent<engine::Image>()->sprite = "circle";
}

/// The pulse of today's tile: a gentle swell, looping until the day is claimed.
engine::AnimationClip PulseClip() {
  engine::AnimationClip clip;
  clip.name = "Pulse";
  clip.length = 0.9f;
  clip.loop = true;
  clip.sample = [](GameObject& tile, float t) {
    const float s = 1.0f + 0.08f * std::sin(std::numbers::pi_v<float> * t / 0.9f);
    tile.transform().SetLocalScale({s, s, 1});
  };
  return clip;
}

void BuildDailyReward(GameObject& canvas, game::MainMenuScript& menu) {
  GameObject& screen = MakeScreen(canvas, "DailyReward", "Daily Reward");
  menu.dailyReward = screen;
  BackButton(screen, menu);
  auto& rewards = screen.AddComponent<game::RewardSystem>();
  rewards.rewardPoints = kDailyCoins;
  MakeLabel(screen, "Subtitle", {{0.5f, 1}, {0, -135}, {900, 40}}, "Come back every day for bigger rewards", 26);
  for (int i = 0; i < game::RewardSystem::kDays; ++i) {
    const bool last = i == game::RewardSystem::kDays - 1;
    const float x = -495.0f + 165.0f * static_cast<float>(i);
    GameObject& tile = MakeImage(screen, "Day" + std::to_string(i + 1), {kCenter, {x, 40}, {150, 200}},
                                 last ? kBigTile : kTile);
    tile.GetComponent<engine::Image>()->sprite = "panel";
    // Children in this order: the label on child 2 is the one the calendar rewrites.
    MakeLabel(tile, "DayText", {kCenter, {0, 70}, {140, 40}}, "Day " + std::to_string(i + 1), 28);
    MakeCoin(tile, "Coin", {kCenter, {0, 8}, {64, 64}});
    MakeLabel(tile, "Amount", {kCenter, {0, -62}, {144, 44}}, std::to_string(kDailyCoins[i]), 30);
    auto& pulse = tile.AddComponent<engine::Animation>();
    pulse.playAutomatically = false;
    pulse.AddClip(PulseClip());
    pulse.clip = "Pulse";
    rewards.rewardImage[i] = tile;
  }
  rewards.claimButton = MakeButton(screen, "ClaimBtn", {kCenter, {0, -190}, {320, 84}}, "Claim", rewards, "Claim");

  GameObject& congrates = MakeImage(screen, "CongratesPanel", {kStretch, {}, {}}, colors::kDim, false);
  rewards.congratesPanel = congrates;
  GameObject& card = MakeImage(congrates, "Card", {kCenter, {}, {640, 400}}, kCard);
  card.GetComponent<engine::Image>()->sprite = "panel";
  MakeLabel(card, "Title", {{0.5f, 1}, {0, -50}, {600, 60}}, "Congratulations!", 44);
  MakeLabel(card, "YouGot", {kCenter, {0, 70}, {600, 40}}, "You collected", 28);
  MakeCoin(card, "Coin", {kCenter, {-120, 5}, {70, 70}});
  engine::Text& amount = MakeLabel(card, "CongratesText", {kCenter, {40, 5}, {260, 80}}, "0", 60);
  amount.color = kGold;
  rewards.congratesText = amount;
  MakeButton(card, "DoubleBtn", {kCenter, {-150, -120}, {270, 76}}, "Double (Watch Ad)", rewards,
             "WatchAdToDoubleCoins");
  MakeButton(card, "CollectBtn", {kCenter, {150, -120}, {240, 76}}, "Collect", rewards, "CloseCongrates");
  rewards.coinsText = menu.coinsText;
}

/// The spin-availability line under the main screen's wheel button, kept up to date by MainMenu1.
void BuildSpinLine(GameObject& canvas, game::MainMenuScript& menu) {
  GameObject& holder = MakeRect(canvas, "MainMenu1", {kStretch, {}, {}});
  auto& line = holder.AddComponent<game::MainMenu1>();
  line.dailyReward = menu.dailyReward;
  GameObject* mainScreen = menu.mainScreen.Get();
  GameObject& box = MakeImage(mainScreen ? *mainScreen : canvas, "SpinInfo", {{0, 0.5f}, {140, -95}, {220, 52}},
                              {0, 0, 0, 0.45f});
  box.GetComponent<engine::Image>()->sprite = "panel";
  MakeLabel(box, "SpinsCaption", {kCenter, {-72, 0}, {70, 40}}, "Spins", 20);
  line.spinText = MakeLabel(box, "SpinText", {kCenter, {-30, 0}, {30, 40}}, "0", 22);
  engine::Text& left = MakeLabel(box, "TimeLeft", {kCenter, {55, 0}, {120, 40}}, "", 22);
  left.color = {0.7f, 1, 0.6f, 1};
  line.timeLeft = left;
}

void BuildSpinWheel(GameObject& canvas, game::MainMenuScript& menu) {
  GameObject& screen = MakeScreen(canvas, "SpinWheel", "Spin Wheel");
  BackButton(screen, menu);
}

}  // namespace

void BuildRewardPanels(GameObject& canvas, game::MainMenuScript& menu) {
  BuildDailyReward(canvas, menu);
  BuildSpinWheel(canvas, menu);
  BuildSpinLine(canvas, menu);
}

}  // namespace scenes
