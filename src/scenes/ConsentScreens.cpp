/*
 * Builds the launch scene's privacy choice and star rating under one inactive screen. The loader
 * gets a reference to that screen, and the AdsPersonlize on it gets the panels, texts and markers
 * inside, with the buttons calling its methods by name. The watchdog object and the loading note
 * are siblings of the screen, so hiding it leaves them as they are.
 */
#include "scenes/ConsentScreens.h"

#include <string>

#include "game/frontend/FirstTimeLoading.h"
#include "game/services/AdTimeGuards.h"
#include "game/services/AdsPersonlize.h"
#include "scenes/SceneKit.h"

namespace scenes {
namespace {

using engine::GameObject;

constexpr engine::Color kCard{0.12f, 0.18f, 0.13f, 0.97f};
constexpr engine::Color kMarker{0.45f, 0.85f, 0.35f, 1};
constexpr engine::Color kStar{0.95f, 0.8f, 0.2f, 1};
constexpr engine::Color kChoice{0.22f, 0.3f, 0.24f, 1};

}  // namespace

void BuildConsentScreens(GameObject& canvas, game::FirstTimeLoading& loader) {
  // The main-thread watchdog starts with the launch and runs for the rest of the run.
  MakeRect(canvas, "Preempt_anrs", {kStretch, {}, {}}).AddComponent<game::Preempt_anrs>();
  GameObject& screen = MakeImage(canvas, "PrivacyPolicyCanvas", {kStretch, {}, {}}, colors::kPanel, false);
  loader.privacyPolicyCanvas = screen;
  auto& prompts = screen.AddComponent<game::AdsPersonlize>();
  prompts.gameTitle = "AntlerRidge";
  prompts.yellowStarSprite = "star_round";

  // The hand-over's loading note sits beside the screen: the screen is hidden when consent is given.
  GameObject& loading = MakeImage(canvas, "NextSceneLoading", {kStretch, {}, {}}, colors::kPanel, false);
  MakeLabel(loading, "Text", {kCenter, {}, {600, 60}}, "Loading...", 36);
  prompts.loadingBar = loading;

  // Inactive in its own right, like the rate panel below: showing the screen alone reveals
  // neither, so one of them has to be switched on through prompts.
  GameObject& consent = MakeRect(screen, "AdPanel", {kStretch, {}, {}}, false);
  prompts.AdPanel = consent;
  MakeLabel(consent, "Title", {kCenter, {0, 250}, {900, 60}}, "Your Privacy", 48);
  MakeLabel(consent, "Text", {kCenter, {0, 170}, {1080, 80}},
            "The game is free thanks to ads. Choose which ads you would rather see.", 28);
  struct Choice {
    const char* button;
    const char* label;
    const char* operation;
    float x;
    // Names the AdsPersonlize field that receives this choice's marker, which lets one loop wire
    // both choices.
    engine::Ref<GameObject> game::AdsPersonlize::*marker;
  };
  for (const Choice& c : {Choice{"PersonalisedBtn", "Personalised ads", "PersonalisedadsSet", -230,
                                 &game::AdsPersonlize::Personlisedbar},
                          Choice{"UnpersonalisedBtn", "Non-personalised ads", "UnPersonalisedadsSet", 230,
                                 &game::AdsPersonlize::Unpersonlisedbar}}) {
    engine::Button& button = MakeButton(consent, c.button, {kCenter, {c.x, 60}, {400, 80}}, c.label, prompts, c.operation);
    button.gameObject().GetComponent<engine::Image>()->color = kChoice;
    // The button spans y 20 to 100 and the bar 8 to 16, so the marker sits 4 units under its own
    // button. It starts hidden, so neither choice looks picked at first.
    prompts.*c.marker = MakeImage(consent, std::string(c.button) + "Bar", {kCenter, {c.x, 12}, {400, 8}}, kMarker, false);
  }
  prompts.AcceptText = MakeLabel(consent, "AcceptText", {kCenter, {0, -40}, {1000, 50}},
                                 "Ads are picked from what you like to play.", 26)
                           .gameObject();
  prompts.DeclineText = MakeLabel(consent, "DeclineText", {kCenter, {0, -40}, {1000, 50}},
                                  "Ads are not picked for you; you see as many.", 26)
                            .gameObject();
  // Both explanations occupy the same spot, so showing the two together would overlap them. They
  // start hidden, and whatever shows one has to hide the other.
  prompts.AcceptText->SetActive(false);
  prompts.DeclineText->SetActive(false);
  MakeButton(consent, "PrivacyPolicyBtn", {kCenter, {0, -120}, {360, 60}}, "Privacy Policy", prompts,
             "OnClickPrivacyPolicy");
  engine::Button& next = MakeButton(consent, "ContinueBtn", {kCenter, {0, -230}, {300, 80}}, "Continue", prompts, "Continue");
  prompts.continueBg = next.gameObject();

  // Created after the consent panel under the same screen, and stretched over all of it.
  GameObject& rate = MakeImage(screen, "RateUsPanel", {kStretch, {}, {}}, colors::kDim, false);
  prompts.rateUsPanel = rate;
  GameObject& card = MakeImage(rate, "Card", {kCenter, {}, {760, 380}}, kCard);
  card.GetComponent<engine::Image>()->sprite = "panel";
  MakeLabel(card, "Title", {{0.5f, 1}, {0, -50}, {700, 60}}, "Enjoying the hunt?", 40);
  MakeLabel(card, "Text", {kCenter, {0, 50}, {700, 50}}, "Tap a star to rate the game.", 28);
  for (int i = 1; i <= 5; ++i) {
    // The row is centred on star 3, with x from -220 to 220 in steps of 110. RateUsPanel receives
    // i, the star's count from 1 to 5, and not a zero-based index.
    engine::Button& star = MakeButton(card, "Star" + std::to_string(i), {kCenter, {(i - 3) * 110.0f, -40}, {90, 90}},
                                      "", prompts, "RateUsPanel", i);
    auto* image = star.gameObject().GetComponent<engine::Image>();
    image->sprite = "star";
    image->color = kStar;
    // Holds the buttons in star order, so the button for a count of n is at index n - 1.
    prompts.rateUsSTarBtnz.emplace_back(star);
  }
  prompts.thankxForFeedBackText =
      MakeLabel(card, "ThanksText", {kCenter, {0, -140}, {700, 50}}, "Thanks for your feedback!", 28).gameObject();
  // Hidden separately, because the card's children otherwise appear together with the rate panel.
  prompts.thankxForFeedBackText->SetActive(false);
}

}  // namespace scenes
