/*
 * Builds the menu's daily calendar, spin wheel and spin line as trees of UI objects under the
 * canvas. Each builder adds the component that runs its panel, then hands it the labels, buttons
 * and sub-panels it has to change; buttons call back into that component, or into the menu, by
 * operation name. The builders share state through the menu: its coinsText and mainScreen are read
 * here, so they must be set beforehand, and the calendar has to be built before the spin line.
 * Sub-panels that appear later are created inactive.
 */
#include "scenes/RewardPanels.h"

#include <array>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Engine.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/ui/Animation.h"
#include "game/frontend/MainMenuScript.h"
#include "game/frontend/RewardSystem.h"
#include "game/frontend/SpinWheel.h"
#include "scenes/SceneKit.h"

namespace scenes {

using engine::GameObject;

namespace {

constexpr engine::Color kCard{0.11f, 0.15f, 0.12f, 1};
constexpr engine::Color kGold{1.0f, 0.8f, 0.2f, 1};
constexpr engine::Color kTile{0.2f, 0.32f, 0.52f, 1};
constexpr engine::Color kBigTile{0.45f, 0.24f, 0.55f, 1};

/// The coins paid on each calendar day: rising through the week, the seventh day the big one.
constexpr std::array<int, game::RewardSystem::kDays> kDailyCoins{100, 150, 200, 300, 400, 500, 1000};

GameObject& MakeScreen(GameObject& canvas, const std::string& name, const std::string& title) {
  // Opaque: the calendar opens over the main screen, whose buttons must not show through.
  GameObject& screen = MakeImage(canvas, name, {kStretch, {}, {}}, {0.08f, 0.14f, 0.1f, 1}, false);
  // Anchored to the middle of the top edge, so the title keeps its distance of 70 from the top at
  // any window height.
  MakeLabel(screen, "Title", {{0.5f, 1}, {0, -70}, {700, 70}}, title, 52);
  return screen;
}

// The object's name matters: BuildSpinWheel finds the button again as "BackBtn" and uses the
// result without a null check.
void BackButton(GameObject& screen, game::MainMenuScript& menu) {
  MakeButton(screen, "BackBtn", {kTopLeft, {100, -45}, {160, 56}}, "Back", menu, "Back");
}

/// A gold coin: a round picture with a darker rim.
void MakeCoin(GameObject& parent, const std::string& name, Place place) {
  // The face is a child of the rim at 80 % of its size, so a 64 unit coin has a face of 51.2 and a
  // band of 6.4 all round.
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
    // Half a sine wave per pass: the scale goes from 1 to 1.08 at 0.45 s and back to 1 at 0.9 s,
    // so the loop joins without a jump. The divisor must stay equal to the clip's length.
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
  // The same table fills the tile labels below, so the amount shown and the amount handed to the
  // reward logic cannot drift apart.
  rewards.rewardPoints = kDailyCoins;
  MakeLabel(screen, "Subtitle", {{0.5f, 1}, {0, -135}, {900, 40}}, "Come back every day for bigger rewards", 26);
  // Tiles are 130 wide at a step of 142, which leaves gaps of 12. Starting at -426, three steps
  // left of the middle, puts day 4 at x = 0; a new step needs a new start.
  for (int i = 0; i < game::RewardSystem::kDays; ++i) {
    const bool last = i == game::RewardSystem::kDays - 1;
    // The row is 982 units wide so that it fits a 4:3 window too (about 1100 units across).
    const float x = -426.0f + 142.0f * static_cast<float>(i);
    GameObject& tile = MakeImage(screen, "Day" + std::to_string(i + 1), {kCenter, {x, 40}, {130, 200}},
                                 last ? kBigTile : kTile);
    tile.GetComponent<engine::Image>()->sprite = "panel";
    // Children in this order: the label on child 2 is the one the calendar rewrites.
    MakeLabel(tile, "DayText", {kCenter, {0, 70}, {124, 40}}, "Day " + std::to_string(i + 1), 28);
    // The coin's face hangs under its rim, so the whole coin counts as one child and the amount
    // stays at index 2, counted from zero.
    MakeCoin(tile, "Coin", {kCenter, {0, 8}, {64, 64}});
    MakeLabel(tile, "Amount", {kCenter, {0, -62}, {124, 44}}, std::to_string(kDailyCoins[i]), 30);
    auto& pulse = tile.AddComponent<engine::Animation>();
    // No tile may swell by itself on opening; the pulse has to be started for the day it belongs
    // to.
    pulse.playAutomatically = false;
    pulse.AddClip(PulseClip());
    // Refers to the clip by the name that PulseClip gives it, so the two strings must match.
    pulse.clip = "Pulse";
    // Index 0 is day 1, the same offset as in the coin table.
    rewards.rewardImage[i] = tile;
  }
  rewards.claimButton = MakeButton(screen, "ClaimBtn", {kCenter, {0, -190}, {320, 84}}, "Claim", rewards, "Claim");

  // Created after the tiles and the claim button so that it lies over them, dimming the whole
  // screen behind the card.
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
  // Takes over the menu's own balance label instead of making a second one, so it must already be
  // set in the menu.
  rewards.coinsText = menu.coinsText;
}

/// The spin-availability line in the main screen's left column, kept up to date by MainMenu1.
void BuildSpinLine(GameObject& canvas, game::MainMenuScript& menu) {
  // The component sits on its own holder directly under the canvas, while the visible box goes
  // under the main screen. The box thus hides with that screen without switching its updater off.
  GameObject& holder = MakeRect(canvas, "MainMenu1", {kStretch, {}, {}});
  auto& line = holder.AddComponent<game::MainMenu1>();
  // Set by BuildDailyReward, which therefore has to run first.
  line.dailyReward = menu.dailyReward;
  GameObject* mainScreen = menu.mainScreen.Get();
  // Without a main screen the box falls back to the canvas itself, so the labels below always have
  // a parent.
  GameObject& box = MakeImage(mainScreen ? *mainScreen : canvas, "SpinInfo", {{0, 0.5f}, {140, -185}, {220, 52}},
                              {0, 0, 0, 0.45f});
  box.GetComponent<engine::Image>()->sprite = "panel";
  MakeLabel(box, "SpinsCaption", {kCenter, {-72, 0}, {70, 40}}, "Spins", 20);
  line.spinText = MakeLabel(box, "SpinText", {kCenter, {-30, 0}, {30, 40}}, "0", 22);
  engine::Text& left = MakeLabel(box, "TimeLeft", {kCenter, {55, 0}, {120, 40}}, "", 22);
  left.color = {0.7f, 1, 0.6f, 1};
  line.timeLeft = left;
}

/// The wheel's prizes clockwise from the top, each a segment of its own colour.
struct Segment {
  int coins;
  engine::Color color;
};
// The order here is the order on the wheel. The amount also becomes the segment's object name, so
// it is more than a caption.
constexpr Segment kSegments[] = {
    {100, {0.86f, 0.27f, 0.22f, 1}}, {500, {0.18f, 0.45f, 0.75f, 1}},  {50, {0.95f, 0.62f, 0.12f, 1}},
    {250, {0.22f, 0.6f, 0.3f, 1}},   {1000, {0.55f, 0.25f, 0.62f, 1}}, {150, {0.1f, 0.6f, 0.62f, 1}},
    {300, {0.8f, 0.35f, 0.55f, 1}},  {200, {0.4f, 0.5f, 0.2f, 1}},
};
// Sweep, fill and outlines are derived from this count: 8 entries give 45 degrees each, and adding
// a prize narrows them all.
constexpr int kSegmentCount = static_cast<int>(std::size(kSegments));
constexpr float kWheelRadius = 230;

void BuildSpinWheel(GameObject& canvas, game::MainMenuScript& menu) {
  GameObject& screen = MakeScreen(canvas, "SpinWheel", "Spin Wheel");
  BackButton(screen, menu);
  // Added before the rest because the sound names are read from it and the buttons below need it
  // as their target.
  auto& wheel = screen.AddComponent<game::SpinWheel>();
  // The wheel's ratchet loops while it turns; the prize chime plays once (both listed in sounds.json).
  canvas.engine().audio().RegisterClip({wheel.turnSound, 0.5});
  canvas.engine().audio().RegisterClip({wheel.congrateSound, 1});
  wheel.backButton = *screen.FindChild("BackBtn");
  wheel.coinsText = menu.coinsText;
  // Left of the middle to make room for the side column: with its rim the wheel spans x from -474
  // to 14, and the column starts at 90.
  const engine::Vec2 centre{-230, -30};
  const float size = kWheelRadius * 2;

  // A sibling of the disc, not its parent, so it stays still while the wheel turns. The extra 28
  // show as a ring 14 wide.
  GameObject& rim = MakeImage(screen, "Rim", {kCenter, centre, {size + 28, size + 28}}, {0.55f, 0.38f, 0.08f, 1});
  rim.GetComponent<engine::Image>()->sprite = "circle";
  // Whatever has to turn with the wheel goes under this object: the segments with their outlines
  // and prizes.
  GameObject& disc = MakeRect(screen, "Wheel", {kCenter, centre, {size, size}});
  wheel.spin = disc;
  auto& sound = disc.AddComponent<engine::AudioSource>();
  sound.playOnAwake = false;
  sound.clip = wheel.turnSound;
  wheel.wheelAudio = sound;
  const float sweep = 360.0f / static_cast<float>(kSegmentCount);
  // Half a segment in radians, for the sine and cosine below; the transforms take degrees and use
  // sweep.
  const float half = sweep * 0.5f * std::numbers::pi_v<float> / 180.0f;
  for (int i = 0; i < kSegmentCount; ++i) {
    // The segment's name is its prize; its fill and its outline both sweep clockwise from its own top.
    GameObject& segment = MakeImage(disc, std::to_string(kSegments[i].coins), {kStretch, {}, {}}, kSegments[i].color);
    auto& face = *segment.GetComponent<engine::Image>();
    face.sprite = "circle";
    face.type = engine::Image::Type::Filled;
    face.fillMethod = engine::Image::FillMethod::Radial360;
    face.SetFillAmount(1.0f / static_cast<float>(kSegmentCount));
    // Negative angles turn clockwise. Segment 0 starts at the top and covers 0 to 45 degrees
    // rather than being centred there; segment 2 is turned by -90 and starts at the right.
    segment.transform().SetLocalEulerAngles({0, 0, -sweep * static_cast<float>(i)});
    auto& outline = segment.AddComponent<engine::PolygonCollider2D>();
    // The outline is a fan: the wheel's centre, then nine points along the arc. The points are in
    // the segment's own frame, so its rotation and the disc's carry them along.
    outline.points.push_back({0, 0});
    constexpr int kArcPoints = 8;
    for (int k = 0; k <= kArcPoints; ++k) {
      // Measured clockwise from straight up, hence sine for x and cosine for y. With 45 degrees
      // the steps are 5.625, from (0, 230) at k = 0 to about (162.6, 162.6) at k = 8.
      const float a = 2 * half * static_cast<float>(k) / kArcPoints;
      outline.points.push_back({kWheelRadius * std::sin(a), kWheelRadius * std::cos(a)});
    }
    // The prize across the middle of the segment, its top towards the rim.
    const float r = kWheelRadius * 0.7f;
    // Placed on the segment's middle line at 0.7 of the radius: 161 units out at 22.5 degrees,
    // which is about (61.6, 148.7).
    engine::Text& prize = MakeLabel(segment, "Prize", {kCenter, {r * std::sin(half), r * std::cos(half)}, {120, 44}},
                                    std::to_string(kSegments[i].coins), 34);
    prize.gameObject().transform().SetLocalEulerAngles({0, 0, -sweep * 0.5f});
  }
  // Created after the disc and beside it, so it covers the point where the segments meet and does
  // not turn.
  GameObject& hub = MakeImage(screen, "Hub", {kCenter, centre, {96, 96}}, {0.55f, 0.38f, 0.08f, 1});
  hub.GetComponent<engine::Image>()->sprite = "circle";
  GameObject& hubFace = MakeImage(hub, "Face", {kCenter, {}, {78, 78}}, kGold);
  hubFace.GetComponent<engine::Image>()->sprite = "circle";

  // The pointer over the top of the wheel; its trigger reaches just inside the rim.
  GameObject& pointer = MakeRect(screen, "Arrow", {kCenter, {centre.x, centre.y + kWheelRadius + 14}, {40, 40}});
  GameObject& tip = MakeImage(pointer, "Tip", {kCenter, {0, -6}, {34, 34}}, {0.95f, 0.95f, 0.95f, 1});
  // Turned by 45 degrees the square becomes a diamond whose lower corner points at the wheel; the
  // cap hides its upper part.
  tip.transform().SetLocalEulerAngles({0, 0, 45});
  MakeImage(pointer, "Cap", {kCenter, {0, 12}, {40, 16}}, {0.95f, 0.95f, 0.95f, 1});
  auto& trigger = pointer.AddComponent<engine::PolygonCollider2D>();
  trigger.isTrigger = true;
  // Relative to the pointer, which sits 244 above the wheel's centre, so the strip covers radii
  // 194 to 214, inside the 230 of the outlines. It is only 6 wide so that it rarely touches two
  // segments at once.
  trigger.points = {{-3, -50}, {3, -50}, {3, -30}, {-3, -30}};
  // Put on the same object as the trigger, and handed to the wheel as its link to the pointer.
  wheel.arrow = pointer.AddComponent<game::SpinArrow>();

  // The right-hand column: spins held, the spin button or the offer, the countdown.
  GameObject& side = MakeImage(screen, "Side", {kCenter, {320, -30}, {460, 420}}, kCard);
  side.GetComponent<engine::Image>()->sprite = "panel";
  MakeLabel(side, "SpinsCaption", {kCenter, {-40, 150}, {220, 50}}, "Spins held", 30);
  engine::Text& spins = MakeLabel(side, "SpinAmountText", {kCenter, {110, 150}, {90, 50}}, "0", 40);
  spins.color = kGold;
  wheel.spinAmounText = spins;
  // The wheel gets the button's whole object, not the Button component, so the button can be
  // switched off and the offer shown in its place.
  wheel.spinButton = MakeButton(side, "SpinBtn", {kCenter, {0, 40}, {300, 90}}, "SPIN", wheel, "SpinWheelClick")
                         .gameObject();
  GameObject& countdown = MakeRect(side, "TimeMainText", {kCenter, {0, -110}, {420, 100}}, false);
  wheel.timeMainText = countdown;
  MakeLabel(countdown, "Caption", {kCenter, {0, 22}, {420, 40}}, "Next free spin in", 26);
  engine::Text& left = MakeLabel(countdown, "TimeLeft", {kCenter, {0, -22}, {420, 48}}, "", 38);
  left.color = {0.7f, 1, 0.6f, 1};
  wheel.timeLeft = left;
  // Shares its centre with the spin button and would cover it, so it starts hidden; only one of
  // the two should be active at a time.
  GameObject& offer = MakeRect(side, "OtherPanel", {kCenter, {0, 40}, {440, 120}}, false);
  wheel.otherPanel = offer;
  MakeLabel(offer, "Text", {kCenter, {0, 40}, {440, 40}}, "Out of spins", 28);
  MakeButton(offer, "WatchAdBtn", {kCenter, {0, -20}, {340, 76}}, "Watch Ad: +1 Spin", wheel, "WatchAdsSpin");

  // Created last so that it lies over the wheel and the side column.
  GameObject& congrate = MakeImage(screen, "CongratePanel", {kStretch, {}, {}}, colors::kDim, false);
  wheel.congratePanel = congrate;
  GameObject& card = MakeImage(congrate, "Card", {kCenter, {}, {640, 400}}, kCard);
  card.GetComponent<engine::Image>()->sprite = "panel";
  MakeLabel(card, "Title", {{0.5f, 1}, {0, -50}, {600, 60}}, "You Won!", 44);
  MakeCoin(card, "Coin", {kCenter, {-120, 30}, {70, 70}});
  engine::Text& prize = MakeLabel(card, "CongrateMsg", {kCenter, {40, 30}, {260, 80}}, "0", 60);
  prize.color = kGold;
  wheel.congrateMsg = prize;
  // Kept by the wheel as a separate object, so doubling can be withdrawn while Collect stays
  // available.
  wheel.getCoinsButton = MakeButton(card, "GetCoinsBtn", {kCenter, {-150, -110}, {270, 76}}, "Double (Watch Ad)",
                                    wheel, "WatchAdsDoubleCoins")
                             .gameObject();
  MakeButton(card, "CollectBtn", {kCenter, {150, -110}, {240, 76}}, "Collect", wheel, "CloseCongrate");
}

}  // namespace

// The order matters: the spin line copies the calendar reference that the first call stores in the
// menu. The balance box is moved last, after both screens exist, or they would be drawn over it.
void BuildRewardPanels(GameObject& canvas, game::MainMenuScript& menu) {
  BuildDailyReward(canvas, menu);
  BuildSpinWheel(canvas, menu);
  BuildSpinLine(canvas, menu);
  // The balance stays over these panels too: claims and prizes are seen adding up.
  if (GameObject* balance = canvas.FindChild("CoinsBox")) balance->SetAsLastSibling();
}

}  // namespace scenes
