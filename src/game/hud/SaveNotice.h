#pragma once
// The player's word that progress cannot be saved, and why: a strip at the top of the screen, over every
// scene, shown once each time the store starts holding writes it cannot put on disk (a read-only folder,
// a full disk) and gone after a few seconds or as soon as the writes land. It never takes a tap.
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace engine {
class Text;
}

namespace game {

/// On the root of the notice's own canvas ("SaveNotice"), which survives scene loads; its child "Panel"
/// is switched on while the notice shows, with the text in "Panel/Label".
class SaveNotice : public engine::Component {
  HG_COMPONENT(SaveNotice)

 public:
  static constexpr const char* kObjectName = "SaveNotice";
  /// Real-time seconds the notice stays up (a paused game counts down too).
  float seconds = 8.0f;

  /// Builds the notice once for the whole run: the first scene that calls this makes it, later ones find
  /// it already there.
  static void AddTo(engine::Scene& scene);

  bool showing() const;

  void Update() override;

 private:
  void Show(bool on);

  bool told_ = false;  // the player has been told of the trouble that is going on now
  float left_ = 0;     // seconds until the notice goes
};

}  // namespace game
