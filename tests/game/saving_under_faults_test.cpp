// Progress through a match on a disk that fills up or fails part way, injected through the tests' own
// SQLite VFS: the player is told once that progress cannot be saved, and once the disk takes writes
// again (seen at the next frame, a scene load, focus loss or exit) a restart finds every write the game
// acknowledged.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/hud/SaveNotice.h"
#include "packages/common/Damage.h"
#include "scenes/GameScenes.h"
#include "scenes/HuntTemplates.h"
#include "scenes/content/Content.h"
#include "support/FaultVfs.h"
#include "support/TempFolder.h"

namespace {

using test_support::FaultVfs;

constexpr int kHare = 1;

/// Every key with its type and value as text: what the game sees, or what a restart finds.
std::map<std::string, std::string> Snapshot(const engine::SavedData& store) {
  std::map<std::string, std::string> keys;
  for (const engine::SavedEntry& e : store.Entries()) {
    switch (e.type) {
      case engine::SavedType::Int: keys[e.key] = "int " + std::to_string(e.intValue); break;
      case engine::SavedType::Float: keys[e.key] = "float " + std::to_string(e.floatValue); break;
      case engine::SavedType::String: keys[e.key] = "string " + e.stringValue; break;
    }
  }
  return keys;
}

enum class Recovery { NextFrame, SceneLoad, FocusLoss, Exit };

struct Case {
  const char* name;
  int code;          // what the disk answers once it is full or failing
  long long budget;  // bytes that still reach it first
  Recovery recovery; // the moment the freed space is noticed
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

/// The game on a disk of the test's own: faulty while it runs, the system's own for the restart.
class FaultyDiskGame : public ::testing::Test {
 protected:
  void Boot(bool faulty) {
    engine::EngineOptions options;
    options.memoryStore = false;
    options.appFolder = folder.path();
    if (faulty) options.storeVfs = FaultVfs::kName;
    engine.emplace(options);
    engine->log().SetRecording(true);
    std::string error;
    ASSERT_TRUE(scenes::RegisterGameScenes(*engine, &error)) << error;
  }

  /// A hare in front of the player, killed by the player: the match pays coins into the store.
  void KillAHare() {
    game::GameManager& gm = *game::GameManager::instance;
    if (!content) {
      auto loaded = std::make_shared<scenes::Content>();
      std::string error;
      ASSERT_TRUE(scenes::LoadContent(scenes::DefaultDataDir(), *loaded, error)) << error;
      content = loaded;
    }
    engine::PrefabRef prefab = scenes::AnimalTemplate(content, kHare);
    const engine::Vec3 at = gm.player->transform().position() + engine::Vec3{0, 0, 8};
    engine::GameObject* hare = nullptr;
    engine->Construct([&] { hare = &engine->Instantiate(*prefab, at, engine::Quat{}); });
    pkg::DamageInfo hit;
    hit.amount = 1e6f;
    hit.fromPlayer = true;
    hit.attacker = gm.playerInner.Get();
    hit.point = hare->transform().position();
    for (const auto& c : hare->components())
      if (auto* target = dynamic_cast<pkg::Damageable*>(c.get())) target->ApplyDamage(hit);
    engine->RunFrames(20);
  }

  bool NoticeShowing() {
    engine::GameObject* panel = engine->FindIncludingInactive("SaveNotice/Panel");
    EXPECT_NE(panel, nullptr);
    return panel && panel->activeInHierarchy();
  }
  std::string NoticeText() {
    engine::GameObject* label = engine->FindIncludingInactive("SaveNotice/Panel/Label");
    return label ? label->GetComponent<engine::Text>()->text : "";
  }
  int LinesWith(const std::string& text) {
    int n = 0;
    for (const engine::LogLine& line : engine->log().Recorded()) n += line.text.find(text) != std::string::npos;
    return n;
  }

  FaultVfs vfs;  // outlives the engine
  test_support::TempFolder folder;
  std::shared_ptr<const scenes::Content> content;
  std::optional<engine::Engine> engine;
};

class SavingUnderFaultsTest : public FaultyDiskGame, public ::testing::WithParamInterface<Case> {};

TEST_P(SavingUnderFaultsTest, AMatchOnAFillingDiskLosesNoAcknowledgedWrite) {
  const Case& c = GetParam();
  Boot(true);
  engine->store().SetString("SelectedMode", "FreeMode");
  engine->store().SetFloat("SelectedTime", 600);  // a hunt that is still on: kills after its end pay nothing
  ASSERT_TRUE(engine->LoadSceneNow("GamePlay"));
  engine->RunFrames(2);
  KillAHare();
  const int paidBeforeTheFault = engine->store().GetInt("Coins");
  ASSERT_GT(paidBeforeTheFault, 0);
  EXPECT_FALSE(NoticeShowing());

  vfs.FailWritesAfter(c.budget, c.code);
  for (int i = 0; i < 6; ++i) KillAHare();
  engine::SavedData& store = engine->store();
  EXPECT_GT(store.GetInt("Coins"), paidBeforeTheFault) << "the game must go on with what it earned";
  EXPECT_GT(vfs.refused(), 0);
  EXPECT_NE(store.Status().problem, engine::SaveProblem::None);
  EXPECT_TRUE(store.IsPending("Coins"));
  EXPECT_TRUE(NoticeShowing());
  EXPECT_EQ(NoticeText(), engine::SaveProblemText(store.Status()));
  EXPECT_EQ(LinesWith("save notice shown"), 1) << "the player is told once, not once a kill";
  EXPECT_EQ(LinesWith("progress cannot be saved"), 1) << "the log says it once too";

  vfs.Heal();
  std::map<std::string, std::string> acknowledged;
  switch (c.recovery) {
    case Recovery::NextFrame:
      // Retries from ordinary frames are spaced out in real time; after that pause the next frame tries.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      engine->RunFrames(1);
      break;
    case Recovery::SceneLoad: ASSERT_TRUE(engine->LoadSceneNow("MainMenu")); break;
    case Recovery::FocusLoss: engine->SetApplicationFocus(false); break;
    case Recovery::Exit:
      acknowledged = Snapshot(store);
      engine.reset();
      break;
  }
  if (engine) {
    EXPECT_EQ(store.Status().problem, engine::SaveProblem::None) << store.Status().reason;
    EXPECT_EQ(store.Status().pending, 0u);
    engine->RunFrames(1);
    EXPECT_FALSE(NoticeShowing()) << "the notice goes once the writes have landed";
    acknowledged = Snapshot(store);
    engine.reset();
  }

  Boot(false);
  EXPECT_EQ(engine->store().Status().problem, engine::SaveProblem::None) << engine->store().Status().reason;
  EXPECT_EQ(Snapshot(engine->store()), acknowledged);
  EXPECT_EQ(LinesWith("moved it to"), 0) << "a full disk is not a damaged save";
}

INSTANTIATE_TEST_SUITE_P(
    FullOrFailing, SavingUnderFaultsTest,
    ::testing::Values(Case{"FullAtOnceFreedForTheNextFrame", SQLITE_FULL, 0, Recovery::NextFrame},
                      Case{"FullPartWayFreedBeforeASceneLoad", SQLITE_FULL, 2500, Recovery::SceneLoad},
                      Case{"IoErrorFreedBeforeFocusLoss", SQLITE_IOERR_WRITE, 0, Recovery::FocusLoss},
                      Case{"FullPartWayFreedBeforeExit", SQLITE_FULL, 2500, Recovery::Exit}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

/// The notice tells of each new spell of trouble once, and goes after a while even while it lasts.
TEST_F(FaultyDiskGame, TheNoticeShowsOnceASpellAndGoesByItself) {
  Boot(true);
  ASSERT_TRUE(engine->LoadSceneNow("MainMenu"));
  engine->RunFrames(1);
  vfs.FailWritesAfter(0, SQLITE_FULL);
  engine->store().SetInt("Coins", 10);
  engine->RunFrames(1);
  EXPECT_TRUE(NoticeShowing());
  EXPECT_EQ(NoticeText(), "Progress cannot be saved: the disk is full. Free some space to keep it.");
  auto* notice = engine->FindIncludingInactive("SaveNotice")->GetComponent<game::SaveNotice>();
  engine->RunSeconds(notice->seconds + 0.5);
  EXPECT_FALSE(NoticeShowing()) << "it goes by itself";
  engine->store().SetInt("Coins", 11);
  ASSERT_TRUE(engine->LoadSceneNow("Launch"));
  engine->RunFrames(2);
  EXPECT_FALSE(NoticeShowing()) << "the same spell is not told twice, not even in the next scene";
  EXPECT_EQ(LinesWith("save notice shown"), 1);

  vfs.Heal();
  engine->SetApplicationFocus(false);
  engine->RunFrames(1);
  vfs.FailWritesAfter(0, SQLITE_IOERR_WRITE);
  engine->store().SetInt("Coins", 12);
  engine->RunFrames(1);
  EXPECT_TRUE(NoticeShowing()) << "a new spell of trouble is news";
  EXPECT_EQ(NoticeText(), "Progress cannot be saved: the disk reported an error.");
  EXPECT_EQ(LinesWith("save notice shown"), 2);
  vfs.Heal();
}

}  // namespace
