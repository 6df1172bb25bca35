#pragma once
// The menu's prize wheel (SpinWheel, on its panel) and the fixed pointer that reads the prize from the
// segment under it (SpinArrow, with a 2D trigger). A free spin comes an hour, by the time of day, after
// the last one; more come from watched videos.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class AudioSource;
class Collider2D;
class Text;
}  // namespace engine

namespace game {

class SpinArrow : public engine::Component {
  HG_COMPONENT(SpinArrow)
  HG_FIELDS

  /// Armed to read one prize: set when the wheel stops, cleared by the first segment it reads.
  bool isSpin = false;

  /// Finds the active wheel in the scene and pays it `amount`.
  void AmountFix(int amount);

  void OnTriggerEnter2D(engine::Collider2D& other) override { Read(other); }
  void OnTriggerStay2D(engine::Collider2D& other) override { Read(other); }

 private:
  void Read(engine::Collider2D& segment);
};

class SpinWheel : public engine::Component {
  HG_COMPONENT(SpinWheel)
  HG_FIELDS

  /// The wheel's turn runs on this step whatever the frame rate, so a start value always lands the same.
  static constexpr double kTurnStep = 1.0 / 60.0;
  /// Taken off the turn per step.
  static constexpr float kSlowdown = 0.1f;

  engine::Ref<engine::GameObject> spin;
  engine::Ref<SpinArrow> arrow;
  bool isSpinWheel = false;
  /// The wheel's current turn per step, degrees.
  float spinAmount = 0;
  int spinReward = 0;
  /// The local clock read on the countdown's last tick, seconds since the epoch in local terms.
  double time = 0;
  /// Set when a spin was granted because the time of day was at or before the recorded one; once per run.
  static bool isGetSpin;
  engine::Ref<engine::GameObject> spinButton;
  engine::Ref<engine::Text> spinAmounText;
  engine::Ref<engine::GameObject> timeMainText;
  engine::Ref<engine::Text> timeLeft;
  engine::Ref<engine::GameObject> otherPanel;
  engine::Ref<engine::GameObject> congratePanel;
  engine::Ref<engine::Text> congrateMsg;
  engine::Ref<engine::Text> coinsText;
  std::string congrateSound = "SpinPrize";
  /// The wheel's own sound while it turns (looped on the wheel's audio source).
  std::string turnSound = "WheelTurn";
  engine::Ref<engine::AudioSource> wheelAudio;
  engine::Ref<engine::GameObject> backButton, getCoinsButton;

  /// The wheel's angle, degrees in [0, 360), and the steps of the last turn.
  float wheelAngle = 0;
  int turnSteps = 0;

  void SpinWheelClick();
  void SpinWheelCheck(int amount);
  engine::Routine TimeUpdate();
  void WatchAdsSpin();
  void RewardSpin();
  void GivethreeSpin() { RewardSpin(); }
  void RewardCoins();
  void DoubleCoins() {}
  /// The prize card's coin button: a video that pays the prize again ("DoubleCoinsSpin").
  void WatchAdsDoubleCoins();
  void CloseCongrate();
  /// The next spin starts at this turn per step (15 to 29) instead of a drawn one; for scripts and tests.
  void SetStartValue(int value);
  /// True from the tap until the prize is paid.
  bool busy() const { return isSpinWheel || (arrow && arrow->isSpin); }

  /// One tick of the countdown; false when the routine ends there.
  bool Tick();

  void OnEnable() override;
  /// A prize card left open goes with the panel.
  void OnDisable() override;
  void Update() override;

 private:
  void GrantSpin();
  void ShowSpins(int spins);
  void TurnStep();

  int startValue_ = 0;
  double stepClock_ = 0;
  engine::RoutineId countdown_ = 0;
};

}  // namespace game
