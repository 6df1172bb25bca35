// The content in data/: the shipped files load and make sense, and a broken copy stops start-up with one
// message naming the file, the entry and the problem.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "scenes/content/Content.h"
#include "scenes/content/ContentReader.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using scenes::Content;
using scenes::LoadContent;
using scenes::SpeciesInfo;

using test_support::TempFolder;

// Reads the whole file byte for byte. Binary mode keeps the line ends as stored, which matters
// because the edits below search for text that contains "\n". A file that cannot be opened gives
// an empty string, and the edit that then finds nothing to replace fails the test.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Replaces the file's whole content. The stream is flushed and closed when it goes out of scope at
// the return, so a LoadContent call that follows reads the complete text.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

/// Replaces the n-th (from 0) occurrence of `from`; fails the test when there is none.
std::string Replace(std::string text, const std::string& from, const std::string& to, int nth = 0) {
  // The search steps one character past the last hit, so nth counts matches from the top of the
  // file. With nth = 1, the exitPoint edit below skips the first car that has this exact text and
  // removes it from the second, which is why its message names cars[1].
  std::size_t at = text.find(from);
  // The npos test must come before the next find: npos + 1 wraps to 0, and the search would start
  // again from the top and hit an earlier match instead of reporting that there are too few.
  for (int i = 0; i < nth && at != std::string::npos; ++i) at = text.find(from, at + 1);
  // A failed expectation doesn't stop the test, so the text comes back unedited. This line then
  // explains why the case goes on to fail: a wording or number in the shipped file has changed and
  // the edit no longer matches it.
  EXPECT_NE(at, std::string::npos) << "no \"" << from << "\" in the shipped file";
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

/// Replaces the text from the first `start` up to and including the next `end` after it.
std::string ReplaceBlock(std::string text, const std::string& start, const std::string& end, const std::string& to) {
  // The end marker is looked for only behind the start marker, so the start's own characters can't
  // serve as the end. A missing start is passed on as npos, which lets the one check below cover
  // both markers.
  std::size_t from = text.find(start);
  std::size_t until = from == std::string::npos ? from : text.find(end, from + start.size());
  EXPECT_NE(until, std::string::npos) << "no \"" << start << "\" ... \"" << end << "\" in the shipped file";
  // The length runs from the first character of the start marker to the last of the end marker.
  // Both are removed, so the replacement has to bring back any bracket or comma that it still
  // needs.
  if (until != std::string::npos) text.replace(from, until + end.size() - from, to);
  return text;
}

/// Drops the last entry of the one top-level array in the file.
std::string DropLastEntry(std::string text) {
  // Relies on the layout of the shipped files: entries of the top-level array open with a brace
  // after exactly four blanks, so deeper objects don't match. Cutting at the comma leaves no
  // trailing comma, and the added text closes the array and the file. The result keeps that
  // layout, so the function can be applied twice, as the case with too few species does to get
  // from 6 entries to 4.
  std::size_t last = text.rfind(",\n    {");
  EXPECT_NE(last, std::string::npos);
  if (last != std::string::npos) text = text.substr(0, last) + "\n  ]\n}\n";
  return text;
}

// Asked anew on each call and not cached, so an HG_DATA_DIR set for the test run also decides
// which data these tests read and copy.
fs::path ShippedData() { return scenes::DefaultDataDir(); }

/// A copy of the shipped data in <temp>/data, so messages name "data/<file>" as they do in the game.
fs::path CopyOfData(const TempFolder& folder) {
  // The parent is the test's own temporary folder, so edits never touch the shipped files. Only
  // the .json files directly in the data folder are copied; subfolders are not searched.
  fs::path copy = folder.path() / "data";
  fs::create_directories(copy);
  for (const auto& entry : fs::directory_iterator(ShippedData()))
    if (entry.path().extension() == ".json") fs::copy_file(entry.path(), copy / entry.path().filename());
  return copy;
}

// Checks rules that the game relies on across files, such as a level's species, content group and
// spawn points. ASSERT stands where later lines would be pointless or would index into an empty
// list; the EXPECT checks let one run report several problems.
TEST(ContentTest, TheShippedDataLoads) {
  Content content;
  std::string error;
  ASSERT_TRUE(LoadContent(ShippedData(), content, error)) << error;
  EXPECT_TRUE(error.empty());

  ASSERT_GE(content.species.size(), 5u);
  bool passive = false, npc = false;
  for (std::size_t i = 0; i < content.species.size(); ++i) {
    const SpeciesInfo& s = content.species[i];
    // A species' number is its index in the list. Levels and modes refer to species by this
    // number, so inserting an entry in the middle would shift the meaning of the references after
    // it.
    EXPECT_EQ(s.number, static_cast<int>(i));
    EXPECT_GT(s.health, 0);
    EXPECT_GE(s.deadBodies, 1);
    if (s.IsNpc()) {
      EXPECT_TRUE(s.faction == 2 || s.faction == 3) << s.id;
    }
    // The flags gather over the whole list: the content must hold at least one animal that is
    // neither an NPC nor hostile, and at least one NPC, wherever they stand in the order.
    passive = passive || (!s.IsNpc() && !s.hostile);
    npc = npc || s.IsNpc();
  }
  EXPECT_TRUE(passive);
  EXPECT_TRUE(npc);

  ASSERT_EQ(content.levels.size(), 15u);
  for (std::size_t i = 0; i < content.levels.size(); ++i) {
    const auto& level = content.levels[i];
    EXPECT_FALSE(level.message.empty());
    EXPECT_NE(content.FindSpecies(level.targetSpecies), nullptr);
    EXPECT_FALSE(level.spawnPoints.empty());
    EXPECT_NE(content.map.FindGroup(level.contentGroup), nullptr);
    // The first level has no predecessor to compare with. Equal targets in neighbouring levels are
    // allowed; only a drop is an error.
    if (i > 0) {
      EXPECT_GE(level.killTarget, content.levels[i - 1].killTarget);
    }
  }
  // The hardest levels hunt animals that fight back.
  EXPECT_TRUE(content.FindSpecies(content.levels.back().targetSpecies)->hostile);
  // The loop above would also accept fifteen equal targets. This strict comparison demands that
  // the target rises somewhere between the first level and the last.
  EXPECT_GT(content.levels.back().killTarget, content.levels.front().killTarget);
  EXPECT_GT(content.career.herdSize, 0);
  EXPECT_GT(content.career.perKillScore, 0);

  // An exact number, unlike the ranges above: changing the free-mode herd size in the data fails
  // this test until the number here is changed too. The same holds for the team-match target, the
  // level and car counts and the map's size.
  EXPECT_EQ(content.freeMode.herdSize, 20);
  EXPECT_FALSE(content.freeMode.spawnPoints.empty());
  for (int number : content.freeMode.species) EXPECT_NE(content.FindSpecies(number), nullptr);

  const auto& team = content.teamMatch;
  EXPECT_EQ(team.target, 30);
  // There must be at least as many points as friends, and likewise for the animals below. The cast
  // avoids comparing a signed count with an unsigned size.
  EXPECT_GE(team.friendSpawnPoints.size(), static_cast<std::size_t>(team.friendCount));
  EXPECT_GE(team.animalSpawnPoints.size(), static_cast<std::size_t>(team.animalCount));
  EXPECT_FALSE(team.playerSpawnPoints.empty());
  // The team match scores only NPC deaths, so any other species in this list would be an animal
  // that brings no points when killed.
  for (int number : team.animalSpecies) EXPECT_TRUE(content.FindSpecies(number)->IsNpc());

  ASSERT_EQ(content.cars.size(), 5u);
  for (const auto& car : content.cars) {
    // Near the player start, on the map.
    EXPECT_LT(engine::Distance(car.position, team.playerStart), 40.0f) << car.name;
    // A car with a top speed of 0 would load as a car that can't drive, so the speed must be
    // strictly positive.
    EXPECT_GT(car.maxSpeed, 0);
  }

  ASSERT_FALSE(content.guns.empty());
  std::set<std::string> names;
  for (const auto& gun : content.guns) {
    // insert() reports false for a name already in the set, so this fails at the second gun of the
    // same name. Unique names matter further down, where a gun's shot is looked up by its name.
    EXPECT_TRUE(names.insert(gun.name).second) << gun.name;
    // This name belongs to the grenade, which is described in its own section and not in the list
    // of guns.
    EXPECT_NE(gun.name, "Frag Grenade");
    EXPECT_GE(gun.slot, 1);
    EXPECT_LE(gun.slot, 9);
  }
  EXPECT_GT(content.grenade.blastRadius, 0);
  for (const auto& pickup : content.pickups)
    EXPECT_TRUE(pickup.slot == scenes::GrenadeInfo::kSlot || content.FindGun(pickup.slot));

  // One sound catalogue: each gun's shot at the length its entry gives, every clip once.
  std::set<std::string> clips;
  // The catalogue is checked as loaded, with the clips of sounds.json and the guns' shots in one
  // list, so a name that appears in both would be caught as a duplicate here.
  for (const auto& sound : content.sounds) {
    EXPECT_TRUE(clips.insert(sound.name).second) << sound.name;
    EXPECT_GT(sound.seconds, 0) << sound.name;
  }
  for (const auto& gun : content.guns) {
    // The link between a gun and its sound is only the name: a gun called "Pistol" needs a clip
    // called "Shot_Pistol". Renaming a gun therefore renames its shot as well.
    const auto shot = std::find_if(content.sounds.begin(), content.sounds.end(),
                                   [&](const scenes::SoundInfo& sound) { return sound.name == "Shot_" + gun.name; });
    // Must be an ASSERT, since the next line dereferences the iterator and end() can't be
    // dereferenced.
    ASSERT_NE(shot, content.sounds.end()) << gun.name;
    // Compared without a tolerance: the length is expected to be carried over from the gun's entry
    // unchanged, not computed again.
    EXPECT_EQ(shot->seconds, gun.shotSeconds) << gun.name;
  }

  EXPECT_EQ(content.map.width, 400);
  EXPECT_EQ(content.map.length, 400);
  EXPECT_FALSE(content.map.levelFailVolumes.empty());
  EXPECT_FALSE(content.map.contentGroups.empty());
  // The map is centred on the origin, so a width of 400 reaches from -200 to 200 in x. The start
  // at 0 lies inside and 201 lies one unit beyond the edge.
  EXPECT_TRUE(content.map.ContainsXZ(0, 0));
  EXPECT_FALSE(content.map.ContainsXZ(201, 0));
}

TEST(ContentTest, AFolderNameWithATrailingSlashReadsTheSame) {
  Content content;
  std::string error;
  // Appending an empty path leaves a trailing separator, and the last component of such a path is
  // empty. The loader takes the folder's name for its messages from the path, so this form must
  // not upset it.
  EXPECT_TRUE(LoadContent(ShippedData() / "", content, error)) << error;
  EXPECT_EQ(content.levels.size(), 15u);
}

// Changes the environment of the whole test process, so the old value has to be put back before
// the test ends; later tests find the shipped data through the same variable.
TEST(ContentTest, DefaultDataDirFollowsTheEnvironment) {
  const char* old = std::getenv("HG_DATA_DIR");
  // A copy is needed because the pointer from getenv may no longer be valid once setenv or
  // unsetenv has changed the variable.
  std::string saved = old ? old : "";
  ::setenv("HG_DATA_DIR", "/somewhere/else", 1);
  EXPECT_EQ(scenes::DefaultDataDir(), fs::path("/somewhere/else"));
  ::unsetenv("HG_DATA_DIR");
  // Without the variable the default must be a folder that really holds the data. This is an
  // EXPECT so that a failure here still reaches the line that restores the environment.
  EXPECT_TRUE(fs::exists(scenes::DefaultDataDir() / "levels.json")) << scenes::DefaultDataDir();
  if (old) ::setenv("HG_DATA_DIR", saved.c_str(), 1);
}

// One way to break the shipped data. The edit receives the full text of the named file and returns
// the text to store; the message is the complete error expected, not a part of it.
struct BrokenCase {
  const char* what;
  const char* file;
  std::function<std::string(std::string)> edit;
  std::string message;
};

// Each case changes one file of an otherwise good copy, so exactly one rule is broken and the
// message can be compared word for word. The edits and messages quote values of the shipped files,
// so a change to the data may need a matching change in this table.
TEST(ContentTest, ABrokenFileStopsWithOneClearMessage) {
  // The text of the last level's target, which the case about an easier career lowers to 1. The
  // level before needs 9 kills, so the order is broken at levels[14].
  const std::string lastLevelTarget = "\"killTarget\": 11";
  const BrokenCase cases[] = {
      {"a career of 14 levels", "levels.json", DropLastEntry,
       "data/levels.json: levels: 14 entries, the career needs 15"},
      {"a species number out of place", "species.json",
       [](std::string t) { return Replace(t, "\"number\": 2,", "\"number\": 5,"); },
       "data/species.json: species[2].number: 5, expected its index 2"},
      {"a target that is not a species", "levels.json",
       [](std::string t) { return Replace(t, "\"targetSpecies\": 3,", "\"targetSpecies\": 9,"); },
       "data/levels.json: levels[7].targetSpecies: 9 is not a species (0..5)"},
      {"an empty spawn group", "levels.json",
       [](std::string t) {
         // Works in two steps because ReplaceBlock finds only the first match. The fourth
         // "spawnPoints" key, that of levels[3], is renamed to "sp", which makes it the only such
         // key; the block from there to the closing bracket is then replaced by an empty list
         // under the proper name.
         return ReplaceBlock(Replace(t, "\"spawnPoints\"", "\"sp\"", 3), "\"sp\": [", "\n      ]",
                             "\"spawnPoints\": []");
       },
       "data/levels.json: levels[3].spawnPoints: empty spawn group"},
      {"a car without an exit point", "cars.json",
       [](std::string t) { return Replace(t, "\"exitPoint\": [-2.1, 0, 0],", "", 1); },
       "data/cars.json: cars[1]: no exitPoint"},
      {"four cars", "cars.json", DropLastEntry, "data/cars.json: cars: 4 entries, the game has 5 car slots"},
      {"a syntax error", "levels.json",
       [](std::string t) { return Replace(t, "\"killTarget\": 2,", "\"killTarget\": 2"); },
       "data/levels.json:7:7: while parsing object - unexpected string literal; expected '}'"},
      {"an NPC without faction 2 or 3", "species.json",
       [](std::string t) { return Replace(t, "\"faction\": 2,", "\"faction\": 1,"); },
       "data/species.json: species[3].faction: 1, an NPC species fights in faction 2 or 3"},
      {"a faction on a passive animal", "species.json",
       [](std::string t) { return Replace(t, "\"hostile\": false,", "\"hostile\": false, \"faction\": 2,"); },
       "data/species.json: species[0].faction: 2, only NPC species have a faction"},
      {"too few species", "species.json", [](std::string t) { return DropLastEntry(DropLastEntry(t)); },
       "data/species.json: species: 4 entries, the game needs at least 5"},
      {"a team-match animal that is not an NPC", "modes.json",
       [](std::string t) { return Replace(t, "\"animalSpecies\": [3, 4]", "\"animalSpecies\": [3, 0]"); },
       "data/modes.json: teamMatch.animalSpecies[1]: 0 (deer) is not an NPC species: the team match scores only NPC "
       "deaths"},
      {"an unknown free-mode species", "modes.json",
       [](std::string t) { return Replace(t, "\"species\": [0, 1, 2, 3, 4, 5]", "\"species\": [0, 1, 7]"); },
       "data/modes.json: free.species[2]: 7 is not a species (0..5)"},
      {"more friends than spawn points", "modes.json",
       [](std::string t) { return Replace(t, "\"friendCount\": 3", "\"friendCount\": 5"); },
       "data/modes.json: teamMatch.friendSpawnPoints: 4 points for 5 friends"},
      {"more animals than spawn points", "modes.json",
       [](std::string t) { return Replace(t, "\"animalCount\": 8", "\"animalCount\": 11"); },
       "data/modes.json: teamMatch.animalSpawnPoints: 10 points for 11 animals"},
      {"a missing field", "modes.json",
       [](std::string t) { return Replace(t, "\"perKillScore\": 100,\n    \"herdSize\": 6", "\"perKillScore\": 100"); },
       "data/modes.json: career: no herdSize"},
      {"a missing section", "modes.json", [](std::string t) { return Replace(t, "\"teamMatch\"", "\"teamMatches\""); },
       "data/modes.json: no teamMatch"},
      {"a wrong type", "levels.json",
       [](std::string t) { return Replace(t, "\"killTarget\": 3,", "\"killTarget\": \"3\","); },
       "data/levels.json: levels[1].killTarget: a string, expected a number"},
      {"a fractional count", "levels.json",
       [](std::string t) { return Replace(t, "\"killTarget\": 3,", "\"killTarget\": 3.5,"); },
       "data/levels.json: levels[1].killTarget: 3.5, expected a whole number"},
      {"a zero speed", "cars.json", [](std::string t) { return Replace(t, "\"maxSpeed\": 24", "\"maxSpeed\": 0"); },
       "data/cars.json: cars[0].maxSpeed: 0, must be 1..100"},
      {"a negative health", "species.json",
       [](std::string t) { return Replace(t, "\"health\": 50,", "\"health\": -5,"); },
       "data/species.json: species[0].health: -5, must be above 0"},
      {"a misspelt field", "weapons.json",
       [](std::string t) { return Replace(t, "\"usesLight\": true", "\"usesLight\": true, \"colour\": 1"); },
       "data/weapons.json: guns[0]: unknown field \"colour\""},
      {"a zoom that shrinks the view", "weapons.json",
       [](std::string t) { return Replace(t, "\"zoom\": [1.3]", "\"zoom\": [0.5]"); },
       "data/weapons.json: guns[0].zoom[0]: must be a magnification from 1 to 16"},
      {"zoom steps out of order", "weapons.json",
       [](std::string t) { return Replace(t, "\"zoom\": [4, 6, 8]", "\"zoom\": [4, 8, 6]"); },
       "data/weapons.json: guns[4].zoom[2]: must be larger than the step before it"},
      {"a spawn point off the map", "levels.json",
       [](std::string t) { return Replace(t, "[18.8, 0, 51.7]", "[250, 0, 51.7]"); },
       "data/levels.json: levels[0].spawnPoints[0]: (250, 0, 51.7) is off the 400x400 map"},
      {"a pick-up in the lake", "weapons.json", [](std::string t) { return Replace(t, "[-6, 0, 4]", "[90, 0, -70]"); },
       "data/weapons.json: pickups[0].position: (90, 0, -70) is inside map.json's levelFailVolumes[4]"},
      {"an unknown content group", "levels.json",
       [](std::string t) { return Replace(t, "\"contentGroup\": \"meadow_stand\"", "\"contentGroup\": \"swamp\""); },
       "data/levels.json: levels[0].contentGroup: \"swamp\" is not a content group of map.json"},
      {"a gun named like the grenade", "weapons.json",
       [](std::string t) { return Replace(t, "\"name\": \"Pistol\"", "\"name\": \"Frag Grenade\""); },
       "data/weapons.json: guns[0].name: \"Frag Grenade\" is the grenade's name"},
      {"two guns in one slot", "weapons.json", [](std::string t) { return Replace(t, "\"slot\": 2,", "\"slot\": 1,"); },
       "data/weapons.json: guns[1].slot: 1 is taken by \"Pistol\""},
      {"a slot past 9", "weapons.json", [](std::string t) { return Replace(t, "\"slot\": 5,", "\"slot\": 10,"); },
       "data/weapons.json: guns[4].slot: 10, must be 1..9"},
      {"a pick-up for an empty slot", "weapons.json",
       [](std::string t) { return Replace(t, "\"slot\": 5,", "\"slot\": 7,", 1); },
       "data/weapons.json: pickups[4].slot: 7 holds no gun"},
      {"a career that gets easier", "levels.json",
       [=](std::string t) { return Replace(t, lastLevelTarget, "\"killTarget\": 1"); },
       "data/levels.json: levels[14].killTarget: 1, fewer than the level before (9): the career only gets harder"},
      {"an exit point inside the car", "cars.json",
       [](std::string t) { return Replace(t, "\"exitPoint\": [-2.1, 0, 0]", "\"exitPoint\": [0.5, 0, 1]"); },
       "data/cars.json: cars[0].exitPoint: (0.5, 0, 1) is inside the car's body"},
      {"a bad colour", "cars.json", [](std::string t) { return Replace(t, "[0.75, 0.12, 0.1]", "[1.5, 0, 0]"); },
       "data/cars.json: cars[0].colour: item 0 is 1.5, expected 0..1"},
      {"a short point", "modes.json",
       [](std::string t) { return Replace(t, "\"playerStart\": [0, 0, 0]", "\"playerStart\": [0, 0]"); },
       "data/modes.json: teamMatch.playerStart: 2 numbers, expected [x, y, z]"},
      {"an array at the top", "cars.json", [](std::string) { return std::string("[]"); },
       "data/cars.json: an array, expected an object at the top"},
      {"a duplicate key", "map.json",
       [](std::string t) { return Replace(t, "\"width\": 400,", "\"width\": 400, \"width\": 300,"); },
       "data/map.json:3:19: duplicate key \"width\""},
      {"no level-fail volumes", "map.json",
       [](std::string t) { return ReplaceBlock(t, "\"levelFailVolumes\": [", "\n  ],", "\"levelFailVolumes\": [],"); },
       "data/map.json: levelFailVolumes: 0 entries, needs at least 1"},
      {"an empty file", "map.json", [](std::string) { return std::string(); },
       "data/map.json:1:1: while parsing value - unexpected end of input; expected '[', '{', or a literal"},
      {"a lake volume under the lake bed", "map.json",
       [](std::string t) { return Replace(t, "\"centre\": [90, 1.5, -70]", "\"centre\": [90, -3, -70]"); },
       "data/map.json: levelFailVolumes[4]: centre (90, -3, -70), size (36, 5, 36): no player or car on the ground "
       "can touch it"},
      {"an edge volume beyond where the player walks", "map.json",
       [](std::string t) { return Replace(t, "[0, 0, -200]", "[0, 0, -215]"); },
       "data/map.json: levelFailVolumes[1]: centre (0, 0, -215), size (420, 40, 10): no player or car on the ground "
       "can touch it"},
      {"a gun without its look", "weapons.json", [](std::string t) { return Replace(t, "\"look\"", "\"looks\""); },
       "data/weapons.json: guns[0]: no look"},
      {"a gun held behind the eye", "weapons.json",
       [](std::string t) { return Replace(t, "[0.15, -0.16, 0.48]", "[0.15, -0.16, -0.2]"); },
       "data/weapons.json: guns[0].look.hold: (0.15, -0.16, -0.2), its z must lie between 0.1 and 2"},
      {"a gun without the length of its shot", "weapons.json",
       [](std::string t) { return Replace(t, "\"shotSeconds\": 1,", "", 0); },
       "data/weapons.json: guns[1]: no shotSeconds"},
      {"a sound the game plays left out", "sounds.json",
       [](std::string t) { return Replace(t, "\n    {\"name\": \"Click\", \"seconds\": 0.08},", ""); },
       "data/sounds.json: clips: no \"Click\", a sound the game plays"},
      {"a clip listed twice", "sounds.json", [](std::string t) { return Replace(t, "\"Empty\"", "\"Reload\""); },
       "data/sounds.json: clips[5].name: \"Reload\" is used by an earlier clip"},
      {"a gun's shot among the clips", "sounds.json",
       [](std::string t) { return Replace(t, "\"name\": \"Shot\"", "\"name\": \"Shot_Pistol\""); },
       "data/sounds.json: clips[0].name: \"Shot_Pistol\" is the shot of the gun \"Pistol\": its shotSeconds in "
       "weapons.json"},
      {"a clip of no length", "sounds.json",
       [](std::string t) { return Replace(t, "\"seconds\": 0.2", "\"seconds\": 0"); },
       "data/sounds.json: clips[5].seconds: 0, must be 0.01..600"},
      {"a herd that can never hold the target", "levels.json",
       [](std::string t) { return Replace(t, "\"species\": [0, 0, 0, 1]", "\"species\": [1, 5]"); },
       "data/levels.json: levels[2].species: holds no animal of the targetSpecies 0"},
      {"a level's gun in an empty slot", "levels.json",
       [](std::string t) { return Replace(t, "\"startGun\": 2", "\"startGun\": 7"); },
       "data/levels.json: levels[0].startGun: 7 is no gun's slot in weapons.json"},
      {"a night that is not true or false", "levels.json",
       [](std::string t) { return Replace(t, "\"night\": true", "\"night\": 1"); },
       "data/levels.json: levels[5].night: a number, expected a bool"},
  };
  // A new folder and a new copy are made for every case, so no edit carries over into the next.
  // The trace adds the case's description to a failure, which would otherwise show only the shared
  // lines of this loop.
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    fs::path data = CopyOfData(folder);
    WriteText(data / c.file, c.edit(ReadText(data / c.file)));
    Content content;
    content.career.herdSize = -7;  // left as it was on failure
    std::string error;
    EXPECT_FALSE(LoadContent(data, content, error));
    // Full equality also proves that loading stops at the first problem: a second message, or a
    // different one reported earlier, would make the strings differ.
    EXPECT_EQ(error, c.message);
    // Together with the empty level list, this shows that the caller's object is filled only on
    // success. It holds even in cases where levels.json itself is good and a different file is
    // broken, so a failed load leaves no half-filled content.
    EXPECT_EQ(content.career.herdSize, -7);
    EXPECT_TRUE(content.levels.empty());
  }
}

/// `count` copies of `item`, comma-separated.
std::string List(const std::string& item, int count) {
  std::string out;
  // The separator goes before every item but the first, so List("0", 3) gives "0, 0, 0" with no
  // trailing comma, and a count of 0 gives an empty string.
  for (int i = 0; i < count; ++i) out += (i ? ", " : "") + item;
  return out;
}

// Like BrokenCase, but the change works on the file's path and not on its text, because some cases
// put a folder or a pipe where the file was.
struct LimitCase {
  const char* what;
  const char* file;
  /// Writes the broken file in place of the shipped one.
  std::function<void(const fs::path&)> make;
  std::string message;
};

// Turns a text edit into a change on a path. The edit is captured by value because the parameter
// is gone by the time the returned function runs. The text is read and edited before WriteText is
// entered, so the truncation can't empty the file too early.
std::function<void(const fs::path&)> Edit(std::function<std::string(std::string)> edit) {
  return [edit](const fs::path& file) { WriteText(file, edit(ReadText(file))); };
}

/// The file padded with blanks to `bytes`.
std::function<void(const fs::path&)> PaddedTo(std::size_t bytes) {
  return [bytes](const fs::path& file) {
    std::string text = ReadText(file);
    // Blanks after the closing brace are valid JSON, so only the size changes and not the content.
    // A file longer than the given size would be cut instead.
    text.resize(bytes, ' ');
    WriteText(file, text);
  };
}

// The list cases go one entry past the limit, such as 65 where 64 are allowed, and use entries
// that are well formed. The count is then the only thing wrong, and the message must name it.
TEST(ContentTest, FilesListsAndNumbersPastTheirLimitsAreRefused) {
  // Taken from the reader itself, so the test and its expected message follow when the limit is
  // changed.
  constexpr std::size_t kMaxBytes = scenes::ContentReader::kMaxFileBytes;
  const std::string hill = R"({"x": 0, "z": 0, "radius": 5, "height": 1})";
  const std::string prop = R"({"kind": "rock", "position": [1, 0, 1], "heading": 0, "scale": 1})";
  const std::string volume = R"({"centre": [0, 0, 200], "size": [10, 10, 10]})";
  const LimitCase cases[] = {
      {"a file over the size limit", "map.json", PaddedTo(kMaxBytes + 1),
       "data/map.json: " + std::to_string(kMaxBytes + 1) + " bytes, more than the " + std::to_string(kMaxBytes) +
           " a content file may hold"},
      {"a folder in place of a file", "levels.json",
       [](const fs::path& file) {
         // The file has to go first: a directory can't be created under a name that a regular file
         // still holds.
         fs::remove(file);
         fs::create_directory(file);
       },
       "data/levels.json: a folder, expected a file"},
      {"a pipe in place of a file", "cars.json",
       [](const fs::path& file) {
         fs::remove(file);
         // Opening a pipe for reading normally blocks until something opens it for writing, and
         // nothing does here. The loader must therefore look at the kind of file before it opens
         // it, or this case would hang instead of failing.
         ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
       },
       "data/cars.json: not a regular file"},
      {"too many hills", "map.json", Edit([&](std::string t) {
         // The captured item text is a local of this test. The reference stays valid because the
         // edits run in the loop below, within the same function.
         return ReplaceBlock(t, "\"hills\": [", "\n  ],", "\"hills\": [" + List(hill, 65) + "],");
       }),
       "data/map.json: hills: 65 entries, more than the 64 allowed"},
      {"too many props in a group", "map.json", Edit([&](std::string t) {
         // The first "props" list in the file belongs to contentGroups[0], which is why the
         // message names that group. The limit here is 256, so 257 entries are written.
         return ReplaceBlock(t, "\"props\": [", "\n      ]", "\"props\": [" + List(prop, 257) + "]");
       }),
       "data/map.json: contentGroups[0].props: 257 entries, more than the 256 allowed"},
      {"too many level-fail volumes", "map.json", Edit([&](std::string t) {
         // Puts 60 volumes in front of the shipped ones instead of replacing them. The map has 5
         // of its own, which makes the 65 in the message; adding or removing a shipped volume
         // changes that sum.
         return Replace(t, "\"levelFailVolumes\": [", "\"levelFailVolumes\": [" + List(volume, 60) + ",");
       }),
       "data/map.json: levelFailVolumes: 65 entries, more than the 64 allowed"},
      {"too many spawn points", "levels.json",
       Edit([](std::string t) { return Replace(t, "[18.8, 0, 51.7]", List("[18.8, 0, 51.7]", 61)); }),
       "data/levels.json: levels[0].spawnPoints: 65 points, more than the 64 allowed"},
      {"too many species in a list", "modes.json", Edit([](std::string t) {
         return Replace(t, "\"species\": [0, 1, 2, 3, 4, 5]", "\"species\": [" + List("0", 65) + "]");
       }),
       "data/modes.json: free.species: 65 entries, more than the 64 allowed"},
      {"a sixteenth level", "levels.json", Edit([](std::string t) {
         // Copies the first level's text and inserts it before the original. The end marker is 6
         // characters long (a line break, four blanks and a brace), so end + 6 - first takes in
         // the closing brace. The comma added behind the copy keeps the array valid with 16
         // entries.
         std::size_t first = t.find("    {"), end = t.find("\n    }", first);
         return t.insert(first, t.substr(first, end + 6 - first) + ",\n");
       }),
       "data/levels.json: levels: 16 entries, more than the 15 allowed"},
      {"a noise lattice finer than a unit", "map.json",
       Edit([](std::string t) { return Replace(t, "\"noiseScale\": 40", "\"noiseScale\": 1e-30"); }),
       "data/map.json: terrain.noiseScale: 1e-30, must be 1..5000"},
      {"a noise taller than the sky", "map.json",
       Edit([](std::string t) { return Replace(t, "\"noiseAmplitude\": 1.5", "\"noiseAmplitude\": 3e38"); }),
       "data/map.json: terrain.noiseAmplitude: 3e+38, must be at most 500"},
      {"a number past a float's range", "species.json",
       Edit([](std::string t) { return Replace(t, "\"health\": 50,", "\"health\": 1e300,"); }),
       "data/species.json: species[0].health: 1e+300, must be at most 100000"},
      {"a hill far out", "map.json", Edit([](std::string t) { return Replace(t, "\"x\": -90,", "\"x\": -1e20,"); }),
       "data/map.json: hills[0].x: -1e+20, must be -5000..5000"},
      {"a point far out", "modes.json",
       Edit([](std::string t) { return Replace(t, "\"playerStart\": [0, 0, 0]", "\"playerStart\": [0, 3e38, 0]"); }),
       "data/modes.json: teamMatch.playerStart: item 1 is 3e+38, expected a map coordinate"},
      {"a leg length of 0 (the body builder takes only lengths above 0)", "species.json",
       Edit([](std::string t) { return Replace(t, "\"legLength\": 0.85", "\"legLength\": 0"); }),
       "data/species.json: species[0].look.legLength: 0, must be above 0"},
      {"a neck length of 0", "species.json",
       Edit([](std::string t) { return Replace(t, "\"neckLength\": 0.45", "\"neckLength\": 0"); }),
       "data/species.json: species[0].look.neckLength: 0, must be above 0"},
      {"a body as big as a house", "species.json",
       Edit([](std::string t) { return Replace(t, "\"legLength\": 0.85", "\"legLength\": 25"); }),
       "data/species.json: species[0].look.legLength: 25, must be at most 20"},
      {"a name of 300 bytes", "species.json",
       Edit([](std::string t) { return Replace(t, "\"Red Deer\"", "\"" + std::string(300, 'x') + "\""); }),
       "data/species.json: species[0].name: 300 bytes, more than the 256 allowed"},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    fs::path data = CopyOfData(folder);
    // The change gets the path and does its own reading and writing, so this loop treats edited
    // text, padded files, folders and pipes alike.
    c.make(data / c.file);
    Content content;
    std::string error;
    EXPECT_FALSE(LoadContent(data, content, error));
    EXPECT_EQ(error, c.message);
  }
  // Right at the size limit a file still loads.
  TempFolder folder;
  fs::path data = CopyOfData(folder);
  // Exactly kMaxBytes must load, while the first case above refuses kMaxBytes + 1. Together they
  // fix the limit as inclusive.
  PaddedTo(kMaxBytes)(data / "map.json");
  Content content;
  std::string error;
  EXPECT_TRUE(LoadContent(data, content, error)) << error;
}

TEST(ContentTest, TheGroundStaysFiniteFarOffTheMap) {
  // Positions from anywhere (a body thrown by a blast, a broken transform) ask for the ground: the noise's
  // lattice index must not overflow however far out they are.
  Content content;
  std::string error;
  ASSERT_TRUE(LoadContent(ShippedData(), content, error)) << error;
  // Even 1e12 is past the range of a 32-bit integer, and 3e38 is close to the largest float.
  // Squaring 1e20 gives 1e40, which a float can't hold, so distances built from squares become
  // infinite as well.
  for (float far : {1e12f, 1e20f, 3e38f}) {
    // isfinite refuses both infinity and NaN, so it also catches results such as infinity minus
    // infinity. The two calls cover both signs of x, once with z just as far out and once with z
    // at 0.
    EXPECT_TRUE(std::isfinite(content.map.GroundHeight(far, -far))) << far;
    EXPECT_TRUE(std::isfinite(content.map.GroundHeight(-far, 0))) << far;
  }
}

// Covers a single missing file and a missing folder. The prefix in the message is the folder's
// last name only, not the full temporary path, so the expected text is the same on every run.
TEST(ContentTest, AMissingFileIsNamed) {
  TempFolder folder;
  fs::path data = CopyOfData(folder);
  fs::remove(data / "map.json");
  Content content;
  std::string error;
  EXPECT_FALSE(LoadContent(data, content, error));
  EXPECT_EQ(error, "data/map.json: cannot open the file");
  EXPECT_FALSE(LoadContent(folder.path() / "nowhere", content, error));
  // A missing folder is reported through species.json, the first file the loader asks for. The
  // string still held the earlier error before this call, so equality also shows that the message
  // is replaced and not appended to.
  EXPECT_EQ(error, "nowhere/species.json: cannot open the file");
}

}  // namespace

namespace {

TEST(ContentTest, TheGroundIsRepeatableAndShapedByTheMap) {
  Content content;
  std::string error;
  ASSERT_TRUE(scenes::LoadContent(ShippedData(), content, error)) << error;
  const scenes::MapInfo& map = content.map;
  // Exact float equality is intended: the height must depend on the position alone, with no random
  // or running state, so that two calls for the same point agree to the last bit.
  EXPECT_EQ(map.GroundHeight(12.5f, -40), map.GroundHeight(12.5f, -40));
  // The rim rises at the edge, the lake's bottom lies under water, and the start is near the ground's base.
  EXPECT_GT(map.GroundHeight(199, 0), map.GroundHeight(150, 0) + 5);
  const scenes::LakeInfo& lake = map.lakes.front();
  // The lake's centre is tested in two ways, by comparing the ground with the water level and by
  // asking UnderWater, so the two views of the map must agree. The origin serves as the dry
  // counterexample.
  EXPECT_LT(map.GroundHeight(lake.x, lake.z), map.waterLevel);
  EXPECT_TRUE(map.UnderWater(lake.x, lake.z));
  EXPECT_FALSE(map.UnderWater(0, 0));
  // fabs bounds the height in both directions, so the ground at the origin may be neither a hill
  // nor a pit of 5 units or more.
  EXPECT_LT(std::fabs(map.GroundHeight(0, 0)), 5.0f);
  // A hill's top stands above its foot.
  const scenes::HillInfo& hill = map.hills.front();
  // The foot is taken one radius from the centre along x, at the rim of the hill. Noise and
  // neighbouring hills also shape both points, so the test asks only that the top is higher, not
  // by how much.
  EXPECT_GT(map.GroundHeight(hill.x, hill.z), map.GroundHeight(hill.x + hill.radius, hill.z));
  // Every level's herd starts on dry ground.
  for (const auto& level : content.levels) {
    // Checks every spawn point of every level, not only the first, because an animal could be
    // placed at any of them.
    for (const auto& point : level.spawnPoints) EXPECT_FALSE(map.UnderWater(point.x, point.z));
  }
}

}  // namespace
