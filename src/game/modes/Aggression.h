#pragma once
// How a hostile animal of a career level or the free hunt treats the player: it leaves a player alone until
// they come within its notice distance, then stands and faces them for a warning before it charges, so a
// careful hunter sees a charge coming and can back off or shoot first. A hurt animal charges at once.
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
}
namespace fps {
class Npc;
}
namespace creature {
class AnimalAI;
}

namespace game {

/// One level's temper of its hostile species.
struct Temper {
  /// Metres at which a hostile animal notices the player.
  float noticeDistance = 30;
  /// Game seconds of the warning before the charge.
  float warningSeconds = 1.5f;
  /// Scales the species' own damage per strike.
  float damageScale = 1;
  /// How many of them may warn or charge at once; a wounded one charges whatever the count.
  int maxAttackers = 2;
};

/// On a hostile animal's root, beside its fps::Npc or its hostile creature::AnimalAI.
class Aggression : public engine::Component {
  HG_COMPONENT(Aggression)
  HG_FIELDS

  enum class Stage { Calm, Warning, Charging };

  Temper temper;
  /// Played from the animal as its warning begins; empty: silent.
  std::string growlClip = "Growl";
  /// The animator state of the warning's pose.
  static constexpr const char* kWarnPose = "Warn";

  Stage stage() const { return stage_; }
  static std::string_view ToString(Stage stage);

  void Start() override;
  void Update() override;

 private:
  engine::GameObject* Player() const;
  bool Hurt() const;
  /// Others of the scene warning or charging now.
  int Attackers() const;
  void Warn(float distance);
  void ChargeAt(engine::GameObject& player);
  void CalmDown();
  void Growl(float distance);
  /// Leaves the warning's pose for a plain stand, if the animator still holds it.
  void EndWarnPose();

  Stage stage_ = Stage::Calm;
  float warning_ = 0;
  float noticedAt_ = 0;  // how far off the player was when noticed
  engine::Ref<fps::Npc> npc_;
  engine::Ref<creature::AnimalAI> ai_;
  engine::Ref<engine::AudioSource> growl_;
};

}  // namespace game
