/*
 * Draws a seven-tile calendar from two stored values, the day index and the claimed flag, pays the
 * day's coins, and keeps a menu line about the next spin. Awake records how the scene made the
 * tiles, and this must come before the first Draw, which overwrites them. Claim pays and sets the
 * flag but leaves the tiles alone; CloseCongrates redraws them. MainMenu1 opens the calendar when
 * needed, then rereads the clock and the store once a second in a coroutine.
 */
#include "game/frontend/RewardSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AdCalls.h"
#include "game/core/StoredKeys.h"

namespace game {

namespace {

constexpr const char* kClaimed = "CLAIMED";

// The label sits on the third child, so a tile with fewer than three children, or with no Text
// there, gives null. Callers must check for that.
engine::Text* TileLabel(engine::GameObject& tile) {
  const auto& children = tile.children();
  return children.size() > 2 ? children[2]->GetComponent<engine::Text>() : nullptr;
}

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

double TimeOfDay(engine::Engine& engine) {
  const double now = engine.clock().NowSeconds();
  // Takes away the whole days: 90061.5 has one full day in it and gives 3661.5. The result stays
  // at or above 0 and below 86400.
  return now - std::floor(now / 86400.0) * 86400.0;
}

std::string SpinCountdownText(double secondsLeft) {
  // The clamp works on the rounded value, so 3599.7 becomes 3600, is held to 3599 and reads
  // "0:59:59". A negative input reads "0:0:0".
  const long long whole = std::clamp<long long>(std::llround(secondsLeft), 0, 3599);
  return "0:" + std::to_string(whole / 60) + ":" + std::to_string(whole % 60);
}

// ---- RewardSystem ----

const engine::OpTable& RewardSystem::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<RewardSystem>({
      {"Claim", &RewardSystem::Claim},
      {"WatchAdToDoubleCoins", &RewardSystem::WatchAdToDoubleCoins},
      {"RewardDoubleCoins", &RewardSystem::RewardDoubleCoins},
      {"CloseCongrates", &RewardSystem::CloseCongrates},
  });
  return table;
}

const engine::FieldTable& RewardSystem::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<RewardSystem>({});
  return table;
}

void RewardSystem::Awake() {
  // A second pass would record what Draw has since put on the tiles, so a "CLAIMED" label could
  // end up stored as the scene's own.
  if (lookTaken_) return;
  lookTaken_ = true;
  for (int i = 0; i < kDays; ++i) {
    engine::GameObject* tile = rewardImage[i].Get();
    // An empty slot is skipped, not closed up, so sceneLook_ keeps the same index as rewardImage.
    if (!tile) continue;
    if (auto* image = tile->GetComponent<engine::Image>()) sceneLook_[i].picture = {image->sprite, image->color};
    if (engine::Text* label = TileLabel(*tile)) sceneLook_[i].label = label->text;
  }
}

// Redrawing at each enable picks up a day or claim that changed in the store while the panel was
// hidden. It relies on Awake having filled sceneLook_.
void RewardSystem::OnEnable() { Draw(); }

void RewardSystem::OnDisable() {
  if (congratesPanel) congratesPanel->SetActive(false);
}

void RewardSystem::Start() {
  if (claimButton) claimButton->interactable = engine().store().GetInt(keys::Claim) == 0;
}

void RewardSystem::Draw() {
  auto& store = engine().store();
  // An index past the end stays on the last tile (7 is drawn as 6) and a negative one on the
  // first, so the array accesses here and in the paying methods stay in range.
  const int day = std::clamp(store.GetInt(keys::Day), 0, kDays - 1);
  const bool claimed = store.GetInt(keys::Claim) != 0;
  for (int i = 0; i < kDays; ++i) {
    engine::GameObject* tile = rewardImage[i].Get();
    if (!tile) continue;
    // Each pulse is stopped first, and just the current day's is started again below, so a tile
    // that was pulsing for an earlier day comes to rest.
    if (auto* pulse = tile->GetComponent<engine::Animation>()) pulse->Stop();
    // A stopped pulse leaves the tile at whatever size it had reached.
    tile->transform().SetLocalScale({1, 1, 1});
    // With day 2 unclaimed, tiles 0 and 1 are marked and tile 2 pulses. Once it is claimed, tiles
    // 0 to 2 are marked and none pulses. Later tiles get their scene look back in both cases.
    const bool marked = i < day || (i == day && claimed);
    auto* image = tile->GetComponent<engine::Image>();
    engine::Text* label = TileLabel(*tile);
    const ButtonPicture& picture = marked ? claimedSprite : sceneLook_[i].picture;
    if (image) {
      image->sprite = picture.sprite;
      image->color = picture.color;
    }
    if (label) label->text = marked ? std::string(kClaimed) : sceneLook_[i].label;
    if (i == day && !claimed)
      if (auto* pulse = tile->GetComponent<engine::Animation>()) pulse->Play();
  }
  if (claimButton) claimButton->interactable = !claimed;
}

// Reads the tile's components, not the store, so it reports what is really on screen. The range
// test must come before the array is indexed. A running pulse wins over the other looks, and
// "claimed" needs sprite, colour and label to match together; a tile lacking its image or label
// can at best read "plain".
std::string RewardSystem::TileState(int day) const {
  if (day < 0 || day >= kDays || !rewardImage[day]) return "missing";
  engine::GameObject& tile = *rewardImage[day];
  if (auto* pulse = tile.GetComponent<engine::Animation>(); pulse && pulse->isPlaying()) return "pulsing";
  const auto* image = tile.GetComponent<engine::Image>();
  const engine::Text* label = TileLabel(tile);
  const bool claimedLook = image && image->sprite == claimedSprite.sprite && image->color == claimedSprite.color;
  if (claimedLook && label && label->text == kClaimed) return "claimed";
  return "plain";
}

void RewardSystem::ShowCoins(int balance) {
  SetLabel(coinsText, std::to_string(balance));
  // The menu controller holds its own coin count, which would go stale if just the text here were
  // changed. The instance may be absent.
  if (MainMenuScript* menu = MainMenuScript::instance.Get()) menu->coins = balance;
}

void RewardSystem::Claim() {
  auto& store = engine().store();
  // The button stays pressable while its panel is open; one day pays once.
  if (store.GetInt(keys::Claim) != 0) {
    engine().log().Info("daily reward: today's coins are claimed already");
    return;
  }
  // Same clamp as in Draw, so the day paid is the day whose tile pulses.
  const int day = std::clamp(store.GetInt(keys::Day), 0, kDays - 1);
  const int amount = rewardPoints[day];
  store.SetInt(keys::Coins, store.GetInt(keys::Coins) + amount);
  // The card shows the amount won and coinsText the new total: a reward of 50 on a balance of 500
  // shows 50 and 550.
  SetLabel(congratesText, std::to_string(amount));
  ShowCoins(store.GetInt(keys::Coins));
  if (congratesPanel) congratesPanel->SetActive(true);
  store.SetString(keys::RewardDay, engine().clock().Now().WeekdayName());
  // From here on a further press stops at the check above. The tiles still show the unclaimed day
  // until CloseCongrates redraws them.
  store.SetInt(keys::Claim, 1);
}

// Only asks for the video; no coins move here. The payment is in RewardDoubleCoins.
void RewardSystem::WatchAdToDoubleCoins() { ShowRewardBasedVideo(engine(), "DoubleCoinsReward"); }

// Pays the stored day's amount once more on top of Claim's: with a reward of 100, a balance of
// 1000 goes to 1100 on the claim and 1200 here. The card then shows the balance, 1200. "Day" must
// not have moved between the two, or another day's amount is added.
void RewardSystem::RewardDoubleCoins() {
  auto& store = engine().store();
  const int day = std::clamp(store.GetInt(keys::Day), 0, kDays - 1);
  store.SetInt(keys::Coins, store.GetInt(keys::Coins) + rewardPoints[day]);
  const int balance = store.GetInt(keys::Coins);
  ShowCoins(balance);
  SetLabel(congratesText, std::to_string(balance));
}

void RewardSystem::CloseCongrates() {
  if (congratesPanel) congratesPanel->SetActive(false);
  Draw();
}

// ---- MainMenu1 ----

const engine::OpTable& MainMenu1::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<MainMenu1>({
      {"TimeUpdate", &MainMenu1::TimeUpdate},
  });
  return table;
}

const engine::FieldTable& MainMenu1::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<MainMenu1>({{"time", &MainMenu1::time}});
  return table;
}

void MainMenu1::Start() {
  // Where the menu's own controller stands in the scene, it runs the first-run set-up or the daily check
  // on its first frame; a second run here would see its fresh "Start" and move a first run's calendar on.
  if (!MainMenuScript::instance) {
    auto& store = engine().store();
    // Any stored value other than 1 counts as a first run: the flag is set and the calendar opened
    // without a daily check. Later runs open it only when DailyCheck says so.
    if (store.GetInt(keys::Start) == 1) {
      if (MainMenuScript::DailyCheck(engine()) && dailyReward) dailyReward->SetActive(true);
    } else {
      store.SetInt(keys::Start, 1);
      if (dailyReward) dailyReward->SetActive(true);
    }
  }
  StartCoroutine(TimeUpdate());
}

void MainMenu1::Tick() {
  auto& store = engine().store();
  time = engine().clock().NowSeconds();
  const double t = TimeOfDay(engine());
  const double timeSpin = store.GetFloat(keys::TimeSpin);
  const int spins = store.GetInt(keys::Spin);
  std::string line = "Available";
  // The countdown runs for an hour after the stored time of day, and just while no spin is held.
  // With timeSpin 36000 and t 37800, r is 1800 and the line reads "0:30:0"; at t 39600 r reaches 0
  // and it reads "Available". Since t must be past timeSpin, r is below 3600.
  if (!(t - timeSpin <= 0) && spins < 1) {
    const double r = timeSpin - t + 3600;
    if (r > 0) line = SpinCountdownText(r);
  }
  SetLabel(timeLeft, line);
  SetLabel(spinText, std::to_string(spins));
}

engine::Routine MainMenu1::TimeUpdate() {
  for (;;) {
    // Reading before waiting fills the line on the routine's first pass instead of a second later.
    // The wait also hands control back to the engine; without it the loop would never return.
    Tick();
    co_await engine::WaitForSeconds(1);
  }
}

}  // namespace game
