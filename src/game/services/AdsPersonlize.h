#pragma once
// The launch scene's consent and rate prompts. On the very first launch the consent screen asks for
// personalised or non-personalised ads (kept as "npa", which the ad requests carry as their
// non-personalised flag) and links the privacy page; on later launches, from the third on and until the
// player gives four or five stars, a five-star rate panel shows once per run. Then the menu loads.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Button;
}

namespace game {

class AdsPersonlize : public engine::Component {
  HG_COMPONENT(AdsPersonlize)
  HG_FIELDS

  engine::Ref<engine::GameObject> AdPanel;
  engine::Ref<engine::GameObject> Personlisedbar, Unpersonlisedbar;
  engine::Ref<engine::GameObject> AcceptText, DeclineText;
  /// The continue button's background (an object with an image), recoloured by the choice.
  engine::Ref<engine::GameObject> continueBg;
  engine::Color continueBgGenuineClr{0.2f, 0.65f, 0.3f, 1};
  /// The pending choice: 1 = non-personalised (until the player picks), 0 = personalised.
  int npaTempValue = 1;
  engine::Ref<engine::GameObject> loadingBar;
  /// Prefix of the rated marker key (gameTitle + "RateUs").
  std::string gameTitle;
  engine::Ref<engine::GameObject> rateUsPanel;
  /// Star button i (from 1) calls RateUsPanel(i).
  std::vector<engine::Ref<engine::Button>> rateUsSTarBtnz;
  std::string yellowStarSprite = "star_lit";
  engine::Ref<engine::GameObject> thankxForFeedBackText;
  /// Scheme and host of the publisher's site; the privacy page is "/privacy.html" there.
  std::string privacyAddress = "https://velmora.example";
  /// The scene the launch hands over to (build index 1).
  int nextSceneIndex = 1;

  /// The run flag's name among the run's flags: set once the rate check has acted in this run.
  static constexpr const char* kRunFlag = "mainMenuCallingCounterl";
  bool mainMenuCallingCounterl() const;

  void Start() override;
  void PersonalisedadsSet();
  void UnPersonalisedadsSet();
  void Continue();
  void OnClickPrivacyPolicy();
  void AlreadyRateUsDoneOrNot();
  void RateUsPanel(int buttonNo);
  engine::Routine ThankxForFeedbackOff();
  void LoadNextScene();

 private:
  void SetRunFlag();
};

}  // namespace game
