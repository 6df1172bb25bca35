/*
 * Start picks one of two routes from the stored PolicyCheck value: the consent panel, or straight
 * to the rate check. The two consent choices change only npaTempValue and the visuals, and
 * Continue is what writes the choice to the store. Scene changes go through a one-second delayed
 * LoadNextScene, so a loading bar can be seen first. The rate check keeps its count in the store,
 * across launches, and its run flag with the player services, for this run alone.
 */
#include "game/services/AdsPersonlize.h"

#include <algorithm>

#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/StoredKeys.h"
#include "platform/services/PlayerServices.h"

namespace game {
namespace {

// An unset reference is skipped, so a scene may leave out a panel or text without breaking the
// flow.
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

}  // namespace

const engine::OpTable& AdsPersonlize::StaticOperations() {
  // The Invoke calls below pass the text "LoadNextScene", so that key and those strings must be
  // renamed together.
  static const engine::OpTable table = engine::MakeOps<AdsPersonlize>({
      {"PersonalisedadsSet", &AdsPersonlize::PersonalisedadsSet},
      {"UnPersonalisedadsSet", &AdsPersonlize::UnPersonalisedadsSet},
      {"Continue", &AdsPersonlize::Continue},
      {"OnClickPrivacyPolicy", &AdsPersonlize::OnClickPrivacyPolicy},
      {"AlreadyRateUsDoneOrNot", &AdsPersonlize::AlreadyRateUsDoneOrNot},
      {"RateUsPanel", &AdsPersonlize::RateUsPanel},
      {"ThankxForFeedbackOff", &AdsPersonlize::ThankxForFeedbackOff},
      {"LoadNextScene", &AdsPersonlize::LoadNextScene},
  });
  return table;
}

const engine::FieldTable& AdsPersonlize::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<AdsPersonlize>({
      {"npaTempValue", &AdsPersonlize::npaTempValue},
      {"gameTitle", &AdsPersonlize::gameTitle},
  });
  return table;
}

bool AdsPersonlize::mainMenuCallingCounterl() const {
  return platform::PlayerServices::Of(engine()).runFlags.contains(kRunFlag);
}

void AdsPersonlize::SetRunFlag() { platform::PlayerServices::Of(engine()).runFlags.insert(kRunFlag); }

void AdsPersonlize::Start() {
  engine().device().screen.sleepTimeout = engine::Screen::kNeverSleep;
  // A missing key reads as 0, which is how a fresh install reaches the consent panel.
  if (engine().store().GetInt(keys::PolicyCheck, 0) != 0) {
    Show(AdPanel, false);
    AlreadyRateUsDoneOrNot();
    return;
  }
  gameObject().SetActive(true);
  Show(AdPanel, true);
}

void AdsPersonlize::PersonalisedadsSet() {
  Show(Unpersonlisedbar, false);
  Show(Personlisedbar, true);
  Show(AcceptText, true);
  Show(DeclineText, false);
  // The choice is only pending here; the player can switch back and forth and nothing is stored
  // until Continue.
  npaTempValue = 0;
  if (continueBg)
    if (auto* image = continueBg->GetComponent<engine::Image>()) image->color = continueBgGenuineClr;
}

void AdsPersonlize::UnPersonalisedadsSet() {
  Show(Unpersonlisedbar, true);
  Show(Personlisedbar, false);
  Show(AcceptText, false);
  Show(DeclineText, true);
  npaTempValue = 1;
  if (continueBg)
    if (auto* image = continueBg->GetComponent<engine::Image>()) image->color = {1, 0, 0, 1};
}

void AdsPersonlize::Continue() {
  // Continuing without touching either choice stores the field's initial 1, the non-personalised
  // setting.
  engine().store().SetInt(keys::Npa, npaTempValue);
  gameObject().SetActive(false);
  engine().store().SetInt(keys::PolicyCheck, 1);
  Show(loadingBar, true);
  // A delayed call still reaches a component whose object was just hidden.
  Invoke("LoadNextScene", 1.0);
}

void AdsPersonlize::OnClickPrivacyPolicy() { engine().application().OpenURL(privacyAddress + "/privacy.html"); }

void AdsPersonlize::AlreadyRateUsDoneOrNot() {
  engine::SavedData& store = engine().store();
  if (store.GetString(keys::RateUs(gameTitle)) == "Done") {
    Show(loadingBar, true);
    Invoke("LoadNextScene", 1.0);
    engine().log().Info("Iffffff");
    return;
  }
  // Traced over launches: the first stores PolicyCheck in Continue, the second finds the counter
  // at 0, raises it to 1 and loads the menu, and the third finds 1 and goes on to the panel.
  if (store.GetInt(keys::RateUsCounter, 0) == 0) {
    store.SetInt(keys::RateUsCounter, store.GetInt(keys::RateUsCounter, 0) + 1);
    SetRunFlag();
    engine().log().Info("Iff");
    Invoke("LoadNextScene", 1.0);
    return;
  }
  // The flag was set by an earlier call in this run, so the panel is not offered twice and the
  // counter stays as it is.
  if (mainMenuCallingCounterl()) return;
  store.SetInt(keys::RateUsCounter, store.GetInt(keys::RateUsCounter, 0) + 1);
  Show(rateUsPanel, true);
  SetRunFlag();
  engine().log().Info("Iffff");
}

void AdsPersonlize::RateUsPanel(int buttonNo) {
  // Four and five stars skip the star lighting and the thank-you text; the stored "Done" sends
  // later checks down their first branch.
  if (buttonNo > 3) {
    engine().store().SetString(keys::RateUs(gameTitle), "Done");
    Show(rateUsPanel, false);
    Show(loadingBar, true);
    Invoke("LoadNextScene", 1.0);
    return;
  }
  // Clamping keeps the index inside the vector: with five buttons, 2 lights entries 0 and 1, and a
  // negative number lights none.
  const int lit = std::clamp(buttonNo, 0, static_cast<int>(rateUsSTarBtnz.size()));
  for (int i = 0; i < lit; ++i)
    if (rateUsSTarBtnz[i])
      if (auto* image = rateUsSTarBtnz[i]->gameObject().GetComponent<engine::Image>()) image->sprite = yellowStarSprite;
  // All the stars are locked, not just the tapped one, so another tap cannot start a second
  // closing coroutine during the wait.
  for (auto& button : rateUsSTarBtnz)
    if (button) button->interactable = false;
  Show(thankxForFeedBackText, true);
  StartCoroutine(ThankxForFeedbackOff());
}

engine::Routine AdsPersonlize::ThankxForFeedbackOff() {
  co_await engine::WaitForSeconds(1.5);
  Show(rateUsPanel, false);
  Show(loadingBar, true);
  Invoke("LoadNextScene", 1.0);
}

void AdsPersonlize::LoadNextScene() {
  // The counter's first-time branch schedules this call without showing the bar, so it is switched
  // on here as well.
  Show(loadingBar, true);
  engine().LoadScene(nextSceneIndex);
}

}  // namespace game
