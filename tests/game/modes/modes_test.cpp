// The three play modes in the real gameplay scene: career completion, the free-hunt clock, death and
// revive, and the team match's score, revive countdown and result.
#include "engine/audio/AudioSource.h"
#include "game/HuntFixture.h"
#include "game/core/DamageManager.h"
#include "game/modes/Aggression.h"
#include "game/modes/FreeModeManager.h"
#include "game/modes/LevelManager.h"
#include "game/modes/TDMMode.h"
#include "packages/creature/Animator.h"
#include "packages/fps/FPSPlayer.h"
#include "packages/fps/Npc.h"
#include "packages/fps/Weapon.h"
#include "packages/fps/WeaponSet.h"

namespace hunt_test {
namespace {

using engine::GameObject;

// Gives the tests direct access to the player component and a one-hit death. Each test picks a
// mode and, where it matters, passes the saved settings in the callback of Start, then drives the
// match through the game manager and the mode's static instance.
class ModesTest : public HuntFixture {
 protected:
  fps::FPSPlayer& Player() { return *gm().playerInner->GetComponent<fps::FPSPlayer>(); }
  // Goes through ApplyDamage instead of writing hitPoints, so the death takes the same path as a
  // bite and the mode hears of it. It kills only while the match is undecided: after a completed
  // level the same hit is expected to leave the player at full health.
  void KillPlayer() {
    pkg::DamageInfo hit;
    hit.amount = 1e6f;
    Player().ApplyDamage(hit);
  }
};

// Two waits follow each other here, on different clocks. The slow motion runs on real time and
// ends during the pause; the controller's delay before the panel runs on game time and stands
// still until the resume.
TEST_F(ModesTest, CareerCompletionTakesSlowMotionThenTheControllersDelayEvenThroughAPause) {
  Start("CareerMode", [&] {
    engine.store().SetInt("ActiveLevel", 1);  // hares, 3 to kill
    engine.store().SetInt("UnlockedLevel", 2);
  });
  auto& career = *game::LevelManager::instance;
  ASSERT_EQ(career.totalEnemyThisLevel, 3);
  for (int i = 0; i < 3; ++i) KillAsPlayer(Spawn(kHare));
  // The flag is set within the kill itself, so it is checked before any frame runs; the time scale
  // is checked one frame later.
  EXPECT_TRUE(Player().bulletTime) << "the kill that reaches the target starts slow motion";
  engine.RunFrames(1);
  EXPECT_LT(engine.time().timeScale, 1.0f);

  // A pause in the real-time wait does not hold it back.
  gm().PauseBtnFunc();
  engine.RunSeconds(2.05);
  EXPECT_FALSE(Player().bulletTime);
  EXPECT_FALSE(Active("Canvas/HUD/PauseBtn"));
  EXPECT_TRUE(engine.log().Contains("Level Complete"));
  // The controller's own two seconds wait for the resume.
  engine.RunSeconds(3);
  EXPECT_FALSE(Active("Canvas/CompletePanel"));
  gm().ResumeBtnFunc();
  // 1.9 and then 0.2 seconds bracket the two-second delay: at 1.9 the panel must still be hidden,
  // at 2.1 it must show. Had the three paused seconds counted, it would already be up at the first
  // check.
  engine.RunSeconds(1.9);
  EXPECT_FALSE(Active("Canvas/CompletePanel"));
  engine.RunSeconds(0.2);
  EXPECT_TRUE(Active("Canvas/CompletePanel"));
  // Up from the 2 stored at the start: completing the level at index 1 opens the next one.
  EXPECT_EQ(engine.store().GetInt("UnlockedLevel"), 3);
  EXPECT_EQ(Label("Canvas/CompletePanel/Card/TotalKillText"), "3");

  // The result holds: a later kill no longer counts.
  KillAsPlayer(Spawn(kHare));
  EXPECT_EQ(Label("Canvas/HUD/CareerHud/KilledNoText"), "3/3");
  EXPECT_FALSE(Player().bulletTime);
}

// Two special values: level index 0 has no species filter, and a kill target of 0 means no
// completion rather than an instant one.
TEST_F(ModesTest, LevelZeroCountsEverySpeciesAndATargetOfZeroNeverCompletes) {
  Start("CareerMode", [&] { engine.store().SetInt("ActiveLevel", 0); });
  auto& career = *game::LevelManager::instance;
  KillAsPlayer(Spawn(kHare));
  KillAsPlayer(Spawn(kWolf));
  EXPECT_EQ(career.noOfKilledEnemies, 2) << "level 0 counts every species";

  Start("CareerMode", [&] { engine.store().SetInt("ActiveLevel", 3); });
  // Fetched again after the second Start rather than reusing the reference from the first match.
  auto& zero = *game::LevelManager::instance;
  zero.totalEnemyThisLevel = 0;
  // Spawns the species this level hunts, so that the kills really count. With another species the
  // count would stay at 0 and the missing panel would prove nothing.
  for (int i = 0; i < 3; ++i) KillAsPlayer(Spawn(zero.levelEnemyNumber[3]));
  // Longer than the slow motion and the controller's delay together, about four seconds, so a
  // completion set off by mistake would have reached its panel by now.
  engine.RunSeconds(5);
  EXPECT_EQ(zero.noOfKilledEnemies, 3);
  EXPECT_FALSE(Active("Canvas/CompletePanel"));
}

TEST_F(ModesTest, CareerHerdSpawnsOneASecondAfterOkAndKillsAreReplacedInKind) {
  Start("CareerMode", [&] { engine.store().SetInt("ActiveLevel", 2); });
  auto& career = *game::LevelManager::instance;
  EXPECT_EQ(career.selectedLevelSpawnPoints.size(), 5u) << "the group root counts as a spawn point";
  EXPECT_EQ(Label("Canvas/MessagePanel/MessageText"), career.levelMessage[2]);
  // Nothing spawns while the message is up; the first animal arrives inside the OK call, and the
  // others follow one per second.
  EXPECT_EQ(career.enemySpawnCounter, 0);
  gm().OK();
  EXPECT_EQ(career.enemySpawnCounter, 1);
  gm().OK();  // a second chain still stops at the herd size
  // With the first animal there at once, a herd of n is full after n - 1 seconds. The time beyond
  // that lets either of the two spawn chains overshoot if the limit did not hold.
  engine.RunSeconds(career.maxEnemiesinScene + 2);
  EXPECT_EQ(career.enemySpawnCounter, career.maxEnemiesinScene);
}

TEST_F(ModesTest, FreeModeClockShowsMinutesAndSeconds) {
  struct Case {
    float seconds;
    const char* shown;
  };
  // The clock has already ticked when Start returns, and the label drops the fraction: 90 has
  // become a little under 90 and reads 01:29, while 61 is still just above 60 and reads 01:00.
  for (Case c : {Case{90, "01:29"}, Case{600, "09:59"}, Case{61, "01:00"}}) {
    Start("FreeMode", [&] { engine.store().SetFloat("SelectedTime", c.seconds); });
    EXPECT_EQ(Label("Canvas/HUD/FreeHud/TimerText"), c.shown) << c.seconds;
    EXPECT_FALSE(Active("Canvas/TimeUpPanel"));
  }
  // The frame that runs out overshoots zero: the clock stops at 00:00, never -1:59.
  Start("FreeMode", [&] { engine.store().SetFloat("SelectedTime", 0.5f); });
  engine.RunSeconds(1);
  EXPECT_TRUE(Active("Canvas/TimeUpPanel"));
  EXPECT_EQ(Label("Canvas/HUD/FreeHud/TimerText"), "00:00");
}

TEST_F(ModesTest, FreeModeWithNoTimeEndsOnTheFirstFrameWhileTheHerdStillComes) {
  // Without a stored time the clock has nothing to run down, so the panel is up and the player is
  // off as soon as Start returns.
  Start("FreeMode");  // "SelectedTime" missing
  EXPECT_TRUE(Active("Canvas/TimeUpPanel"));
  EXPECT_FALSE(Active("Player"));
  // Spawns at about 0.5, 1, 1.5, 2 and 2.5 seconds make five. The herd needs neither an OK nor a
  // running clock.
  engine.RunSeconds(2.6);
  EXPECT_EQ(game::FreeModeManager::instance->spawnedEnemies.size(), 5u) << "one animal every half second";
}

TEST_F(ModesTest, FreeModeDeathReviveAndTheTimeRewardPath) {
  Start("FreeMode", [&] { engine.store().SetFloat("SelectedTime", 30); });
  auto& free = *game::FreeModeManager::instance;
  KillPlayer();
  EXPECT_TRUE(engine.log().Contains("Player Died FreeMode"));
  EXPECT_TRUE(Active("Canvas/PlayerDiePanel"));
  // Death raises the same flag as an expired clock. It stops the countdown and the counting of
  // kills, and Revive has to clear it for the hunt to go on.
  EXPECT_TRUE(free.timeUp);
  float clock = free.selectedTime;
  engine.RunSeconds(3);
  EXPECT_FLOAT_EQ(free.selectedTime, clock) << "the clock stops while dead";
  // Taken after the three seconds in which the herd kept growing, so the comparison below sees
  // only what the kill changes.
  std::size_t herd = free.spawnedEnemies.size();
  KillAsPlayer(Spawn(kDeer));
  EXPECT_EQ(free.noOfKilledEnemies, 0) << "behind the death panel a kill no longer counts";
  EXPECT_EQ(free.spawnedEnemies.size(), herd) << "nor is it replaced";

  gm().Revive();
  EXPECT_FALSE(Active("Canvas/PlayerDiePanel"));
  EXPECT_TRUE(Active("Player"));
  EXPECT_FALSE(free.timeUp);
  EXPECT_FLOAT_EQ(Player().hitPoints, gm().playersFullHealth);

  // Run the clock out (quickly: the hostile part of the herd hunts the player meanwhile), then the
  // "Time" reward: a minute more and the player back.
  free.selectedTime = 0.5f;
  engine.RunSeconds(0.6);
  EXPECT_TRUE(Active("Canvas/TimeUpPanel"));
  // The reward only adds the time; Revive is what brings the player back, as it does after a
  // death.
  free.RewardTime();
  gm().Revive();
  engine.RunFrames(1);
  // A minute less the frame just run. Staying below 60 shows that the clock is ticking again, and
  // above 58 that the reward was paid in full.
  EXPECT_GT(free.selectedTime, 58.0f);
  EXPECT_LT(free.selectedTime, 60.0f);
  EXPECT_TRUE(Active("Player"));
  // The result camera has to go off as the player comes back on.
  EXPECT_FALSE(Active("CompleteCam"));
}

TEST_F(ModesTest, TeamMatchReviveCountsDownAndRefills) {
  Start("TDMMode");
  auto& tdm = *game::TDMMode::instance;
  EXPECT_EQ(Label("Canvas/MessagePanel/MessageText"), "Hunt 30 Animal before your team killed 30 time");
  gm().OK();
  EXPECT_EQ(tdm.spawnedFriendsAi.size(), static_cast<std::size_t>(tdm.noOfFriendsToSpawn));
  EXPECT_EQ(tdm.spawnedEnemiesAi.size(), static_cast<std::size_t>(tdm.noOfEnemiesToSpawn));
  // Nearly empties the first weapon, so that the refill on revival can be seen.
  gm().weapons->WeaponAt(gm().weapons->firstWeaponSlot)->ammo = 3;

  KillPlayer();
  // The player's own death scores for the animals, at once and before any frame runs.
  EXPECT_EQ(tdm.enemyScore, 1);
  EXPECT_TRUE(Active("Canvas/RevivePanel"));
  engine.RunFrames(1);
  // One frame in, slightly less than five seconds remain and the label still reads 5, while 0.2
  // seconds further down reads 0. The number is rounded to the nearest second, unlike the free
  // hunt's clock, which cuts the fraction off.
  EXPECT_EQ(Label("Canvas/RevivePanel/TimerText"), "5");
  gm().PauseBtnFunc();
  engine.RunSeconds(3);
  EXPECT_TRUE(Active("Canvas/RevivePanel")) << "a pause holds the countdown";
  gm().ResumeBtnFunc();
  // Had the three paused seconds counted, 7.8 seconds would have passed and the panel would be
  // gone. It stays up through the last fraction of a second, showing 0.
  engine.RunSeconds(4.8);
  EXPECT_TRUE(Active("Canvas/RevivePanel"));
  EXPECT_EQ(Label("Canvas/RevivePanel/TimerText"), "0");
  engine.RunSeconds(0.15);
  EXPECT_FALSE(Active("Canvas/RevivePanel"));
  EXPECT_TRUE(Active("Player"));
  EXPECT_EQ(gm().weapons->WeaponAt(gm().weapons->firstWeaponSlot)->ammo, 310);
  EXPECT_FLOAT_EQ(Player().hitPoints, gm().playersFullHealth);
}

// Each side is put one point short of the target, so a single event decides the match. No frame
// runs between that event and the checks: the result and its panel must be in place when the call
// returns.
TEST_F(ModesTest, TeamMatchEndsAtTheTarget) {
  struct Case {
    const char* winner;
    const char* headline;
  };
  for (Case c : {Case{"Player", "YouWin"}, Case{"Enemy", "YouLose"}}) {
    Start("TDMMode");
    auto& tdm = *game::TDMMode::instance;
    gm().OK();
    if (std::string(c.winner) == "Player") {
      tdm.player_friendsScore = tdm.TotalKillCountToWin - 1;
      // A normal score for the player's side brings a replacement into the pack; the size is noted
      // first to show that the winning one does not.
      std::size_t pack = tdm.spawnedEnemiesAi.size();
      tdm.ScoreUpdate("Player");
      EXPECT_EQ(tdm.spawnedEnemiesAi.size(), pack) << "no replacement after the winning kill";
    } else {
      tdm.enemyScore = tdm.TotalKillCountToWin - 1;
      KillPlayer();  // the animals' last point comes from the player's death
      EXPECT_FALSE(Active("Canvas/RevivePanel")) << "no revive after the losing death";
    }
    EXPECT_TRUE(tdm.tdmCompleted);
    EXPECT_TRUE(Active("Canvas/WinLossPanel"));
    EXPECT_TRUE(Active(std::string("Canvas/WinLossPanel/Card/") + c.headline));
    // An entry may be empty by now, and that passes as well; what must not remain is a friend
    // still active in the scene.
    for (const auto& member : tdm.spawnedFriendsAi) EXPECT_FALSE(member && member->activeSelf());
  }
}

// The first verdict stands. It is fixed at the third kill, several seconds before the panel, so
// both that gap and the time behind the panel are tried here.
TEST_F(ModesTest, OnceTheLevelIsCompleteAKillADeathAndAFailVolumeChangeNothing) {
  Start("CareerMode", [&] { engine.store().SetInt("ActiveLevel", 1); });  // hares, 3 to kill
  auto& career = *game::LevelManager::instance;
  for (int i = 0; i < 3; ++i) KillAsPlayer(Spawn(kHare));
  EXPECT_EQ(gm().decidedResult, "level complete") << "decided at the kill that reaches the target";
  KillPlayer();  // in the slow motion before the panel
  // Covers the slow motion and the controller's delay, about four seconds in all, so the panel
  // must be up despite the death in between.
  engine.RunSeconds(4.5);
  ASSERT_TRUE(Active("Canvas/CompletePanel"));
  // Read only now, since the three counted kills may pay; from here on the sum must not move.
  const int coins = Coins();

  // One animal off the level's target and one on it: neither may pay, and the hare may not raise
  // the count to 4.
  KillAsPlayer(Spawn(kWolf));
  KillAsPlayer(Spawn(kHare));
  KillPlayer();
  const scenes::BoxInfo& volume = content()->map.levelFailVolumes.front();
  gm().player->transform().SetPosition(volume.centre);
  // The player has to stand in the volume for a while, so that an entry has time to be noticed.
  engine.RunSeconds(1);

  EXPECT_FALSE(Player().dead);
  EXPECT_FLOAT_EQ(Player().hitPoints, gm().playersFullHealth);
  EXPECT_EQ(career.noOfKilledEnemies, 3);
  EXPECT_EQ(Label("Canvas/HUD/CareerHud/KilledNoText"), "3/3");
  EXPECT_EQ(Coins(), coins) << "a kill behind the panel pays nothing";
  EXPECT_FALSE(Active("Canvas/FailPanel"));
  EXPECT_TRUE(Active("Canvas/CompletePanel"));
  EXPECT_EQ(gm().decidedResult, "level complete");
}

TEST_F(ModesTest, TheFailPanelSaysWhyTheLevelFailed) {
  struct Case {
    const char* what;
    bool byWolf;
    const char* reason;
  };
  for (const Case& c : {Case{"a wolf's bite", true, "Killed by a Grey Wolf"},
                        Case{"the map's edge", false, "You left the hunting area"}}) {
    SCOPED_TRACE(c.what);
    Start("CareerMode", [&] { engine.store().SetInt("ActiveLevel", 7); });
    if (c.byWolf) {
      GameObject& wolf = Spawn(kWolf, {0, 0, 1.5f});
      engine.RunFrames(1);
      wolf.GetComponent<fps::Npc>()->followPlayer = true;  // no warning: it is on the player already
      // An upper limit, long enough for repeated bites to use up the player's full health.
      engine.RunSeconds(20);
    } else {
      gm().player->transform().SetPosition(content()->map.levelFailVolumes.front().centre);
      engine.RunSeconds(1);
    }
    EXPECT_TRUE(Active("Canvas/FailPanel"));
    // The manager's reason and the panel's text are checked separately, as the label could be left
    // unfilled or out of date.
    EXPECT_EQ(gm().failReason, c.reason);
    EXPECT_EQ(Label("Canvas/FailPanel/Card/ReasonText"), c.reason);
  }
}

// The herd is drawn at random from the level's pool, and a plain draw could miss the one species
// that counts. Several seeds per level make a lucky draw an unlikely explanation.
TEST_F(ModesTest, EveryLevelsHerdHoldsItsTargetSpecies) {
  const auto& levels = content()->levels;
  for (std::size_t level = 0; level < levels.size(); ++level) {
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE("level index " + std::to_string(level) + ", seed " + std::to_string(seed));
      // Seeded before Start so that every draw of the match repeats from run to run.
      engine.random().Seed(seed);
      Start("CareerMode", [&] { engine.store().SetInt("ActiveLevel", static_cast<int>(level)); });
      auto& career = *game::LevelManager::instance;
      gm().OK();
      // The first animal comes with OK and the rest one per second, so a herd of 8 would be full
      // after 7 seconds; the remaining time is slack.
      engine.RunSeconds(career.maxEnemiesinScene + 0.5);
      int targets = 0, herd = 0;
      // Each animal is counted by its DamageManager, so the herd size below also shows that no
      // other object in the scene carries one.
      for (auto* damage : engine.FindObjectsOfType<game::DamageManager>()) {
        ++herd;
        targets += damage->enemyNumber == levels[level].targetSpecies;
        const auto& pool = levels[level].species;
        EXPECT_NE(std::find(pool.begin(), pool.end(), damage->enemyNumber), pool.end()) << "drawn from the pool";
      }
      EXPECT_EQ(herd, career.maxEnemiesinScene);
      EXPECT_GE(targets, 1);
    }
  }
}

TEST_F(ModesTest, AHostileAnimalWarnsBeforeItChargesUnlessItIsWounded) {
  Start("CareerMode", [&] { engine.store().SetInt("ActiveLevel", 7); });
  auto temper = [](GameObject& animal) -> game::Aggression& {
    auto& a = animal.AddComponent<game::Aggression>();
    // The first three values are used below: noticed within 16, so the wolf at 10 is warned and
    // the one at 40 is not; 2.5 seconds of warning; half of the species' attack damage.
    a.temper = {16, 2.5f, 0.5f, 2};
    return a;
  };
  GameObject& near = Spawn(kWolf, {0, 0, 10});
  GameObject& far = Spawn(kWolf, {0, 0, 40});
  auto& warned = temper(near);
  auto& calm = temper(far);
  engine.RunSeconds(0.5);
  // The audio source appears with the warning, so the wolf that stays calm must have none at all.
  auto* growl = near.GetComponent<engine::AudioSource>();
  ASSERT_NE(growl, nullptr);
  EXPECT_EQ(growl->clip, "Growl");
  EXPECT_TRUE(growl->isPlaying()) << "the growl sounds as the warning begins";
  EXPECT_EQ(far.GetComponent<engine::AudioSource>(), nullptr) << "the far one keeps quiet";
  // Two seconds in, the warning still holds and the wolf has done no harm. The further 0.6 seconds
  // carry it past 2.5 and into the charge.
  engine.RunSeconds(1.5);
  EXPECT_EQ(warned.stage(), game::Aggression::Stage::Warning) << "the player is within its notice distance";
  EXPECT_FALSE(near.GetComponent<fps::Npc>()->followPlayer);
  EXPECT_TRUE(near.GetComponent<creature::Animator>()->IsPlaying("Warn")) << "the warning's pose";
  EXPECT_FLOAT_EQ(Player().hitPoints, gm().playersFullHealth);
  EXPECT_EQ(calm.stage(), game::Aggression::Stage::Calm);
  engine.RunSeconds(0.6);
  EXPECT_EQ(warned.stage(), game::Aggression::Stage::Charging);
  EXPECT_TRUE(near.GetComponent<fps::Npc>()->followPlayer);
  EXPECT_FALSE(near.GetComponent<creature::Animator>()->IsPlaying("Warn"));
  EXPECT_FLOAT_EQ(near.GetComponent<fps::Npc>()->attackDamage, content()->species[kWolf].attackDamage * 0.5f);

  pkg::DamageInfo graze;
  graze.amount = 1;
  graze.fromPlayer = true;
  // This wolf is far outside its notice distance and was never warned, so only the wound can
  // explain the jump from calm straight to charging.
  far.GetComponent<fps::Npc>()->ApplyDamage(graze);
  // The reaction is picked up in the next update, not inside ApplyDamage.
  engine.RunFrames(1);
  EXPECT_EQ(calm.stage(), game::Aggression::Stage::Charging) << "a wound is answered at once";
}

TEST_F(ModesTest, TheFreeHuntsDeathPanelShowsTheHunt) {
  Start("FreeMode", [&] { engine.store().SetFloat("SelectedTime", 60); });
  KillAsPlayer(Spawn(kDeer));
  // The second argument makes this a head shot, the deer's kill is not one: two kills, one head
  // shot on the panel.
  KillAsPlayer(Spawn(kWolf), 6);
  // Read before the death, which must neither add to the earnings nor take from them.
  const int coins = Coins();
  KillPlayer();
  EXPECT_EQ(gm().decidedResult, "died");
  EXPECT_EQ(Label("Canvas/PlayerDiePanel/Card/TotalKilledText"), "2");
  EXPECT_EQ(Label("Canvas/PlayerDiePanel/Card/HeadShotText"), "1");
  EXPECT_EQ(Label("Canvas/PlayerDiePanel/Card/TotalEarningsText"), std::to_string(coins));
  // The panel's figures are there at once, but the map and the button are hidden by an update,
  // which needs a frame.
  engine.RunFrames(1);
  EXPECT_FALSE(Active("Canvas/HUD/Minimap")) << "the panel covers the map";
  EXPECT_FALSE(Active("Canvas/HUD/PauseBtn"));
}

TEST_F(ModesTest, TheMapAndPauseButtonWaitOutTheBlackFade) {
  Start("FreeMode", [&] { engine.store().SetFloat("SelectedTime", 60); });
  engine.RunSeconds(1.1);  // the car shows after a second
  gm().SitInCar();
  // Both are hidden by the next update after the fade starts, and a second later the fade is over.
  engine.RunFrames(1);
  EXPECT_FALSE(Active("Canvas/HUD/Minimap"));
  EXPECT_FALSE(Active("Canvas/HUD/PauseBtn"));
  engine.RunSeconds(1);
  EXPECT_TRUE(Active("Canvas/HUD/Minimap")) << "back once the fade has played";
  EXPECT_TRUE(Active("Canvas/HUD/PauseBtn"));
}

}  // namespace
}  // namespace hunt_test
