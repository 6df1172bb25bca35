// The saved-data store: one table of semantics run against both back-ends, then what only the
// database does (persistence, exact floats, quarantine of a damaged file).
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/MemorySavedData.h"
#include "engine/store/SqliteSavedData.h"
#include "support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Value = MemorySavedData::Value;

using test_support::TempFolder;

// Binary mode keeps the bytes exactly as they are on disk, which the quarantine test relies on
// when it compares a moved file with its original. A file that cannot be opened reads as an empty
// string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The length is passed explicitly, so NUL bytes are written too:
// the zero-filled case needs 16384 of them on disk. The stream closes on return, before a store
// opens the file.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A variant holds one alternative at a time, so exactly one of the three tests matches and the
// value's type picks the setter. The type written is therefore the type the table row spells out.
void Store(SavedData& store, const std::string& key, const Value& value) {
  if (auto i = std::get_if<std::int32_t>(&value)) store.SetInt(key, *i);
  if (auto f = std::get_if<float>(&value)) store.SetFloat(key, *f);
  if (auto s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

/// Reads the key as the expected value's type, with the caller's default when one is given.
Value Load(const SavedData& store, const std::string& key, const Value& like, const std::optional<Value>& def) {
  // The case numbers are the positions of the alternatives in Value: 0 is the int, 1 the float,
  // and the string takes the default branch. The caller's default must hold the same alternative
  // as the expected value, or std::get throws.
  switch (like.index()) {
    case 0: return def ? store.GetInt(key, std::get<std::int32_t>(*def)) : store.GetInt(key);
    case 1: return def ? store.GetFloat(key, std::get<float>(*def)) : store.GetFloat(key);
    default: return def ? store.GetString(key, std::get<std::string>(*def)) : store.GetString(key);
  }
}

// Used for failure messages. Floats print with six decimals, so a very small one shows as
// 0.000000; the comparison itself is made on the values and not on this text.
std::string Show(const Value& v) {
  if (auto i = std::get_if<std::int32_t>(&v)) return "int " + std::to_string(*i);
  if (auto f = std::get_if<float>(&v)) return "float " + std::to_string(*f);
  return "string \"" + std::get<std::string>(v) + "\"";
}

// The expected value does double duty: it is what the read must return, and its type picks the
// getter. After an int 120 is stored under Coins, expecting 0.0f calls GetFloat and so checks a
// read with the wrong type.
struct Read {
  std::string key;
  Value expected;
  // Empty means that the getter without a default is called, which is a different overload from
  // passing zero.
  std::optional<Value> callerDefault;
};

// The writes run in order on an empty store, so a key listed twice tests replacement. The hasKey
// checks come after the reads, so a read that created its key by handing out a default would be
// caught.
struct SemanticsCase {
  const char* name;
  std::vector<std::pair<std::string, Value>> writes;
  std::vector<Read> reads;
  std::vector<std::pair<std::string, bool>> hasKey;
};

// Built on first use and shared by both back-ends. Numbers are spelled as std::int32_t or with an
// f suffix because the literal's type decides which alternative the variant holds, and with it the
// setter and the getter.
const std::vector<SemanticsCase>& SemanticsCases() {
  static const std::vector<SemanticsCase> cases = {
      {"a missing key reads as zero, 0.0 or the empty string",
       {},
       {{"Coins", std::int32_t{0}, {}}, {"Coins", 0.0f, {}}, {"Coins", std::string(), {}}},
       {{"Coins", false}}},
      {"a missing key reads as the caller's default",
       {},
       {{"Coins", std::int32_t{5}, std::int32_t{5}},
        {"Sensitivity", 0.5f, 0.5f},
        {"SelectedMode", std::string("Career"), std::string("Career")}},
       {}},
      {"a stored value wins over the caller's default",
       {{"Coins", std::int32_t{120}}, {"Sensitivity", 1.75f}, {"SelectedMode", std::string("FreeHunt")}},
       {{"Coins", std::int32_t{120}, std::int32_t{5}},
        {"Sensitivity", 1.75f, 0.5f},
        {"SelectedMode", std::string("FreeHunt"), std::string("Career")}},
       {{"Coins", true}, {"Sensitivity", true}, {"SelectedMode", true}}},
      {"a read with another type gives the reader's default",
       {{"Coins", std::int32_t{120}}, {"Sensitivity", 1.75f}, {"Name", std::string("42")}},
       {{"Coins", 0.0f, {}},
        {"Coins", 2.5f, 2.5f},
        {"Coins", std::string("none"), std::string("none")},
        {"Sensitivity", std::int32_t{0}, {}},
        {"Sensitivity", std::int32_t{9}, std::int32_t{9}},
        {"Name", std::int32_t{0}, {}}},
       {{"Coins", true}}},
      {"keys are case-sensitive",
       {{"Gun10", std::int32_t{1}}},
       {{"Gun10", std::int32_t{1}, {}}, {"gun10", std::int32_t{0}, {}}, {"GUN10", std::int32_t{7}, std::int32_t{7}}},
       {{"Gun10", true}, {"gun10", false}, {"GUN10", false}}},
      {"composed keys are distinct keys",
       {{"Gun1", std::int32_t{1}}, {"Gun10", std::int32_t{10}}, {"Car3", std::int32_t{3}}},
       {{"Gun1", std::int32_t{1}, {}},
        {"Gun10", std::int32_t{10}, {}},
        {"Car3", std::int32_t{3}, {}},
        {"Car", std::int32_t{0}, {}}},
       {{"Gun", false}, {"Gun100", false}}},
      {"a write with another type replaces the value and its type",
       {{"Level", std::int32_t{3}}, {"Level", std::string("three")}, {"Speed", std::int32_t{2}}, {"Speed", 2.5f}},
       {{"Level", std::string("three"), {}},
        {"Level", std::int32_t{-1}, std::int32_t{-1}},
        {"Speed", 2.5f, {}},
        {"Speed", std::int32_t{0}, {}}},
       {{"Level", true}}},
      {"the last write wins",
       {{"Coins", std::int32_t{1}}, {"Coins", std::int32_t{2}}, {"Coins", std::int32_t{-3}}},
       {{"Coins", std::int32_t{-3}, {}}},
       {}},
      {"the full int range and the empty key",
       {{"Min", std::numeric_limits<std::int32_t>::min()},
        {"Max", std::numeric_limits<std::int32_t>::max()},
        {"", std::string("empty key")}},
       {{"Min", std::numeric_limits<std::int32_t>::min(), {}},
        {"Max", std::numeric_limits<std::int32_t>::max(), {}},
        {"", std::string("empty key"), {}}},
       {{"", true}}},
  };
  return cases;
}

enum class Kind { Memory, Sqlite };

// GoogleTest builds a new fixture for each test and parameter, so the two back-ends get a folder
// and a log of their own.
class StoreSemanticsTest : public ::testing::TestWithParam<Kind> {
 protected:
  StoreSemanticsTest() { log.SetRecording(true); }

  // The memory store is given neither the folder nor the log, so what the tests find on disk or in
  // the log comes from the database.
  std::unique_ptr<SavedData> Open() {
    if (GetParam() == Kind::Memory) return std::make_unique<MemorySavedData>();
    return SqliteSavedData::Open(folder.path(), log);
  }

  // The stores are locals of the test bodies, so they close before the log they were given and the
  // folder they live in are destroyed.
  TempFolder folder;
  Log log;
};

TEST_P(StoreSemanticsTest, Table) {
  for (const auto& c : SemanticsCases()) {
    SCOPED_TRACE(c.name);
    // The previous case's store was closed at the end of its loop pass, so its files can go.
    // Without this the database would carry keys over, and the cases that expect Coins to be
    // absent would find it.
    fs::remove_all(folder.path() / "");
    fs::create_directories(folder.path());
    auto store = Open();
    for (const auto& [key, value] : c.writes) Store(*store, key, value);
    for (const auto& read : c.reads)
      EXPECT_EQ(Load(*store, read.key, read.expected, read.callerDefault), read.expected)
          << "key '" << read.key << "' read as " << Show(read.expected);
    for (const auto& [key, has] : c.hasKey) EXPECT_EQ(store->HasKey(key), has) << "key '" << key << "'";
  }
  // The log is not cleared between cases, so one check after the loop covers the whole table.
  EXPECT_FALSE(log.Contains("failed")) << "a write was refused";
}

TEST_P(StoreSemanticsTest, AFrozenStoreDropsWrites) {
  auto store = Open();
  store->SetInt("Coins", 100);
  // Freezing affects writes alone. The reads below still work: the old 100 stays, and the two new
  // keys are not created.
  store->SetFrozen(true);
  store->SetInt("Coins", 5);
  store->SetFloat("Sensitivity", 2);
  store->SetString("Name", "x");
  EXPECT_EQ(store->GetInt("Coins"), 100);
  EXPECT_FALSE(store->HasKey("Sensitivity"));
  EXPECT_FALSE(store->HasKey("Name"));
  // Freezing can be undone, and the next write then takes effect as usual: 6 replaces 100.
  store->SetFrozen(false);
  store->SetInt("Coins", 6);
  EXPECT_EQ(store->GetInt("Coins"), 6);
}

TEST_P(StoreSemanticsTest, ADeletedKeyIsGoneAndAFrozenDeleteIsDropped) {
  {
    // The inner scope closes the store, so that the database half of the test reads what reached
    // the disk and not what was held in memory.
    auto store = Open();
    store->SetInt("Coins", 100);
    store->SetString("Name", "Moss");
    store->SetInt("Kept", 1);
    store->DeleteKey("Coins");
    // Deleting a key that was not stored is allowed and must leave the other entries alone; the
    // entry count after the reopen and the log check at the end confirm it.
    store->DeleteKey("NeverStored");
    EXPECT_FALSE(store->HasKey("Coins"));
    // A default of -1 tells an absent key from one that is still there with the value zero.
    EXPECT_EQ(store->GetInt("Coins", -1), -1);
    store->SetFrozen(true);
    store->DeleteKey("Name");
    EXPECT_EQ(store->GetString("Name"), "Moss");
    store->SetFrozen(false);
    store->SetInt("Coins", 5);  // a deleted key can be written again
    store->DeleteKey("Coins");
    // A new memory store starts empty, so the checks after the reopen make sense for the database
    // alone.
    if (GetParam() == Kind::Memory) return;
  }
  auto reopened = Open();  // the database: the deletes reached the disk
  EXPECT_FALSE(reopened->HasKey("Coins"));
  EXPECT_EQ(reopened->GetString("Name"), "Moss");
  // The two are Name, whose delete was dropped while frozen, and Kept. Coins was deleted twice,
  // the second time after being written again.
  EXPECT_EQ(reopened->Entries().size(), 2u);
  EXPECT_FALSE(log.Contains("failed"));
}

// The keys are written out of order. The expected order compares bytes: 'C' comes before 'a'
// because capitals have lower codes, and "a10" comes before "a2" because '1' is below '2'. Numbers
// inside a key are not compared as numbers.
TEST_P(StoreSemanticsTest, EntriesAreSortedByKeyWithTheirTypes) {
  auto store = Open();
  store->SetString("b", "bee");
  store->SetInt("a", 1);
  store->SetFloat("C", 2.5f);
  store->SetInt("a10", 10);
  store->SetInt("a2", 2);
  auto entries = store->Entries();
  std::vector<std::string> keys;
  for (const auto& e : entries) keys.push_back(e.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"C", "a", "a10", "a2", "b"}));
  // This stops the test before the fixed indexes below could read past the end.
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0].type, SavedType::Float);
  EXPECT_EQ(entries[0].floatValue, 2.5f);
  EXPECT_EQ(entries[1].type, SavedType::Int);
  EXPECT_EQ(entries[1].intValue, 1);
  EXPECT_EQ(entries[4].type, SavedType::String);
  EXPECT_EQ(entries[4].stringValue, "bee");
}

// The lambda supplies the suffix of the generated test names, so a failure shows which back-end it
// belongs to.
INSTANTIATE_TEST_SUITE_P(BothBackEnds, StoreSemanticsTest, ::testing::Values(Kind::Memory, Kind::Sqlite),
                         [](const auto& info) { return info.param == Kind::Memory ? "Memory" : "Sqlite"; });

// ---------------------------------------------------------------------------------------------------
// The database only
// ---------------------------------------------------------------------------------------------------
class SqliteStoreTest : public ::testing::Test {
 protected:
  SqliteStoreTest() { log.SetRecording(true); }

  std::unique_ptr<SavedData> Open() {
    auto store = SqliteSavedData::Open(folder.path(), log);
    // The cast gives null for a null pointer as well as for another type, so both are reported
    // here. It is an EXPECT because GoogleTest's ASSERT macros need a function that returns void.
    EXPECT_NE(dynamic_cast<SqliteSavedData*>(store.get()), nullptr) << "fell back to a memory store";
    return store;
  }
  fs::path DbPath() const { return folder.path() / SqliteSavedData::kFileName; }
  // Looks at the folder itself and not inside subfolders. Directory order is unspecified, so
  // callers check the count before using the first entry. The prefix repeats the database's file
  // name as a literal and has to follow any change to kFileName.
  std::vector<fs::path> Quarantined() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder.path()))
      if (entry.path().filename().string().starts_with("prefs.db.corrupt-")) found.push_back(entry.path());
    return found;
  }

  TempFolder folder;
  Log log;
};

TEST_F(SqliteStoreTest, ValuesAndTheirTypesSurviveAReopen) {
  // The rows sit at the edges of what a column can hold: both ends of the int range, floats with
  // no short decimal form, the smallest denormal, a negative zero, infinity and NaN, then text
  // with SQL quotes, multi-byte UTF-8, an embedded NUL and 20000 characters.
  const std::vector<std::pair<std::string, Value>> values = {
      {"Coins", std::int32_t{125000}},
      {"Negative", std::int32_t{-7}},
      {"IntMin", std::numeric_limits<std::int32_t>::min()},
      {"IntMax", std::numeric_limits<std::int32_t>::max()},
      {"Tenth", 0.1f},
      {"Third", 1.0f / 3.0f},
      {"Tiny", std::numeric_limits<float>::denorm_min()},
      {"Smallest", FLT_MIN},
      {"Largest", FLT_MAX},
      {"MinusZero", -0.0f},
      {"Infinite", std::numeric_limits<float>::infinity()},
      {"NotANumber", std::numeric_limits<float>::quiet_NaN()},
      {"Quotes", std::string("it's \"quoted\"; DROP TABLE prefs; --")},
      {"Unicode", std::string("J\xC3\xA4ger \xF0\x9F\xA6\x8C \xE7\x8B\xA9\xE7\x8C\x8E")},
      {"Empty", std::string()},
      {"Nul", std::string("a\0b", 3)},
      {"Long", std::string(20000, 'x')},
  };
  {
    // Closing the store at the end of this scope makes the second one read everything back from
    // the file.
    auto store = Open();
    for (const auto& [key, value] : values) Store(*store, key, value);
  }
  auto store = Open();
  for (const auto& [key, value] : values) {
    Value read = Load(*store, key, value, {});
    EXPECT_EQ(read.index(), value.index()) << key;
    // NaN is not equal to itself, so it needs its own test. Other floats are compared by their
    // bits because -0.0f == 0.0f holds: a lost sign, 0x00000000 in place of 0x80000000, would pass
    // a plain comparison.
    if (auto f = std::get_if<float>(&value); f && std::isnan(*f)) {
      EXPECT_TRUE(std::isnan(std::get<float>(read))) << key;
    } else if (f) {
      // Bit for bit: the float that was written is the float read back.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(read)), std::bit_cast<std::uint32_t>(*f)) << key;
    } else {
      EXPECT_EQ(read, value) << key;
    }
  }
  // Types survive too: an int read as a float is still the reader's default.
  EXPECT_EQ(store->GetFloat("Coins", -1), -1);
  EXPECT_EQ(store->GetInt("Tenth", -1), -1);
  // An equal count shows that no two keys merged and that no extra row appeared.
  EXPECT_EQ(store->Entries().size(), values.size());
  EXPECT_FALSE(log.Contains("failed"));
}

TEST_F(SqliteStoreTest, ATypeChangeAndAFrozenWriteSurviveAReopenAsTheyWere) {
  {
    auto store = Open();
    store->SetInt("Level", 3);
    store->SetString("Level", "three");
    store->SetInt("Coins", 10);
    // The store is closed while still frozen, so closing must not bring the two dropped writes to
    // disk.
    store->SetFrozen(true);
    store->SetInt("Coins", 99);
    store->SetInt("Dropped", 1);
  }
  auto store = Open();
  EXPECT_EQ(store->GetString("Level"), "three");
  // The string replaced the int instead of joining it under a second type, so an int read falls
  // back to the caller's default.
  EXPECT_EQ(store->GetInt("Level", -1), -1);
  EXPECT_EQ(store->GetInt("Coins"), 10);
  EXPECT_FALSE(store->HasKey("Dropped"));
}

/// Writes a real store with enough rows to span many pages, then cuts the file short.
std::string TruncatedDatabase(const fs::path& folder, Log& log) {
  {
    auto store = SqliteSavedData::Open(folder, log);
    // 400 values of 200 characters make 80000 bytes of text alone, far more than the 5096 bytes
    // kept below, so the cut is certain to lose rows.
    for (int i = 0; i < 400; ++i) store->SetString("Key" + std::to_string(i), std::string(200, 'a' + i % 26));
  }
  std::string bytes = ReadFile(folder / SqliteSavedData::kFileName);
  // The folder is emptied once the bytes are in memory, so the database and its side files are
  // gone before the caller writes the damaged copy elsewhere.
  fs::remove_all(folder);
  fs::create_directories(folder);
  // Keeps the first 5096 bytes. SQLite's file header is the first 100, so this file starts like a
  // real database and runs out later, unlike the garbage case, which is wrong from its first byte.
  return bytes.substr(0, 4096 + 1000);
}

// The content comes from a function because the truncated case has to run a real store first, in a
// scratch folder and with a log of its own.
struct DamageCase {
  const char* name;
  std::function<std::string(const fs::path& scratch, Log& log)> bytes;
};

TEST_F(SqliteStoreTest, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
  const DamageCase cases[] = {
      {"garbage", [](const fs::path&, Log&) { return std::string(3000, '\x5A') + "not a database at all"; }},
      {"zero-filled", [](const fs::path&, Log&) { return std::string(16384, '\0'); }},
      {"truncated", [](const fs::path& scratch, Log& log) { return TruncatedDatabase(scratch, log); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the previous case's database, side files and quarantined copy while keeping the
    // folder itself. A leftover copy would break the count of one below.
    for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove_all(entry.path());
    // Messages from building the damaged file go to this log, so they cannot be taken for those of
    // the store under test.
    Log scratchLog;
    const std::string original = c.bytes(folder.path() / "scratch", scratchLog);
    WriteFile(DbPath(), original);
    // The same log serves the three cases, so older error lines have to go before this case's line
    // is looked for.
    log.ClearRecorded();

    {
      auto store = Open();
      // Key1 is one of the rows written before the truncation, so its absence shows that the new
      // store starts empty and salvages nothing.
      EXPECT_FALSE(store->HasKey("Key1"));
      store->SetInt("Coins", 42);
    }
    auto aside = Quarantined();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(), std::regex(R"(prefs\.db\.corrupt-\d{8}-\d{6})")))
        << aside[0];
    // The damaged file must be moved as it stands, without a byte changed by the attempt to open
    // it.
    EXPECT_EQ(ReadFile(aside[0]), original);
    // Both paths have to be in the same error line, so that a reader of the log can tell which
    // file was replaced and where the old one went.
    bool named = false;
    for (const auto& line : log.Recorded())
      named |= line.level == LogLevel::Error && line.text.find(DbPath().string()) != std::string::npos &&
               line.text.find(aside[0].string()) != std::string::npos;
    EXPECT_TRUE(named) << "no error line names both paths";

    // The second open must accept the file the first one created: the 42 is there and the count of
    // quarantined files stays at one.
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("Coins"), 42);
    EXPECT_EQ(Quarantined().size(), 1u) << "the fresh store was quarantined again";
  }
}

TEST_F(SqliteStoreTest, ASecondStoreOnAnOpenFolderReadsTheSaveButWritesNothing) {
  auto first = Open();
  first->SetInt("Coins", 7);
  auto second = SqliteSavedData::Open(folder.path(), log);
  EXPECT_EQ(second->Status().problem, SaveProblem::InUse);
  EXPECT_TRUE(log.Contains("is in use by another copy of the game"));
  EXPECT_TRUE(Quarantined().empty()) << "a healthy file held by another store was moved aside";
  EXPECT_EQ(second->GetInt("Coins"), 7) << "the progress on disk was not loaded";
  // The second store keeps this write in its own memory. It counts as pending, and even a Flush
  // returns false while the first store holds the file.
  second->SetInt("Coins", 99);
  EXPECT_TRUE(second->IsPending("Coins"));
  EXPECT_FALSE(second->Flush(true));
  first->SetInt("Gems", 2);
  // The order of closing matters. The second store goes while the first still holds the database,
  // so its pending 99 cannot be written and the loss is logged.
  second.reset();
  EXPECT_TRUE(log.Contains("changes never reached"));
  // The first store has to let go as well, or the reopened one would find the file in use.
  first.reset();
  auto reopened = Open();
  EXPECT_EQ(reopened->GetInt("Coins"), 7);
  EXPECT_EQ(reopened->GetInt("Gems"), 2);
}

TEST_F(SqliteStoreTest, AFolderThatCannotExistKeepsWritesPendingWithAnError) {
  // A regular file stands where a parent folder is needed, so creating "blocker/prefs" fails
  // whatever the permissions are.
  WriteFile(folder.path() / "blocker", "a file where the folder should be");
  auto store = SqliteSavedData::Open(folder.path() / "blocker" / "prefs", log);
  EXPECT_EQ(store->Status().problem, SaveProblem::Unavailable);
  EXPECT_TRUE(log.Contains("progress cannot be saved"));
  store->SetInt("Coins", 3);  // the run goes on with what it has
  EXPECT_EQ(store->GetInt("Coins"), 3);
  // The value was readable from memory, and reading it did not take it off the list of unsaved
  // changes.
  EXPECT_EQ(store->Status().pending, 1u);
}

TEST_F(SqliteStoreTest, KeysWithANulByteAreRefusedSoNoneCollapseIntoAnother) {
  {
    auto store = Open();
    store->SetInt("Gun", 1);
    // The explicit lengths keep the NUL bytes in the keys. Handled as C strings, the first two
    // would shrink to "Gun" and overwrite its 1, and the third would become the empty key, which
    // is a valid key of its own.
    for (const std::string& key : {std::string("Gun\0", 4), std::string("Gun\0x", 5), std::string("\0", 1)}) {
      store->SetInt(key, 9);
      store->SetString(key, "nine");
      store->SetFloat(key, 9.0f);
      EXPECT_FALSE(store->HasKey(key));
    }
    EXPECT_TRUE(log.Contains("refused to write a key: the key has a NUL byte at"));
  }
  auto store = Open();
  // One entry with its first value proves that none of the nine refused writes landed under a
  // shortened key.
  ASSERT_EQ(store->Entries().size(), 1u);
  EXPECT_EQ(store->GetInt("Gun"), 1);
}

TEST_F(SqliteStoreTest, TheLogIsCopiedBackOffTheWritingThreadAndStartsOverOnceWritesPause) {
  SqliteStoreOptions options;
  options.checkpointPages = 8;
  options.logFileBytes = 0;  // so that the file's size is the log's
  auto store = SqliteSavedData::Open(folder.path(), log, options);
  ASSERT_NE(store->checkpointer(), nullptr);
  // SQLite keeps its write-ahead log beside the database under the same name with "-wal" added.
  const auto wal = folder.path() / (std::string(SqliteSavedData::kFileName) + "-wal");
  // 3000 writes go round 40 keys, so rows are rewritten and the database stays small while the log
  // takes the traffic. The round shifts the letter by one, so the second burst changes the content
  // of what it writes.
  auto burst = [&](int round) {
    for (int i = 0; i < 3000; ++i)
      store->SetString("Key" + std::to_string(i % 40), std::string(300, static_cast<char>('a' + (i + round) % 26)));
  };
  // A burst: the log grows while the worker copies behind it.
  burst(0);
  const auto afterBurst = fs::file_size(wal);
  // Then the game's usual pace: the worker catches up and a write starts the log over from its beginning.
  // Paced until the log has started over (a loaded machine may take a while to copy it back).
  int paced = 0;
  // Makes at least one write, then goes on until the log is down to 8 pages or 30 seconds have
  // passed. The sleep gives the worker the pause it needs; the write after it is what can start
  // the log over.
  for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
       std::chrono::steady_clock::now() < deadline && (paced == 0 || store->logPages() > 8);) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    store->SetInt("Paced", paced++);
  }
  EXPECT_LE(store->logPages(), 8) << "the log was never started over";
  // So a second burst writes over the first one's pages instead of growing the file.
  burst(1);
  EXPECT_GT(store->checkpointer()->completed(), 0);
  // The two bursts are the same size, so a log that kept growing would end near twice the first
  // measurement. One and a half times leaves room for variation and still tells the two apart.
  EXPECT_LT(fs::file_size(wal), afterBurst * 3 / 2) << "the log was never started over";
  store.reset();
  auto reopened = Open();
  // The last write of the burst is i = 2999: 2999 % 40 is 39, and in round 1 the letter is 'a' +
  // 3000 % 26 = 'a' + 10, a 'k'.
  EXPECT_EQ(reopened->GetString("Key39"), std::string(300, static_cast<char>('a' + (2999 + 1) % 26)));
  // The counter is raised after its value is stored, so the last value written is one less than
  // the count.
  EXPECT_EQ(reopened->GetInt("Paced"), paced - 1);
}

TEST_F(SqliteStoreTest, ANewSavesLogFileHasItsRoomUpFrontKeepsItAndAKilledGameReopensWhole) {
  SqliteStoreOptions options;
  // 1 << 20 is 1048576 bytes, the size the log file must have as soon as the store is open, before
  // the first write.
  options.logFileBytes = 1 << 20;
  options.checkpointQuiet = std::chrono::hours(1);  // every write stays in the log, before the zeros
  const fs::path wal = folder.path() / (std::string(SqliteSavedData::kFileName) + "-wal");
  const fs::path killed = folder.path() / "killed";
  fs::create_directories(killed);
  {
    auto store = SqliteSavedData::Open(folder.path(), log, options);
    EXPECT_GE(fs::file_size(wal), std::uintmax_t{1} << 20);
    // 500 writes over 30 keys: the last 30, from 470 to 499, hit each key once, so these are the
    // values that must survive. 470 ends in Key20 and 499 in Key19.
    for (int i = 0; i < 500; ++i) store->SetString("Key" + std::to_string(i % 30), std::to_string(i));
    // What a kill leaves: the files as they stand, nothing closed.
    for (const char* name : {"prefs.db", "prefs.db-wal"})
      fs::copy_file(folder.path() / name, killed / name, fs::copy_options::overwrite_existing);
  }
  // Closed, the store keeps the file at its size, so the next run does not make it again.
  ASSERT_TRUE(fs::exists(wal));
  const auto kept = fs::file_size(wal);
  EXPECT_GE(kept, std::uintmax_t{1} << 20);
  // The copy taken in mid-run has to be recovered from its log, while the other folder was closed
  // in the normal way. Both must give the same 30 values.
  for (const fs::path& where : {killed, folder.path()}) {
    auto reopened = SqliteSavedData::Open(where, log, options);
    for (int i = 470; i < 500; ++i) EXPECT_EQ(reopened->GetString("Key" + std::to_string(i % 30)), std::to_string(i));
  }
  // Opening and closing again neither shrank the file nor added to it.
  EXPECT_EQ(fs::file_size(wal), kept);

  // A save from before, closed without its log: the room is all zeros, header and all, until the
  // first write gives the log a header of its own.
  fs::remove(wal);
  {
    auto store = SqliteSavedData::Open(folder.path(), log, options);
    // One write is enough: the copy made next, with the store still open, holds this value in a
    // log that is otherwise unused room.
    store->SetInt("After", 7);
    for (const char* name : {"prefs.db", "prefs.db-wal"})
      fs::copy_file(folder.path() / name, killed / name, fs::copy_options::overwrite_existing);
  }
  auto reopened = SqliteSavedData::Open(killed, log, options);
  EXPECT_EQ(reopened->GetInt("After"), 7);
  // The older rows must still be there beside the new one. 479 is the last number below 500 that
  // leaves 29 when divided by 30.
  EXPECT_EQ(reopened->GetString("Key29"), "479");
  EXPECT_FALSE(log.Contains("unusable"));
}

struct QuietCase {
  const char* name;
  // How long writes must have stopped before the worker copies the log back.
  std::chrono::milliseconds quiet;
  // The log size above which the worker stops waiting for that pause.
  std::int64_t urgentLogBytes;
  bool checkpoints;  // whether a checkpoint follows the burst without a pause long enough
};

// SqliteStoreTest is already a GoogleTest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class CheckpointQuietTest : public SqliteStoreTest, public ::testing::WithParamInterface<QuietCase> {};

// A checkpoint waits for writes to pause, so none overlaps a burst; a log past the urgent size is
// copied anyway; and a worker still waiting when the store closes is stopped, not waited for.
TEST_P(CheckpointQuietTest, ABurstIsLeftAloneUntilWritesPauseOrTheLogIsLong) {
  SqliteStoreOptions options;
  options.checkpointPages = 8;
  options.checkpointQuiet = GetParam().quiet;
  options.urgentLogBytes = GetParam().urgentLogBytes;
  {
    auto store = SqliteSavedData::Open(folder.path(), log, options);
    ASSERT_NE(store->checkpointer(), nullptr);
    for (int i = 0; i < 2000; ++i) store->SetString("Key" + std::to_string(i % 40), std::string(200, 'a' + i % 26));
    if (GetParam().checkpoints) {
      // The checkpoint runs on another thread, so its count is polled, for up to 1000 waits of 10
      // ms, or ten seconds. The loop ends as soon as one has completed.
      for (int i = 0; i < 1000 && store->checkpointer()->completed() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_GT(store->checkpointer()->completed(), 0);
    } else {
      // Gives a worker that ignored the one-hour quiet time a chance to show itself. Leaving the
      // scope then closes the store with that wait still running, and the test would hang if
      // closing sat it out.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      EXPECT_EQ(store->checkpointer()->completed(), 0) << "a checkpoint ran without a pause";
    }
  }
  auto reopened = Open();
  // The last write is i = 1999, which goes to Key39 with the letter 'a' + 1999 % 26 = 'a' + 23, an
  // 'x'.
  EXPECT_EQ(reopened->GetString("Key39"), std::string(200, 'a' + 1999 % 26));
  EXPECT_FALSE(log.Contains("failed"));
}

// The burst writes 400000 bytes of values. That passes the 64 << 10 = 65536 bytes of LongLog but
// comes nowhere near 1 << 40, so in the other rows the quiet time alone decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckpointQuietTest,
    ::testing::Values(QuietCase{"NoPauseYet", std::chrono::hours(1), std::int64_t{1} << 40, false},
                      QuietCase{"LongLog", std::chrono::hours(1), 64 << 10, true},
                      QuietCase{"Pause", std::chrono::milliseconds(30), std::int64_t{1} << 40, true},
                      QuietCase{"NoQuiet", std::chrono::milliseconds::zero(), std::int64_t{1} << 40, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
