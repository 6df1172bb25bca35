/*
 * Polls the store's status every frame and shows or hides a panel to match. Update tells three
 * situations apart by told_ and the panel's active flag: no trouble, trouble on show, and trouble
 * already told with the panel gone. AddTo has to build the canvas first, since the other methods
 * find the panel and label by name.
 */
#include "game/hud/SaveNotice.h"

#include "engine/scene/Engine.h"
#include "engine/store/SavedData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"

namespace game {

namespace {
// Over every other canvas: the one thing the player must not miss.
constexpr int kSortingOrder = 1000;
}  // namespace

const engine::OpTable& SaveNotice::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<SaveNotice>({});
  return table;
}

void SaveNotice::AddTo(engine::Scene& scene) {
  engine::Engine& engine = scene.engine();
  if (engine.FindIncludingInactive(kObjectName)) return;
  engine::GameObject& canvas = engine::CreateCanvas(scene, kObjectName, {1280, 720}, kSortingOrder);
  engine::Image& panel = engine::CreateImage(canvas, "Panel", engine::UiPlace::At({0.5f, 1}, {0, -150}, {860, 48}),
                                             engine::Color{0.42f, 0.07f, 0.05f, 0.92f});
  panel.raycastTarget = false;
  engine::Text& label = engine::CreateText(panel.gameObject(), "Label", engine::UiPlace::Stretch(6), "", 19);
  label.color = engine::Color{1, 1, 1, 1};
  // Only the panel is switched off; the root stays on so that the component keeps getting Update.
  panel.gameObject().SetActive(false);
  canvas.AddComponent<SaveNotice>();
  engine.DontDestroyOnLoad(canvas);
}

bool SaveNotice::showing() const {
  const engine::GameObject* panel = gameObject().FindChild("Panel");
  return panel && panel->activeSelf();
}

void SaveNotice::Update() {
  const engine::SaveStatus status = engine().store().Status();
  if (status.problem == engine::SaveProblem::None) {
    // The writes landed: the next trouble is news again.
    told_ = false;
    if (showing()) Show(false);
    return;
  }
  // told_ stays set after the panel times out, so lasting trouble is not announced again until the
  // status has been None. A change from one problem to another in between does not bring the panel
  // back either.
  if (!told_) {
    told_ = true;
    left_ = seconds;
    if (engine::GameObject* label = gameObject().FindChild("Panel")->FindChild("Label"))
      label->GetComponent<engine::Text>()->text = engine::SaveProblemText(status);
    Show(true);
    engine().log().Info("save notice shown: " + engine::SaveProblemText(status));
    return;
  }
  if (!showing()) return;
  left_ -= static_cast<float>(engine().time().unscaledDeltaTime);
  if (left_ <= 0) Show(false);
}

void SaveNotice::Show(bool on) {
  if (engine::GameObject* panel = gameObject().FindChild("Panel")) panel->SetActive(on);
}

}  // namespace game
