// The store under the faults of a hostile disk, injected through a VFS of the tests' own: writes that
// fail once a byte budget is spent (a full disk, an I/O error), files and folders that cannot be written,
// a second process on the same save. No acknowledged write may be lost, no healthy file moved aside.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SqliteSavedData.h"
#include "support/FaultVfs.h"
#include "support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;
using test_support::FaultVfs;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StoreFaultTest : public ::testing::Test {
 protected:
  StoreFaultTest() { log.SetRecording(true); }

  std::unique_ptr<SqliteSavedData> OpenFaulty() {
    SqliteStoreOptions options;
    options.vfs = FaultVfs::kName;
    return SqliteSavedData::Open(folder.path(), log, options);
  }
  /// What is on disk, read back by a store of its own through the system's VFS.
  std::map<std::string, std::int32_t> OnDisk() {
    Log quiet;
    auto store = SqliteSavedData::Open(folder.path(), quiet);
    EXPECT_EQ(store->Status().problem, SaveProblem::None) << store->Status().reason;
    std::map<std::string, std::int32_t> found;
    for (const SavedEntry& e : store->Entries()) found[e.key] = e.intValue;
    return found;
  }
  /// Files the store left in the folder that look like quarantine.
  int Quarantined() const {
    int found = 0;
    for (const auto& entry : fs::directory_iterator(folder.path()))
      found += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    return found;
  }
  int LinesWith(const std::string& text) const {
    int n = 0;
    for (const LogLine& line : log.Recorded()) n += line.text.find(text) != std::string::npos;
    return n;
  }

  FaultVfs vfs;
  test_support::TempFolder folder;
  Log log;
};

struct WriteFault {
  const char* name;
  int code;
  SaveProblem problem;
  std::int64_t budget;  // bytes that still reach the disk before writes fail
};

TEST_F(StoreFaultTest, WritesTheDiskRefusesStayPendingAndLandWhenItRecovers) {
  const WriteFault faults[] = {
      {"disk full at once", SQLITE_FULL, SaveProblem::DiskFull, 0},
      {"disk full part way", SQLITE_FULL, SaveProblem::DiskFull, 40000},
      {"I/O error at once", SQLITE_IOERR_WRITE, SaveProblem::DiskError, 0},
      {"I/O error part way", SQLITE_IOERR_WRITE, SaveProblem::DiskError, 40000},
  };
  for (const WriteFault& fault : faults) {
    SCOPED_TRACE(fault.name);
    for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove_all(entry.path());
    log.ClearRecorded();
    std::map<std::string, std::int32_t> acknowledged;
    {
      auto store = OpenFaulty();
      auto write = [&](const std::string& key, std::int32_t value) {
        store->SetInt(key, value);
        acknowledged[key] = value;
      };
      for (int i = 0; i < 50; ++i) write("Key" + std::to_string(i), i);
      vfs.FailWritesAfter(fault.budget, fault.code);
      for (int i = 0; i < 400; ++i) write("Key" + std::to_string(i % 120), 1000 + i);
      EXPECT_GT(vfs.refused(), 0);
      EXPECT_EQ(store->Status().problem, fault.problem);
      EXPECT_GT(store->Status().pending, 0u);
      EXPECT_TRUE(store->IsPending("Key119"));
      EXPECT_EQ(store->GetInt("Key119"), 1359) << "the game must see its own writes";
      EXPECT_EQ(LinesWith("progress cannot be saved"), 1) << "said once, not once a write";
      EXPECT_FALSE(store->Flush(true));

      vfs.Heal();
      EXPECT_TRUE(store->Flush(true));
      EXPECT_EQ(store->Status().problem, SaveProblem::None);
      EXPECT_EQ(store->Status().pending, 0u);
      EXPECT_TRUE(log.Contains("are on disk in"));
      write("AfterRecovery", 1);
    }
    EXPECT_EQ(OnDisk(), acknowledged);
    EXPECT_EQ(Quarantined(), 0);
  }
}

TEST_F(StoreFaultTest, AFullDiskAtTheFirstStartLeavesNoQuarantineAndSavesOnceSpaceReturns) {
  for (int start = 0; start < 3; ++start) {
    vfs.FailWritesAfter(0, SQLITE_FULL);
    auto store = OpenFaulty();
    EXPECT_EQ(store->Status().problem, SaveProblem::DiskFull) << store->Status().reason;
    store->SetInt("Coins", 10 + start);
    EXPECT_TRUE(store->IsPending("Coins"));
  }
  EXPECT_EQ(Quarantined(), 0) << "a full disk is not a damaged file";
  vfs.FailWritesAfter(0, SQLITE_FULL);
  {
    auto store = OpenFaulty();
    store->SetInt("Coins", 42);
    vfs.Heal();
    EXPECT_TRUE(store->Flush(true));
  }
  EXPECT_EQ(OnDisk(), (std::map<std::string, std::int32_t>{{"Coins", 42}}));
}

TEST_F(StoreFaultTest, AReadOnlySaveIsLoadedLeftAloneAndWrittenWhenItCanBe) {
  {
    auto store = OpenFaulty();
    store->SetInt("Coins", 1599);
    store->SetInt("UnlockedLevel", 4);
  }
  const std::string before = ReadFile(folder.path() / SqliteSavedData::kFileName);
  vfs.SetReadOnly(true);
  {
    auto store = OpenFaulty();
    EXPECT_EQ(store->Status().problem, SaveProblem::ReadOnly) << store->Status().reason;
    EXPECT_EQ(store->GetInt("Coins"), 1599) << "the progress was not loaded";
    EXPECT_EQ(store->GetInt("UnlockedLevel"), 4);
    store->SetInt("Coins", 1700);
    EXPECT_TRUE(store->IsPending("Coins"));
    EXPECT_FALSE(store->Flush(true));
    EXPECT_EQ(ReadFile(folder.path() / SqliteSavedData::kFileName), before);
    // Write access comes back (the player fixed the folder): the next try lands.
    vfs.SetReadOnly(false);
    EXPECT_TRUE(store->Flush(true));
  }
  EXPECT_EQ(Quarantined(), 0);
  EXPECT_EQ(OnDisk(), (std::map<std::string, std::int32_t>{{"Coins", 1700}, {"UnlockedLevel", 4}}));
}

TEST_F(StoreFaultTest, AReadOnlyFolderWithoutASaveCreatesNothing) {
  vfs.SetReadOnly(true);
  auto store = OpenFaulty();
  EXPECT_EQ(store->Status().problem, SaveProblem::ReadOnly) << store->Status().reason;
  EXPECT_EQ(SaveProblemText(store->Status()), "Progress cannot be saved: the save folder is read-only.");
  store->SetInt("Coins", 5);
  EXPECT_EQ(store->GetInt("Coins"), 5);
  EXPECT_FALSE(fs::exists(folder.path() / SqliteSavedData::kFileName));
  EXPECT_EQ(Quarantined(), 0);
}

TEST_F(StoreFaultTest, ASecondProcessOnTheSameSaveIsToldItIsInUse) {
  int ready[2], release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Log childLog;
    auto store = SqliteSavedData::Open(folder.path(), childLog);
    store->SetInt("Coins", 7);
    char byte = store->Status().problem == SaveProblem::None ? 'y' : 'n';
    if (::write(ready[1], &byte, 1) != 1) _exit(3);
    (void)!::read(release[0], &byte, 1);
    store.reset();
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y') << "the first process could not open the save";
  {
    auto second = SqliteSavedData::Open(folder.path(), log);
    EXPECT_EQ(second->Status().problem, SaveProblem::InUse);
    // The first copy holds the file itself too, so the second cannot even read it; what it writes
    // waits in memory and never reaches the first one's save.
    second->SetInt("Coins", 99);
    EXPECT_TRUE(second->IsPending("Coins"));
    EXPECT_FALSE(second->Flush(true));
  }
  ASSERT_EQ(::write(release[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
  // Once the first copy has gone, the save is free again.
  auto after = SqliteSavedData::Open(folder.path(), log);
  EXPECT_EQ(after->Status().problem, SaveProblem::None);
  EXPECT_EQ(after->GetInt("Coins"), 7);
}

}  // namespace
