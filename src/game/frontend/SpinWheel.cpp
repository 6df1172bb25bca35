/*
 * Runs the prize wheel from tap to payout. A tap spends one stored spin and sets a starting turn;
 * the per-frame update then plays fixed steps, each a little slower, until the turn is used up,
 * and only then arms the pointer. The pointer's next trigger contact with a segment whose name is
 * a whole number pays that many coins and restarts the countdown. The countdown ticks once a
 * second until a spin is held. Spins, coins and the time of day of the last spin live in the
 * store, so labels are refreshed from there after a change.
 */
#include "game/frontend/SpinWheel.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/NumberText.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/AdCalls.h"
#include "game/core/StoredKeys.h"
#include "game/frontend/RewardSystem.h"

namespace game {

// Static, so it outlasts any one wheel object: building the panel again does not allow a second
// time-of-day grant.
bool SpinWheel::isGetSpin = false;

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}
// A missing object and an object with no Button both end as a null button, so neither changes
// anything.
void SetInteractable(const engine::Ref<engine::GameObject>& object, bool on) {
  if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr) button->interactable = on;
}

}  // namespace

// ---- SpinArrow ----

const engine::OpTable& SpinArrow::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<SpinArrow>({{"AmountFix", &SpinArrow::AmountFix}});
  return table;
}

const engine::FieldTable& SpinArrow::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<SpinArrow>({{"isSpin", &SpinArrow::isSpin}});
  return table;
}

// Called from both trigger enter and trigger stay. Stay matters because the wheel usually comes to
// rest with the pointer already inside a segment, where no new enter would come.
void SpinArrow::Read(engine::Collider2D& segment) {
  if (!isSpin) return;
  int amount = 0;
  const std::string& name = segment.gameObject().name();
  if (!engine::ParseWhole(name, amount) || amount < 0) {
    // Not a prize: stay armed for a segment that is one.
    engine().log().Error("SpinArrow: segment '" + name + "' is not a whole number of coins");
    return;
  }
  // Disarmed before paying: contact with the segment goes on being reported while the wheel rests,
  // and a pointer still armed would pay again each time.
  isSpin = false;
  AmountFix(amount);
}

void SpinArrow::AmountFix(int amount) {
  if (auto* wheel = engine().FindObjectOfType<SpinWheel>()) wheel->SpinWheelCheck(amount);
}

// ---- SpinWheel ----

const engine::OpTable& SpinWheel::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<SpinWheel>({
      {"SpinWheelClick", &SpinWheel::SpinWheelClick},
      {"SpinWheelCheck", &SpinWheel::SpinWheelCheck},
      {"TimeUpdate", &SpinWheel::TimeUpdate},
      {"WatchAdsSpin", &SpinWheel::WatchAdsSpin},
      {"RewardSpin", &SpinWheel::RewardSpin},
      {"GivethreeSpin", &SpinWheel::GivethreeSpin},
      {"RewardCoins", &SpinWheel::RewardCoins},
      {"DoubleCoins", &SpinWheel::DoubleCoins},
      {"WatchAdsDoubleCoins", &SpinWheel::WatchAdsDoubleCoins},
      {"CloseCongrate", &SpinWheel::CloseCongrate},
      {"SetStartValue", &SpinWheel::SetStartValue},
  });
  return table;
}

const engine::FieldTable& SpinWheel::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<SpinWheel>({
      {"isSpinWheel", &SpinWheel::isSpinWheel},
      {"spinAmount", &SpinWheel::spinAmount},
      {"spinReward", &SpinWheel::spinReward},
      {"time", &SpinWheel::time},
      {"wheelAngle", &SpinWheel::wheelAngle},
      {"turnSteps", &SpinWheel::turnSteps},
  });
  return table;
}

void SpinWheel::ShowSpins(int spins) { SetLabel(spinAmounText, std::to_string(spins)); }

void SpinWheel::OnEnable() {
  const int spins = engine().store().GetInt(keys::Spin);
  ShowSpins(spins);
  if (spins > 0) {
    SetShown(spinButton, true);
    SetShown(otherPanel, false);
  } else {
    SetShown(otherPanel, true);
  }
  // One countdown at a time: an activation or a prize starts it afresh.
  StopCoroutine(countdown_);
  // With a spin in hand the first tick normally ends the routine, so nothing counts down until the
  // spins run out.
  countdown_ = StartCoroutine(TimeUpdate());
}

void SpinWheel::OnDisable() { SetShown(congratePanel, false); }

void SpinWheel::SetStartValue(int value) {
  if (value < 15 || value > 29) {
    engine().log().Error("SpinWheel.SetStartValue: " + std::to_string(value) + " is not from 15 to 29");
    return;
  }
  // Held for one tap only. Zero means no value is set, which cannot clash with a real one because
  // anything under 15 is refused above.
  startValue_ = value;
}

void SpinWheel::SpinWheelClick() {
  auto& store = engine().store();
  // The button shows only while a spin is held and is greyed while the wheel turns; a tap that gets
  // through anyway spends nothing.
  if (busy() || store.GetInt(keys::Spin) <= 0) return;
  const int start = startValue_ ? startValue_ : engine().random().Range(15, 30);
  startValue_ = 0;
  spinAmount = static_cast<float>(start);
  isSpinWheel = true;
  // Lets Tick make its time-of-day grant once more after this spin.
  isGetSpin = false;
  turnSteps = 0;
  stepClock_ = 0;
  const double last = time > 0 ? time : engine().clock().NowSeconds();
  // Only the time of day is stored: 90000 s becomes 90000 - 86400 = 3600, one in the morning. A
  // float keeps such a value to about a hundredth of a second, while full epoch seconds would be
  // rounded to steps of 128 s.
  store.SetFloat(keys::TimeSpin, static_cast<float>(last - std::floor(last / 86400.0) * 86400.0));
  store.SetInt(keys::Spin, store.GetInt(keys::Spin) - 1);
  ShowSpins(store.GetInt(keys::Spin));
  SetShown(timeMainText, false);
  SetInteractable(spinButton, false);
  if (wheelAudio) {
    wheelAudio->clip = turnSound;
    wheelAudio->loop = true;
    wheelAudio->Play();
  }
  SetShown(backButton, false);
  SetShown(getCoinsButton, false);
}

void SpinWheel::TurnStep() {
  // Turns by the current amount, then lowers it. A start of 15 takes about 150 steps, 2.5 seconds,
  // and covers roughly 1132 degrees, a little over three rounds.
  wheelAngle = std::fmod(wheelAngle + spinAmount, 360.0f);
  spinAmount -= kSlowdown;
  ++turnSteps;
  if (spinAmount <= 0) {
    isSpinWheel = false;
    // Armed only at rest, so the segments that sweep past during the turn are ignored.
    if (arrow) arrow->isSpin = true;
  }
}

void SpinWheel::Update() {
  if (!isSpinWheel) return;
  stepClock_ += engine().time().deltaTime;
  // A hair of slack, so a frame of exactly one step never waits for the next on rounding.
  while (isSpinWheel && stepClock_ >= kTurnStep - 1e-9) {
    // The remainder is kept rather than zeroed, so no time is lost: a 20 ms frame runs one step
    // and carries about 3.3 ms into the next.
    stepClock_ -= kTurnStep;
    TurnStep();
  }
  // Between two steps the picture moves on by the part of a step that has passed, so a fast display shows
  // a smooth turn; the stop itself is exact, and only then does the pointer read.
  const float shown = isSpinWheel ? wheelAngle + spinAmount * static_cast<float>(stepClock_ / kTurnStep) : wheelAngle;
  // With the wheel at 350 and 12 degrees per step, half a step shows 356. Only the picture gets
  // this; wheelAngle changes in whole steps.
  if (spin) spin->transform().SetLocalEulerAngles({0, 0, shown});
}

void SpinWheel::SpinWheelCheck(int amount) {
  auto& store = engine().store();
  spinReward = amount;
  store.SetInt(keys::Coins, store.GetInt(keys::Coins) + amount);
  SetLabel(congrateMsg, std::to_string(amount));
  SetShown(congratePanel, true);
  SetLabel(coinsText, std::to_string(store.GetInt(keys::Coins)));
  // The menu has its own coin figure, which would otherwise lag behind the store.
  if (MainMenuScript* menu = MainMenuScript::instance.Get()) menu->coins = store.GetInt(keys::Coins);
  SetInteractable(spinButton, true);
  if (wheelAudio) {
    wheelAudio->Stop();
    wheelAudio->clip = congrateSound;
    wheelAudio->loop = false;
    wheelAudio->Play();
  }
  SetShown(backButton, true);
  SetShown(getCoinsButton, true);
  if (store.GetInt(keys::Spin) <= 0) SetShown(otherPanel, true);
  // On an inactive panel no routine is started here; OnEnable starts one when the panel comes
  // back.
  if (IsActiveAndEnabled()) {
    StopCoroutine(countdown_);
    countdown_ = StartCoroutine(TimeUpdate());
  }
}

void SpinWheel::GrantSpin() {
  auto& store = engine().store();
  SetShown(spinButton, true);
  SetShown(otherPanel, false);
  store.SetInt(keys::Spin, store.GetInt(keys::Spin) + 1);
  ShowSpins(store.GetInt(keys::Spin));
}

bool SpinWheel::Tick() {
  auto& store = engine().store();
  time = engine().clock().NowSeconds();
  const double t = time - std::floor(time / 86400.0) * 86400.0;
  const double timeSpin = store.GetFloat(keys::TimeSpin);
  // After midnight the time of day drops below the recorded one. With 85800 recorded and 600 now,
  // the sum further down would ask for 88800 s, so a spin is granted at once. The flag stops this
  // repeating until the next tap clears it.
  if (t - timeSpin <= 0 && !isGetSpin) {
    isGetSpin = true;
    GrantSpin();
    SetShown(timeMainText, false);
    return false;
  }
  // A held spin ends the countdown; the next prize or activation starts it again.
  if (store.GetInt(keys::Spin) != 0) return false;
  // Seconds left of the hour: a spin recorded at 36000 and a clock at 37800 leave 1800. At zero
  // the spin is granted, and the tick after that finds it and ends the routine.
  const double r = timeSpin - t + 3600;
  if (r > 0) {
    SetLabel(timeLeft, SpinCountdownText(r));
    SetShown(spinButton, false);
    SetShown(timeMainText, true);
  } else {
    GrantSpin();
    SetShown(timeMainText, false);
  }
  return true;
}

engine::Routine SpinWheel::TimeUpdate() {
  while (Tick()) co_await engine::WaitForSeconds(1);
}

void SpinWheel::WatchAdsSpin() { ShowRewardBasedVideo(engine(), "FreeSpin"); }

void SpinWheel::RewardSpin() {
  GrantSpin();
  SetShown(timeMainText, false);
}

// The prize itself was already paid by SpinWheelCheck, so only the second half is added: after a
// prize of 50 this pays 50 more and the card reads 100.
void SpinWheel::RewardCoins() {
  auto& store = engine().store();
  store.SetInt(keys::Coins, store.GetInt(keys::Coins) + spinReward);
  SetLabel(coinsText, std::to_string(store.GetInt(keys::Coins)));
  if (MainMenuScript* menu = MainMenuScript::instance.Get()) menu->coins = store.GetInt(keys::Coins);
  SetLabel(congrateMsg, std::to_string(2 * spinReward));
  // One double per prize.
  SetShown(getCoinsButton, false);
}

void SpinWheel::WatchAdsDoubleCoins() { ShowRewardBasedVideo(engine(), "DoubleCoinsSpin"); }

void SpinWheel::CloseCongrate() { SetShown(congratePanel, false); }

}  // namespace game
