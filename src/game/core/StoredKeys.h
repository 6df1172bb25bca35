#pragma once
// Every key of the saved-data store, by its stored name. The names are what saved progress on players'
// devices speaks, so they never change; composed keys are built by the functions at the bottom.
#include <string>
#include <string_view>

namespace game::keys {

// Progress and economy.
inline constexpr std::string_view Coins = "Coins";
inline constexpr std::string_view UnlockedLevel = "UnlockedLevel";
inline constexpr std::string_view ActiveLevel = "ActiveLevel";
inline constexpr std::string_view SelectedMode = "SelectedMode";
inline constexpr std::string_view SelectedTime = "SelectedTime";
inline constexpr std::string_view SelectedGun = "SelectedGun";
inline constexpr std::string_view SelectedWeapon = "SelectedWeapon";
inline constexpr std::string_view NoOfGrenades = "NoOfGrenades";
inline constexpr std::string_view SelectedCar = "SelectedCar";
inline constexpr std::string_view PlayerHealth = "PlayerHealth";

// Daily reward and spin wheel.
inline constexpr std::string_view Start = "Start";
inline constexpr std::string_view Day = "Day";
inline constexpr std::string_view RewardDay = "RewardDay";
inline constexpr std::string_view Claim = "Claim";
inline constexpr std::string_view Spin = "Spin";
inline constexpr std::string_view TimeSpin = "TimeSpin";

// Settings and prompts.
inline constexpr std::string_view Quality = "Quality";
inline constexpr std::string_view Volume = "Volume";
inline constexpr std::string_view Sound = "Sound";
inline constexpr std::string_view GameSound = "GameSound";
inline constexpr std::string_view Npa = "npa";
inline constexpr std::string_view PolicyCheck = "PolicyCheck";
inline constexpr std::string_view RateUsCounter = "RateUsCounter";
inline constexpr std::string_view ReviewStars = "ReviewStars";
// Desktop mouse look (float factor on the look's own sensitivity, int 1 = inverted vertical axis).
inline constexpr std::string_view LookSensitivity = "LookSensitivity";
inline constexpr std::string_view InvertLook = "InvertLook";
inline constexpr float kDefaultLookSensitivity = 1.0f;
inline constexpr float kMinLookSensitivity = 0.2f;
inline constexpr float kMaxLookSensitivity = 3.0f;
/// Rewards watched to the end and not granted yet (their screen was gone), comma-separated in order.
inline constexpr std::string_view EarnedAdRewards = "EarnedAdRewards";

/// The value an owned gun or car holds under its "Gun"/"Car" key.
inline constexpr std::string_view Unlocked = "Unlocked";

/// "Gun" + n: whether shop gun n is owned.
inline std::string Gun(int n) { return "Gun" + std::to_string(n); }
/// "Car" + n: whether car n is owned.
inline std::string Car(int n) { return "Car" + std::to_string(n); }
/// game title + "RateUs": "Done" once the player rated the game well.
inline std::string RateUs(std::string_view gameTitle) { return std::string(gameTitle) + "RateUs"; }
/// A HUD control's saved placement: control name + "AnchoredPosX" and its kin.
inline std::string ControlKey(std::string_view controlName, std::string_view suffix) {
  return std::string(controlName) + std::string(suffix);
}
/// "IAS_ADSlot_" + (screen - 1): the banner rotation of a cross-promotion screen (1-based).
inline std::string AdSlot(int screen) { return "IAS_ADSlot_" + std::to_string(screen - 1); }

}  // namespace game::keys
