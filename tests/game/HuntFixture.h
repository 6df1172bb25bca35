#pragma once
// A headless match in the real gameplay scene: start a mode with chosen keys, spawn animals of a
// species next to the player, kill them as the player would.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/TextMesh.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/ScoreMove.h"
#include "packages/common/Damage.h"
#include "packages/fps/NpcBodyPart.h"
#include "scenes/GameScenes.h"
#include "scenes/HuntTemplates.h"
#include "scenes/content/Content.h"

namespace hunt_test {

// Species of the shipped content.
constexpr int kDeer = 0, kHare = 1, kWolf = 3, kBear = 4;

class HuntFixture : public ::testing::Test {
 protected:
  HuntFixture() {
    std::string error;
    EXPECT_TRUE(scenes::RegisterGameScenes(engine, &error)) << error;
    engine.log().SetRecording(true);
  }

  /// Starts a match of `mode` after writing the menu's keys and running one frame.
  game::GameManager& Start(const std::string& mode, const std::function<void()>& keys = {}) {
    engine.store().SetString("SelectedMode", mode);
    if (keys) keys();
    EXPECT_TRUE(engine.LoadSceneNow("GamePlay"));
    engine.RunFrames(1);
    return *game::GameManager::instance;
  }
  game::GameManager& gm() { return *game::GameManager::instance; }

  /// A copy of the species' template a few units in front of the player, awake and active.
  engine::GameObject& Spawn(int species, engine::Vec3 offset = {0, 0, 8}) {
    engine::PrefabRef prefab = scenes::AnimalTemplate(content(), species);
    engine::Vec3 at = gm().player->transform().position() + offset;
    engine::GameObject* made = nullptr;
    engine.Construct([&] { made = &engine.Instantiate(*prefab, at, engine::Quat{}); });
    return *made;
  }

  /// A killing hit by the player on the animal or NPC (through its head part from `distance` units when
  /// `headShotFrom` is given).
  void KillAsPlayer(engine::GameObject& victim, float headShotFrom = -1) {
    pkg::DamageInfo hit;
    hit.amount = 1e6f;
    hit.fromPlayer = true;
    hit.attacker = gm().playerInner.Get();
    if (headShotFrom >= 0) {
      auto* head = victim.FindChild("Head")->GetComponent<fps::NpcBodyPart>();
      gm().player->transform().SetPosition(head->transform().position() + engine::Vec3{headShotFrom, 0, 0});
      hit.point = head->transform().position();
      head->ApplyDamage(hit);
      return;
    }
    hit.point = victim.transform().position();
    for (const auto& c : victim.components())
      if (auto* target = dynamic_cast<pkg::Damageable*>(c.get())) return target->ApplyDamage(hit);
    ADD_FAILURE() << victim.name() << " takes no damage";
  }

  /// Texts of the popups showing now, in pool order.
  std::vector<std::string> Popups() {
    std::vector<std::string> shown;
    for (const auto& popup : gm().scoreText3dList)
      if (popup && popup->activeSelf()) shown.push_back(popup->GetComponent<engine::TextMesh>()->text);
    return shown;
  }

  std::string Label(const std::string& path) {
    engine::GameObject* o = engine.FindIncludingInactive(path);
    auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
    EXPECT_NE(text, nullptr) << path;
    return text ? text->text : "";
  }
  bool Active(const std::string& path) {
    engine::GameObject* o = engine.FindIncludingInactive(path);
    EXPECT_NE(o, nullptr) << path;
    return o && o->activeInHierarchy();
  }
  int Coins() { return engine.store().GetInt("Coins"); }

  std::shared_ptr<const scenes::Content> content() {
    if (!content_) {
      auto loaded = std::make_shared<scenes::Content>();
      std::string error;
      EXPECT_TRUE(scenes::LoadContent(scenes::DefaultDataDir(), *loaded, error)) << error;
      content_ = loaded;
    }
    return content_;
  }

  engine::Engine engine;

 private:
  std::shared_ptr<const scenes::Content> content_;
};

}  // namespace hunt_test
