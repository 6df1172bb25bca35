// The match controller routes through the live mode: the one named by "SelectedMode" hears the kills,
// head shots and the player's death, decides the revive, and its figures fill the result panel.
#include <functional>

#include "game/HuntFixture.h"
#include "game/core/MatchMode.h"
#include "game/hud/MinimapView.h"
#include "packages/fps/FPSPlayer.h"

namespace hunt_test {
namespace {

class MatchModeTest : public HuntFixture {
 protected:
  void KillPlayer() {
    pkg::DamageInfo hit;
    hit.amount = 1e6f;
    gm().playerInner->GetComponent<fps::FPSPlayer>()->ApplyDamage(hit);
  }
};

std::string Shown(const game::MatchFigures& f) {
  return std::to_string(f.kills) + " kills, " + std::to_string(f.headShots) + " head shots, " +
         std::to_string(f.enemyScore) + " against";
}

TEST_F(MatchModeTest, TheNamedControllerAloneRunsTheMatch) {
  struct Case {
    std::string mode;
    std::string_view controller;
    std::vector<std::string> deerPopups;  // a deer of the creature package, shot in the body
    game::MatchFigures afterDeer, afterHeadShotKill;
    int target;  // the minimap's quarry
    std::function<void(game::GameManager&)> finish;
    const char* killsLabel;
    const char* headShotsLabel;  // nullptr: the panel shows none
    const char* deathPanel;
    bool adRevives;
  };
  const std::vector<Case> cases = {
      {"CareerMode",
       "LevelManager",
       {"+100"},
       {0, 0, 0},
       {1, 1, 0},
       kWolf,
       [](game::GameManager& gm) { gm.LevelCompleteFunc(); },
       "Canvas/CompletePanel/Card/TotalKillText",
       "Canvas/CompletePanel/Card/HeadShotText",
       "Canvas/FailPanel",
       true},
      {"FreeMode",
       "FreeModeManager",
       {"+50"},
       {1, 0, 0},
       {2, 1, 0},
       -1,
       [](game::GameManager& gm) { gm.TimeUpFunc(); },
       "Canvas/TimeUpPanel/Card/TotalKilledText",
       "Canvas/TimeUpPanel/Card/HeadShotText",
       "Canvas/PlayerDiePanel",
       true},
      {"TDMMode",
       "TDMMode",
       {},
       {0, 0, 0},
       {1, 0, 0},
       -1,
       [](game::GameManager& gm) { gm.TDM_Win_Loss("Player"); },
       "Canvas/WinLossPanel/Card/PlayerScoreText",
       nullptr,
       "Canvas/RevivePanel",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Start(c.mode, [&] {
      engine.store().SetInt("ActiveLevel", 7);  // the career level hunts wolves
      engine.store().SetFloat("SelectedTime", 120);
    });
    game::MatchMode* live = gm().LiveMode();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->TypeName(), c.controller);
    EXPECT_EQ(live->ModeName(), c.mode);
    EXPECT_EQ(game::MinimapView::CareerTargetSpecies(), c.target);

    gm().OK();
    // The level hunts wolves: a deer pays but does not count there; the team match ignores it.
    KillAsPlayer(Spawn(kDeer));
    engine.RunFrames(1);
    EXPECT_EQ(Popups(), c.deerPopups);
    EXPECT_EQ(Shown(live->Figures()), Shown(c.afterDeer));
    KillAsPlayer(Spawn(kWolf), 10);  // an NPC of the animal side, through its head
    EXPECT_EQ(Shown(live->Figures()), Shown(c.afterHeadShotKill));
    for (const auto& other : gm().modes) {
      if (other.Get() != live) {
        EXPECT_EQ(Shown(other->Figures()), Shown({})) << other->TypeName();
      }
    }

    // The player's death reaches the mode, and only the mode decides whether a rewarded revive helps.
    KillPlayer();
    engine.RunSeconds(0.3);
    EXPECT_TRUE(engine.log().Contains("Player Died " + c.mode));
    EXPECT_TRUE(Active(c.deathPanel));
    gm().Revive();
    EXPECT_EQ(Active(c.deathPanel), !c.adRevives);

    // Raise the live mode's figures behind the panel's back: the panel shows what the mode says.
    live->HeadShot();
    c.finish(gm());
    const game::MatchFigures shown = live->Figures();
    EXPECT_EQ(Label(c.killsLabel), std::to_string(shown.kills));
    if (c.headShotsLabel) {
      EXPECT_EQ(Label(c.headShotsLabel), std::to_string(shown.headShots));
    }
  }
}

TEST_F(MatchModeTest, AnUnknownModeRunsNoControllerAndThePlayerStaysDead) {
  Start("careermode");
  EXPECT_EQ(gm().LiveMode(), nullptr);
  EXPECT_EQ(gm().modes.size(), 3u);
  EXPECT_EQ(game::MinimapView::CareerTargetSpecies(), -1);
  KillAsPlayer(Spawn(kWolf), 10);
  EXPECT_EQ(Popups(), std::vector<std::string>{"+200"}) << "only the head-shot bonus, which pays in every mode";
  KillPlayer();
  engine.RunSeconds(0.5);
  EXPECT_FALSE(engine.log().Contains("Player Died"));
  gm().Revive();
  EXPECT_LE(gm().playerInner->GetComponent<fps::FPSPlayer>()->hitPoints, 0) << "no mode, no revive";
}

}  // namespace
}  // namespace hunt_test
