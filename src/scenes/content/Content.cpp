/*
 * Loads the game's JSON data into one checked Content record and answers questions about it, such
 * as ground height, water and lookups by number, slot or name. Files come through a replaceable
 * source, so a folder on disk and texts in memory take the same path. Each reader pulls bounded
 * fields from its file, records problems in that file's ContentReader and tests ok() before
 * judging values further. Later files refer to earlier ones, so the reading order is fixed. The
 * caller's record is replaced only after every file and the final cross-check pass.
 */
#include "scenes/content/Content.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>

#include "scenes/content/ContentChecks.h"
#include "scenes/content/ContentReader.h"
#include "scenes/content/LooksAndSounds.h"

namespace scenes {

using engine::Vec3;
using platform::JsonValue;

// Height is ignored and the edges count as inside. Size is the full side: a box centred at x = 10
// with size 4 covers 8 to 12.
bool BoxInfo::ContainsXZ(float x, float z) const {
  return std::fabs(x - centre.x) <= size.x * 0.5f && std::fabs(z - centre.z) <= size.z * 0.5f;
}

// The map is centred on the origin, so a width of 200 reaches from x = -100 to 100, edges
// included.
bool MapInfo::ContainsXZ(float x, float z) const {
  return std::fabs(x) <= width * 0.5f && std::fabs(z) <= length * 0.5f;
}

AreaXZ MapInfo::WalkArea() const { return {-width / 2, -length / 2, width / 2, length / 2}; }

// The walk area less the rim on every side: width 200 with a rim of 20 leaves x from -80 to 80.
// ReadMap refuses a rim wide enough to turn this area inside out.
AreaXZ MapInfo::InnerArea() const {
  return {-width / 2 + rimWidth, -length / 2 + rimWidth, width / 2 - rimWidth, length / 2 - rimWidth};
}

namespace {

/// A value in -1..1 for a lattice corner: an integer hash, so the ground does not depend on the game's random
/// source or on the order anything else draws from it.
float LatticeValue(std::int64_t ix, std::int64_t iz, std::uint32_t seed) {
  // Unsigned arithmetic lets the products wrap, which negative lattice indices rely on. Each axis
  // has its own multiplier, so corners (1, 2) and (2, 1) do not start from the same mix.
  std::uint64_t h = static_cast<std::uint64_t>(ix) * 0x9E3779B97F4A7C15ull ^
                    static_cast<std::uint64_t>(iz) * 0xC2B2AE3D27D4EB4Full ^ (static_cast<std::uint64_t>(seed) << 17);
  // These steps carry differences in the low bits up to the high ones, which are the only bits
  // used below. Changing any of them reshapes the ground of every map with noise.
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  // The top 24 bits give 0 to 2^24 - 1, which a float holds exactly. Dividing by 2^23 and
  // subtracting 1 maps them to -1 up to just below 1.
  return static_cast<float>(h >> 40) / static_cast<float>(1u << 23) - 1.0f;
}

float SmoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

// Adds noise, hills and rim in turn, then carves the lakes. The lakes come last because they pull
// the finished height towards their bed; anything added afterwards would lift the bed again.
float MapInfo::GroundHeight(float x, float z) const {
  float height = 0;
  // A map with no noise scale must not divide by zero; the test below then skips the noise
  // altogether.
  float gx = noiseScale > 0 ? x / noiseScale : 0, gz = noiseScale > 0 ? z / noiseScale : 0;
  // Far off the map (or not a number at all, from a broken position) the ground has no noise: the lattice
  // index must fit its integer.
  constexpr float kLatticeReach = 1e15f;
  // Comparisons with a value that is not a number are false, so such a position fails here before
  // the cast to an integer.
  if (noiseAmplitude > 0 && noiseScale > 0 && std::fabs(gx) < kLatticeReach && std::fabs(gz) < kLatticeReach) {
    // Rounds down, not towards zero, so cells stay even across the origin: -0.25 falls in cell -1
    // with a fraction of 0.75.
    float fx = std::floor(gx), fz = std::floor(gz);
    auto ix = static_cast<std::int64_t>(fx), iz = static_cast<std::int64_t>(fz);
    float tx = SmoothStep(gx - fx), tz = SmoothStep(gz - fz);
    // The four corners of the cell: a and b on its lower z edge, c and d on its upper one.
    // Neighbouring cells share corners, so the ground joins without steps.
    float a = LatticeValue(ix, iz, noiseSeed), b = LatticeValue(ix + 1, iz, noiseSeed);
    float c = LatticeValue(ix, iz + 1, noiseSeed), d = LatticeValue(ix + 1, iz + 1, noiseSeed);
    // Blends along x on both z edges, then between the two results along z, and scales the outcome
    // to at most noiseAmplitude either way.
    height += noiseAmplitude * ((a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz);
  }
  for (const HillInfo& hill : hills) {
    float distance = std::hypot(x - hill.x, z - hill.z);
    // Half a cosine wave: the full height at the centre, half of it at half the radius and 0 at
    // the radius, where it meets the ground level. The distance test also keeps a radius of 0 from
    // being divided by.
    if (distance < hill.radius) height += hill.height * 0.5f * (1 + std::cos(engine::kPi * distance / hill.radius));
  }
  if (rimWidth > 0) {
    // Distance to the nearest map edge, negative beyond it. With a rim of 20, a point 5 inside
    // gives 0.75, eased to 0.84 of rimHeight; past the edge the clamp holds the full height.
    float inside = std::min(width * 0.5f - std::fabs(x), length * 0.5f - std::fabs(z));
    height += rimHeight * SmoothStep(1 - inside / rimWidth);
  }
  for (const LakeInfo& lake : lakes) {
    float distance = std::hypot(x - lake.x, z - lake.z);
    // The bowl reaches a little past the shore so the bank slopes into the water.
    float reach = lake.radius * 1.3f;
    if (distance < reach) {
      // The bed at the lake's centre: a water level of -2 with a depth of 3 puts it at -5.
      float bottom = waterLevel - lake.depth;
      float t = SmoothStep(distance / reach);
      // At the centre this gives the bed and at the reach the untouched ground. The minimum
      // matters where the ground already lies below the bed: the blend alone would raise it there.
      // Overlapping lakes carve one after another.
      height = std::min(height, bottom + (height - bottom) * t);
    }
  }
  return height;
}

// Low ground alone is not water: the point must also lie within a lake's bowl. The factor 1.3 has
// to match the reach in GroundHeight, or the wet area and the carved bowl part ways. The cheap
// distance test runs first, sparing the full height calculation for points away from lakes.
bool MapInfo::UnderWater(float x, float z) const {
  for (const LakeInfo& lake : lakes)
    if (std::hypot(x - lake.x, z - lake.z) < lake.radius * 1.3f && GroundHeight(x, z) < waterLevel) return true;
  return false;
}

// Returns null for an unknown name. The pointer leads into contentGroups, so it must not be kept
// while groups are still being added.
const ContentGroup* MapInfo::FindGroup(const std::string& name) const {
  for (const ContentGroup& group : contentGroups)
    if (group.name == name) return &group;
  return nullptr;
}

// The number is used directly as an index, which works because ReadSpecies insists that each
// species' number equals its position. Negative and too large numbers give null.
const SpeciesInfo* Content::FindSpecies(int number) const {
  if (number < 0 || number >= static_cast<int>(species.size())) return nullptr;
  return &species[static_cast<std::size_t>(number)];
}

// Searches by slot, not by position in the list, and returns null for a slot without a gun. While
// weapons are being read it sees only the guns already stored.
const GunInfo* Content::FindGun(int slot) const {
  for (const GunInfo& gun : guns)
    if (gun.slot == slot) return &gun;
  return nullptr;
}

// A non-empty environment variable wins, then the folder set at build time, then "data" relative
// to the working directory. An empty variable counts as unset.
std::filesystem::path DefaultDataDir() {
  const char* overridden = std::getenv("HG_DATA_DIR");
  if (overridden && *overridden) return overridden;
#ifdef HG_SOURCE_DATA_DIR
  return HG_SOURCE_DATA_DIR;
#else
  return "data";
#endif
}

namespace {

// Upper bounds of the number fields (docs/content.md). Generous beside the shipped content, they keep every
// figure the game derives from them (ground heights, lattice indices, pixel positions) finite and castable.
constexpr float kMaxMapSide = 5000;   // width and length; hills, lakes and clear radii stay within it
constexpr float kMaxHeight = 500;     // terrain noise, rim, water level and lake depth
constexpr float kMaxBoxSide = 10000;  // level-fail volumes, climb boxes, car triggers
constexpr float kMaxPartSize = 20;    // an animal's body parts, a car's body
constexpr float kMaxScatterSize = 50;
constexpr float kMaxHealth = 100000;  // hit points and damage
constexpr float kMaxSpeed = 100;      // walking, running and a car's acceleration
constexpr float kMaxRange = 5000;     // attack and sense ranges
constexpr float kMaxInterval = 3600;  // seconds between attacks or shots
constexpr float kMaxBlastRadius = 100;
constexpr float kMaxThrowSpeed = 200;

/// Walks the entries of an array field, each an object.
template <typename Read>
void ForEachObject(ObjectFields& parent, std::string_view key, std::size_t minItems, std::size_t maxItems, Read read) {
  const JsonValue::Array& items = parent.Array(key, minItems, maxItems);
  // Stops at the first problem, so entries after a bad one are neither read nor reported.
  for (std::size_t i = 0; i < items.size() && parent.reader().ok(); ++i) {
    // Gives the entry a path with its index, such as "levels[3]", so that a message points at the
    // exact entry.
    ObjectFields entry(parent.reader(), items[i], Indexed(parent.PathOf(key), i));
    read(entry, i);
    // Has to follow the callback, since it checks for fields that nobody took.
    entry.Finish();
  }
}

/// Where the files come from: reads the file `name` ("map.json") into `json`, recording problems in `reader`.
using FileSource = std::function<void(const std::string& name, ContentReader& reader, JsonValue& json)>;

/// A content file's reading: the file's reader and its top-level object.
struct File {
  // Messages name the file with its folder, such as "data/map.json", or by itself when the folder
  // name is empty. The root's initialiser calls Load, so the text is already parsed when the root
  // object is set up.
  File(const std::string& folderName, const std::string& name, const FileSource& source)
      : reader(folderName.empty() ? name : folderName + "/" + name), root(reader, Load(name, source), "") {}

  const JsonValue& Load(const std::string& name, const FileSource& source) {
    source(name, reader, json);
    return json;
  }

  // The order of these members matters: they are constructed as declared, and building root uses
  // both reader and json. Moving root up would make Load work on members that do not exist yet.
  ContentReader reader;
  JsonValue json;
  ObjectFields root;
};

/// "data": the folder's own name, however it was given ("data/", "./data", "/opt/game/data").
std::string FolderName(const std::filesystem::path& dataDir) {
  std::filesystem::path folder = dataDir.lexically_normal();
  // A trailing slash leaves an empty last component, so "data/" takes its name from the parent
  // path, "data".
  if (folder.filename().empty()) folder = folder.parent_path();
  return folder.filename().generic_string();
}

// ---- species.json ----

Look ReadLook(ObjectFields look) {
  // Shared by species and the team match's friends. It takes the look object by value and finishes
  // it here, so callers need no Finish of their own.
  Look out;
  out.bodyColor = look.Colour("bodyColor");
  // The body builder takes only sizes above 0 (it would put its defaults in their place), so legs and neck
  // must have a length even when short.
  out.bodySize = look.Size("bodySize", kMaxPartSize);
  // No legs at all is allowed, but legLength is still required to be above 0.
  out.legs = look.Int("legs", 0, 8);
  out.legLength = look.Positive("legLength", kMaxPartSize);
  out.headSize = look.Positive("headSize", kMaxPartSize);
  out.neckLength = look.Positive("neckLength", kMaxPartSize);
  out.antlers = look.BoolOr("antlers", false);
  out.tusks = look.BoolOr("tusks", false);
  out.horns = look.BoolOr("horns", false);
  out.longEars = look.BoolOr("longEars", false);
  // Unlike legs and neck, the tail may have length 0.
  out.tailLength = look.NonNegative("tailLength", kMaxPartSize);
  look.Finish();
  return out;
}

// Appends the species in file order, then checks the list as a whole. Most checks test reader.ok()
// first, so a field that could not be read is not also judged by the value it was left with.
void ReadSpecies(ObjectFields& root, std::vector<SpeciesInfo>& out) {
  ContentReader& reader = root.reader();
  std::set<std::string> ids;
  ForEachObject(root, "species", 0, Content::kMaxSpecies, [&](ObjectFields& entry, std::size_t index) {
    SpeciesInfo s;
    s.number = entry.Int("number");
    // Other files and FindSpecies use the number as an index into this list, so a gap or a swap
    // would make them point at the wrong species.
    if (reader.ok() && s.number != static_cast<int>(index))
      reader.Fail(entry.PathOf("number"), std::to_string(s.number) + ", expected its index " + std::to_string(index));
    s.id = entry.String("id");
    // The insert reports false when the id is already in the set, which catches duplicates in one
    // step.
    if (reader.ok() && !ids.insert(s.id).second)
      reader.Fail(entry.PathOf("id"), "\"" + s.id + "\" is used by an earlier species");
    s.name = entry.String("name");
    std::string kind = entry.String("kind");
    if (kind == "animal") {
      s.kind = SpeciesInfo::Kind::Animal;
    } else if (kind == "npc") {
      s.kind = SpeciesInfo::Kind::Npc;
    } else if (reader.ok()) {
      reader.Fail(entry.PathOf("kind"), "\"" + kind + "\", expected \"animal\" or \"npc\"");
    }
    s.hostile = entry.Bool("hostile");
    // An NPC must name faction 2 or 3 and be hostile. An animal may leave the faction out; if it
    // gives one, only 0 passes.
    if (s.IsNpc()) {
      s.faction = entry.Int("faction");
      if (reader.ok() && s.faction != 2 && s.faction != 3)
        reader.Fail(entry.PathOf("faction"), std::to_string(s.faction) + ", an NPC species fights in faction 2 or 3");
      if (reader.ok() && !s.hostile) reader.Fail(entry.PathOf("hostile"), "false, NPC species are always hostile");
    } else if (entry.Has("faction")) {
      s.faction = entry.Int("faction");
      if (reader.ok() && s.faction != 0)
        reader.Fail(entry.PathOf("faction"), std::to_string(s.faction) + ", only NPC species have a faction");
    }
    s.health = entry.Positive("health", kMaxHealth);
    s.walkSpeed = entry.Positive("walkSpeed", kMaxSpeed);
    s.runSpeed = entry.Positive("runSpeed", kMaxSpeed);
    if (reader.ok() && s.runSpeed < s.walkSpeed)
      reader.Fail(entry.PathOf("runSpeed"),
                  FormatNumber(s.runSpeed) + ", slower than its walkSpeed " + FormatNumber(s.walkSpeed));
    // Something that attacks needs damage, range and interval above 0. A passive species must
    // still give all three, but 0 is accepted.
    if (s.hostile) {
      s.attackDamage = entry.Positive("attackDamage", kMaxHealth);
      s.attackRange = entry.Positive("attackRange", kMaxRange);
      s.attackInterval = entry.Positive("attackInterval", kMaxInterval);
    } else {
      s.attackDamage = entry.NonNegative("attackDamage", kMaxHealth);
      s.attackRange = entry.NonNegative("attackRange", kMaxRange);
      s.attackInterval = entry.NonNegative("attackInterval", kMaxInterval);
    }
    s.senseRadius = entry.Positive("senseRadius", kMaxRange);
    // Optional: without the field, SpeciesInfo's own default stays.
    if (entry.Has("headMultiplier")) s.headMultiplier = entry.Between("headMultiplier", 1, 20);
    s.look = ReadLook(entry.Object("look"));
    s.deadBodies = entry.Int("deadBodies", 1, 16);
    out.push_back(std::move(s));
  });
  // After a failure the list is only partly filled, so counting it would report a misleading
  // second problem.
  if (!reader.ok()) return;
  // The loop above accepts a list as short as 0 entries so that this message can say how many the
  // game needs.
  if (out.size() < static_cast<std::size_t>(Content::kMinSpecies)) {
    reader.Fail("species", std::to_string(out.size()) + " entries, the game needs at least " +
                               std::to_string(Content::kMinSpecies));
    return;
  }
  // Both kinds must occur at least once, whatever the number of species.
  bool anyAnimal = std::any_of(out.begin(), out.end(), [](const SpeciesInfo& s) { return !s.IsNpc(); });
  bool anyNpc = std::any_of(out.begin(), out.end(), [](const SpeciesInfo& s) { return s.IsNpc(); });
  if (!anyAnimal) reader.Fail("species", "no passive animal (kind \"animal\")");
  if (!anyNpc) reader.Fail("species", "no NPC species (kind \"npc\"), so head shots could never count");
}

// ---- map.json ----

BoxInfo ReadBox(ObjectFields box) {
  BoxInfo out;
  out.centre = box.Vector("centre");
  out.size = box.Size("size", kMaxBoxSide);
  box.Finish();
  return out;
}

ScatterInfo ReadScatter(ObjectFields scatter) {
  ScatterInfo out;
  out.count = scatter.Int("count", 0, Content::kMaxScatter);
  // The lower bound of 0 keeps the cast to unsigned from turning a negative seed into a huge one.
  out.seed = static_cast<std::uint32_t>(scatter.Int("seed", 0));
  out.minSize = scatter.Positive("minSize", kMaxScatterSize);
  out.maxSize = scatter.Positive("maxSize", kMaxScatterSize);
  // Equal sizes are fine and give every item the same size.
  if (scatter.reader().ok() && out.maxSize < out.minSize)
    scatter.reader().Fail(scatter.PathOf("maxSize"),
                          FormatNumber(out.maxSize) + ", below minSize " + FormatNumber(out.minSize));
  out.clearRadius = scatter.NonNegative("clearRadius", kMaxMapSide);
  scatter.Finish();
  return out;
}

// Returns false and leaves `kind` as it was for an unknown name. The caller's message lists the
// accepted names, so a new kind has to be added there as well as in the table.
bool ParsePropKind(const std::string& name, PropInfo::Kind& kind) {
  static const std::pair<const char*, PropInfo::Kind> kKinds[] = {{"rock", PropInfo::Kind::Rock},
                                                                  {"log", PropInfo::Kind::Log},
                                                                  {"stand", PropInfo::Kind::Stand},
                                                                  {"bush", PropInfo::Kind::Bush}};
  for (const auto& [text, value] : kKinds) {
    if (name == text) {
      kind = value;
      return true;
    }
  }
  return false;
}

/// Points must lie on the map and off every level-fail volume, or the player would meet an animal (or start
/// a match) where the level fails.
void CheckPlace(ContentReader& reader, const MapInfo& map, const std::string& path, Vec3 point) {
  if (!reader.ok()) return;
  // Both this test and the one below look at x and z only; a point high above a level-fail volume
  // is refused all the same.
  if (!map.ContainsXZ(point.x, point.z)) {
    reader.Fail(
        path, FormatPoint(point) + " is off the " + FormatNumber(map.width) + "x" + FormatNumber(map.length) + " map");
    return;
  }
  for (std::size_t i = 0; i < map.levelFailVolumes.size(); ++i) {
    if (map.levelFailVolumes[i].ContainsXZ(point.x, point.z)) {
      // Names the first volume that holds the point and stops, even if several overlap there.
      reader.Fail(path, FormatPoint(point) + " is inside map.json's levelFailVolumes[" + std::to_string(i) + "]");
      return;
    }
  }
}

void CheckPlaces(ContentReader& reader, const MapInfo& map, const std::string& path, const std::vector<Vec3>& points) {
  // Each point is reported under its own index. Once one fails, CheckPlace returns at once for the
  // rest.
  for (std::size_t i = 0; i < points.size(); ++i) CheckPlace(reader, map, Indexed(path, i), points[i]);
}

// The terrain is read first because the lake and prop checks below need the map's width and
// length. Level-fail volumes are only collected here; CheckPlace tests points of later files
// against them.
void ReadMap(ObjectFields& root, MapInfo& map) {
  ContentReader& reader = root.reader();
  {
    ObjectFields terrain = root.Object("terrain");
    map.width = terrain.Between("width", 50, kMaxMapSide);
    map.length = terrain.Between("length", 50, kMaxMapSide);
    map.resolution = terrain.Int("resolution", 2, 1025);
    // The noise's lattice cell is x / noiseScale: at least a unit wide, so a lattice index always fits.
    map.noiseAmplitude = terrain.NonNegative("noiseAmplitude", kMaxHeight);
    map.noiseScale = terrain.Between("noiseScale", 1, kMaxMapSide);
    map.noiseSeed = static_cast<std::uint32_t>(terrain.Int("noiseSeed", 0));
    map.rimWidth = terrain.NonNegative("rimWidth", kMaxMapSide);
    map.rimHeight = terrain.NonNegative("rimHeight", kMaxHeight);
    // The rims of two opposite sides must not meet: on a map 50 wide a rim of 25 is refused and
    // one of 24 passes. InnerArea relies on this.
    if (reader.ok() && map.rimWidth * 2 >= std::min(map.width, map.length))
      reader.Fail(terrain.PathOf("rimWidth"), FormatNumber(map.rimWidth) + " leaves no ground inside the rim");
    terrain.Finish();
  }
  ForEachObject(root, "hills", 0, Content::kMaxHills, [&](ObjectFields& entry, std::size_t) {
    HillInfo hill;
    // A hill may stand past the edge and still shape it.
    hill.x = entry.Between("x", -kMaxMapSide, kMaxMapSide);
    hill.z = entry.Between("z", -kMaxMapSide, kMaxMapSide);
    hill.radius = entry.Positive("radius", kMaxMapSide);
    // A negative height digs a hollow instead of raising a hill.
    hill.height = entry.Between("height", -100, 200);
    map.hills.push_back(hill);
  });
  {
    ObjectFields water = root.Object("water");
    map.waterLevel = water.Between("level", -kMaxHeight, kMaxHeight);
    ForEachObject(water, "lakes", 0, Content::kMaxLakes, [&](ObjectFields& entry, std::size_t) {
      LakeInfo lake;
      lake.x = entry.Between("x", -kMaxMapSide, kMaxMapSide);
      lake.z = entry.Between("z", -kMaxMapSide, kMaxMapSide);
      lake.radius = entry.Positive("radius", kMaxMapSide);
      lake.depth = entry.Positive("depth", kMaxHeight);
      // Only the centre is tested, so a lake may run over the edge, but unlike a hill it cannot
      // stand wholly off the map.
      if (reader.ok() && !map.ContainsXZ(lake.x, lake.z))
        reader.Fail(entry.path(), "centre (" + FormatNumber(lake.x) + ", " + FormatNumber(lake.z) + ") is off the map");
      map.lakes.push_back(lake);
    });
    water.Finish();
  }
  map.trees = ReadScatter(root.Object("trees"));
  map.rocks = ReadScatter(root.Object("rocks"));
  // At least one volume is required, while edge climb pairs may be absent from their list.
  ForEachObject(root, "levelFailVolumes", 1, Content::kMaxVolumes, [&](ObjectFields& entry, std::size_t) {
    BoxInfo box;
    box.centre = entry.Vector("centre");
    box.size = entry.Size("size", kMaxBoxSide);
    map.levelFailVolumes.push_back(box);
  });
  ForEachObject(root, "edgeClimbPairs", 0, Content::kMaxVolumes, [&](ObjectFields& entry, std::size_t) {
    EdgeClimbPair pair;
    pair.trigger = ReadBox(entry.Object("trigger"));
    pair.climb = ReadBox(entry.Object("climb"));
    map.edgeClimbPairs.push_back(pair);
  });
  ForEachObject(root, "contentGroups", 1, Content::kMaxContentGroups, [&](ObjectFields& entry, std::size_t) {
    ContentGroup group;
    group.name = entry.String("name");
    // The group being read is not in the map yet, so it cannot match itself; only an earlier group
    // of that name can.
    if (reader.ok() && map.FindGroup(group.name))
      reader.Fail(entry.PathOf("name"), "\"" + group.name + "\" is used by an earlier group");
    ForEachObject(entry, "props", 0, Content::kMaxProps, [&](ObjectFields& prop, std::size_t) {
      PropInfo info;
      std::string kind = prop.String("kind");
      if (reader.ok() && !ParsePropKind(kind, info.kind))
        reader.Fail(prop.PathOf("kind"), "\"" + kind + "\", expected \"rock\", \"log\", \"stand\" or \"bush\"");
      info.position = prop.Vector("position");
      info.heading = prop.Between("heading", -360, 360);
      info.scale = prop.Between("scale", 0.05f, 20);
      // Props are held to the map's bounds but, unlike spawn points, may stand inside a level-fail
      // volume.
      if (reader.ok() && !map.ContainsXZ(info.position.x, info.position.z))
        reader.Fail(prop.PathOf("position"), FormatPoint(info.position) + " is off the map");
      group.props.push_back(info);
    });
    // Stored only after its props are read, as the move empties the local group.
    map.contentGroups.push_back(std::move(group));
  });
}

// ---- levels.json ----

std::string SpeciesRange(const Content& content) { return "(0.." + std::to_string(content.species.size() - 1) + ")"; }

/// A species number field that must name a species.
bool CheckSpecies(ContentReader& reader, const Content& content, const std::string& path, int number) {
  // Also returns false when an earlier problem is pending, so a true result guarantees that
  // FindSpecies(number) is not null. Callers that use the species right away depend on that.
  if (!reader.ok()) return false;
  if (content.FindSpecies(number)) return true;
  reader.Fail(path, std::to_string(number) + " is not a species " + SpeciesRange(content));
  return false;
}

// Serves the optional "hostile" block of both a level and the free mode. When the block is absent
// this is not called and the owner's defaults stand.
TemperInfo ReadTemper(ObjectFields temper) {
  TemperInfo out;
  out.noticeDistance = temper.Between("noticeDistance", 0, 500);
  out.warningSeconds = temper.Between("warningSeconds", 0, 30);
  out.damageScale = temper.Between("damageScale", 0, 10);
  out.maxAttackers = temper.Int("maxAttackers", 1, 100);
  temper.Finish();
  return out;
}

// Needs the species and the map already loaded, since each level names a species, a content group
// and points on the ground.
void ReadLevels(ObjectFields& root, Content& content) {
  ContentReader& reader = root.reader();
  ForEachObject(root, "levels", 0, Content::kCareerLevels, [&](ObjectFields& entry, std::size_t index) {
    LevelInfo level;
    level.message = entry.String("message");
    level.targetSpecies = entry.Int("targetSpecies");
    // The result can be ignored here: the failure is recorded in the reader, and the steps that
    // depend on it test ok().
    CheckSpecies(reader, content, entry.PathOf("targetSpecies"), level.targetSpecies);
    level.killTarget = entry.Int("killTarget", 1, 500);
    // The current level is not stored yet, so back() is the one before it; the index test keeps
    // back() off an empty list. After a target of 5, another 5 passes and a 4 fails.
    if (reader.ok() && index > 0 && level.killTarget < content.levels.back().killTarget)
      reader.Fail(entry.PathOf("killTarget"), std::to_string(level.killTarget) + ", fewer than the level before (" +
                                                  std::to_string(content.levels.back().killTarget) +
                                                  "): the career only gets harder");
    level.contentGroup = entry.String("contentGroup");
    if (reader.ok() && !content.map.FindGroup(level.contentGroup))
      reader.Fail(entry.PathOf("contentGroup"), "\"" + level.contentGroup + "\" is not a content group of map.json");
    level.spawnPoints = entry.Points("spawnPoints", 1, Content::kMaxSpawnPoints, "empty spawn group");
    CheckPlaces(reader, content.map, entry.PathOf("spawnPoints"), level.spawnPoints);
    level.night = entry.BoolOr("night", false);
    // Without this field the level's species list keeps its default, and the check that it holds
    // the target is skipped.
    if (entry.Has("species")) {
      level.species = entry.Ints("species", 1, Content::kMaxSpeciesList);
      for (std::size_t i = 0; i < level.species.size(); ++i)
        CheckSpecies(reader, content, Indexed(entry.PathOf("species"), i), level.species[i]);
      // Replacements keep the dead animal's species: a herd drawn without the target could never finish.
      if (reader.ok() && std::find(level.species.begin(), level.species.end(), level.targetSpecies) == level.species.end())
        reader.Fail(entry.PathOf("species"), "holds no animal of the targetSpecies " + std::to_string(level.targetSpecies));
    }
    if (entry.Has("herdSize")) level.herdSize = entry.Int("herdSize", 1, 100);
    if (entry.Has("hostile")) level.hostile = ReadTemper(entry.Object("hostile"));
    if (entry.Has("shotHeard")) level.shotHeard = entry.Between("shotHeard", 1, 500);
    // The guns are read from a later file, so only the range can be checked at this point.
    if (entry.Has("startGun")) level.startGun = entry.Int("startGun", 0, 9);
    content.levels.push_back(std::move(level));
  });
  if (!reader.ok()) return;
  // The loop already refuses more than kCareerLevels entries, so this catches a career that is too
  // short.
  if (content.levels.size() != static_cast<std::size_t>(Content::kCareerLevels)) {
    reader.Fail("levels", std::to_string(content.levels.size()) + " entries, the career needs " +
                              std::to_string(Content::kCareerLevels));
    return;
  }
  // FindSpecies cannot return null here: each targetSpecies passed CheckSpecies, and any failure
  // has returned above.
  bool npcTarget = std::any_of(content.levels.begin(), content.levels.end(),
                               [&](const LevelInfo& l) { return content.FindSpecies(l.targetSpecies)->IsNpc(); });
  if (!npcTarget) reader.Fail("levels", "no level hunts an NPC species, so career head shots could never count");
}

// ---- modes.json ----

void ReadCareer(ObjectFields career, CareerInfo& out) {
  out.perKillScore = career.Int("perKillScore", 1, 100000);
  out.herdSize = career.Int("herdSize", 1, 100);
  career.Finish();
}

// Uses the loaded species and map, like the levels. At least one listed species must be an NPC;
// the others may be animals.
void ReadFreeMode(ObjectFields free, const Content& content, FreeModeInfo& out) {
  ContentReader& reader = free.reader();
  out.perKillScore = free.Int("perKillScore", 1, 100000);
  out.herdSize = free.Int("herdSize", 1, 100);
  out.matchSeconds = free.Between("matchSeconds", 10, 7200);
  out.spawnPoints = free.Points("spawnPoints", 1, Content::kMaxSpawnPoints, "no spawn points");
  CheckPlaces(reader, content.map, free.PathOf("spawnPoints"), out.spawnPoints);
  out.species = free.Ints("species", 1, Content::kMaxSpeciesList);
  bool npc = false;
  for (std::size_t i = 0; i < out.species.size(); ++i) {
    // Leaving the loop on a bad number keeps the next line from following a null pointer.
    if (!CheckSpecies(reader, content, Indexed(free.PathOf("species"), i), out.species[i])) break;
    npc = npc || content.FindSpecies(out.species[i])->IsNpc();
  }
  if (reader.ok() && !npc) reader.Fail(free.PathOf("species"), "no NPC species, so head shots could never count");
  if (free.Has("hostile")) out.hostile = ReadTemper(free.Object("hostile"));
  free.Finish();
}

/// "2 points for 3 friends" when a spawn list is shorter than what spawns from it.
void CheckEnough(ContentReader& reader, const std::string& path, std::size_t points, int count, const char* what) {
  // Only too few points is a problem; spare ones are fine. A count of 0 with an empty list passes,
  // which is how a team match can have no friends.
  if (reader.ok() && points < static_cast<std::size_t>(count))
    reader.Fail(path, std::to_string(points) + " points for " + std::to_string(count) + " " + what);
}

void ReadTeamMatch(ObjectFields team, const Content& content, TeamMatchInfo& out) {
  ContentReader& reader = team.reader();
  out.target = team.Int("target", 1, 1000);
  out.perKillScore = team.Int("perKillScore", 1, 100000);
  out.friendCount = team.Int("friendCount", 0, 20);
  // The list may be empty, so how many points it needs is left to CheckEnough, which compares it
  // with friendCount.
  out.friendSpawnPoints = team.Points("friendSpawnPoints", 0, Content::kMaxSpawnPoints, "");
  CheckEnough(reader, team.PathOf("friendSpawnPoints"), out.friendSpawnPoints.size(), out.friendCount, "friends");
  CheckPlaces(reader, content.map, team.PathOf("friendSpawnPoints"), out.friendSpawnPoints);
  out.animalCount = team.Int("animalCount", 1, 50);
  out.animalSpecies = team.Ints("animalSpecies", 1, Content::kMaxSpeciesList);
  for (std::size_t i = 0; i < out.animalSpecies.size(); ++i) {
    std::string path = Indexed(team.PathOf("animalSpecies"), i);
    if (!CheckSpecies(reader, content, path, out.animalSpecies[i])) break;
    // CheckSpecies has just passed, so the pointer is not null.
    const SpeciesInfo& species = *content.FindSpecies(out.animalSpecies[i]);
    // Stricter than the free mode, where one NPC species is enough: here each listed species must
    // be one.
    if (!species.IsNpc()) {
      reader.Fail(path, std::to_string(species.number) + " (" + species.id +
                            ") is not an NPC species: the team match scores only NPC deaths");
      break;
    }
  }
  out.animalSpawnPoints = team.Points("animalSpawnPoints", 1, Content::kMaxSpawnPoints, "no spawn points");
  CheckEnough(reader, team.PathOf("animalSpawnPoints"), out.animalSpawnPoints.size(), out.animalCount, "animals");
  CheckPlaces(reader, content.map, team.PathOf("animalSpawnPoints"), out.animalSpawnPoints);
  out.playerStart = team.Vector("playerStart");
  CheckPlace(reader, content.map, team.PathOf("playerStart"), out.playerStart);
  out.playerSpawnPoints = team.Points("playerSpawnPoints", 1, Content::kMaxSpawnPoints, "no spawn points");
  CheckPlaces(reader, content.map, team.PathOf("playerSpawnPoints"), out.playerSpawnPoints);
  {
    // Friends are not entries of species.json; their look and fighting figures are given in full
    // in this block.
    ObjectFields friends = team.Object("friends");
    out.friends.look = ReadLook(friends.Object("look"));
    out.friends.health = friends.Positive("health", kMaxHealth);
    out.friends.damage = friends.Positive("damage", kMaxHealth);
    out.friends.attackRange = friends.Positive("attackRange", kMaxRange);
    out.friends.fireInterval = friends.Positive("fireInterval", kMaxInterval);
    friends.Finish();
  }
  team.Finish();
}

// ---- cars.json ----

void ReadCars(ObjectFields& root, const MapInfo& map, std::vector<CarInfo>& out) {
  // Reads up to kCars entries, and the final check requires exactly that many, since the game has
  // a fixed number of car slots.
  ContentReader& reader = root.reader();
  std::set<std::string> names;
  ForEachObject(root, "cars", 0, Content::kCars, [&](ObjectFields& entry, std::size_t) {
    CarInfo car;
    car.name = entry.String("name");
    if (reader.ok() && !names.insert(car.name).second)
      reader.Fail(entry.PathOf("name"), "\"" + car.name + "\" is used by an earlier car");
    car.colour = entry.Colour("colour");
    car.price = entry.Int("price", 0, 1000000);
    car.brake = entry.Int("brake", 0, 5000);
    car.maxSpeed = entry.Between("maxSpeed", 1, 100);
    car.acceleration = entry.Positive("acceleration", kMaxSpeed);
    car.steer = entry.Between("steer", 1, 60);
    car.position = entry.Vector("position");
    CheckPlace(reader, map, entry.PathOf("position"), car.position);
    car.heading = entry.Between("heading", -360, 360);
    car.size = entry.Size("size", kMaxPartSize);
    // Measured from the car, not from the map's origin. For a body 2 wide and 4 long, (1.5, 0, 0)
    // is outside and passes, while (0.5, 0, 1) is inside and fails. Height plays no part.
    car.exitPoint = entry.Vector("exitPoint");
    // Stepping out inside the body would leave the player stuck in the car's collider.
    if (reader.ok() && std::fabs(car.exitPoint.x) < car.size.x * 0.5f && std::fabs(car.exitPoint.z) < car.size.z * 0.5f)
      reader.Fail(entry.PathOf("exitPoint"), FormatPoint(car.exitPoint) + " is inside the car's body");
    car.triggerSize = entry.Size("triggerSize", kMaxBoxSide);
    car.hasDriver = entry.BoolOr("hasDriver", false);
    out.push_back(std::move(car));
  });
  if (reader.ok() && out.size() != static_cast<std::size_t>(Content::kCars))
    reader.Fail("cars",
                std::to_string(out.size()) + " entries, the game has " + std::to_string(Content::kCars) + " car slots");
}

// ---- weapons.json ----

void ReadWeapons(ObjectFields& root, const MapInfo& map, Content& content) {
  // Guns come first, then the grenade, then the pickups, because a pickup's slot is checked
  // against the guns already stored.
  ContentReader& reader = root.reader();
  ForEachObject(root, "guns", 1, Content::kMaxGuns, [&](ObjectFields& entry, std::size_t index) {
    GunInfo gun;
    gun.name = entry.String("name");
    // The grenade's name is reserved, so a gun cannot be mistaken for it where items are told
    // apart by name.
    if (reader.ok() && gun.name == GrenadeInfo::kName)
      reader.Fail(entry.PathOf("name"), "\"" + gun.name + "\" is the grenade's name");
    if (reader.ok() && std::any_of(content.guns.begin(), content.guns.end(),
                                   [&](const GunInfo& other) { return other.name == gun.name; }))
      reader.Fail(entry.PathOf("name"), "\"" + gun.name + "\" is used by an earlier gun");
    gun.slot = entry.Int("slot", 1, 9);
    // Runs before the position check so that a doubled slot is reported with the name of the gun
    // that holds it.
    if (reader.ok() && content.FindGun(gun.slot))
      reader.Fail(entry.PathOf("slot"),
                  std::to_string(gun.slot) + " is taken by \"" + content.FindGun(gun.slot)->name + "\"");
    // The menu hands the gun over as its shop position + 1, which the match reads as the slot.
    if (reader.ok() && gun.slot != static_cast<int>(index) + 1)
      reader.Fail(entry.PathOf("slot"), "shop gun " + std::to_string(index) + " must sit in slot " +
                                            std::to_string(index + 1));
    gun.price = entry.Int("price", 0, 1000000);
    gun.damage = entry.Positive("damage", kMaxHealth);
    gun.range = entry.Between("range", 1, 2000);
    gun.fireRate = entry.Between("fireRate", 0.05f, 30);
    gun.magazine = entry.Int("magazine", 1, 500);
    gun.reloadSeconds = entry.Between("reloadSeconds", 0.05f, 30);
    gun.spreadDegrees = entry.Between("spreadDegrees", 0, 45);
    gun.pellets = entry.Int("pellets", 1, 32);
    gun.usesLight = entry.BoolOr("usesLight", false);
    gun.shotSeconds = ReadShotSeconds(entry);
    gun.look = ReadGunLook(entry.Object("look"));
    // The steps are bare numbers, not objects, so they are walked by hand instead of with
    // ForEachObject.
    if (entry.Has("zoom")) {
      const platform::JsonValue::Array& steps = entry.Array("zoom", 1, 4);
      // Drops the default steps, so that a list in the file replaces them instead of adding to
      // them.
      gun.zoom.clear();
      for (std::size_t i = 0; i < steps.size() && reader.ok(); ++i) {
        // The fallback of -1 lies outside the accepted range of 1 to 16, so an entry that is not a
        // number cannot pass as a magnification.
        const double step = steps[i].AsNumber(-1);
        if (!steps[i].IsNumber() || step < 1 || step > 16)
          reader.Fail(Indexed(entry.PathOf("zoom"), i), "must be a magnification from 1 to 16");
        else if (!gun.zoom.empty() && step <= gun.zoom.back())
          reader.Fail(Indexed(entry.PathOf("zoom"), i), "must be larger than the step before it");
        else
          gun.zoom.push_back(static_cast<float>(step));
      }
    }
    // Stored last, so the name and slot checks above compare this gun with earlier ones only,
    // never with itself.
    content.guns.push_back(std::move(gun));
  });
  {
    ObjectFields grenade = root.Object("grenade");
    content.grenade.fuseSeconds = grenade.Between("fuseSeconds", 0.1f, 30);
    content.grenade.blastRadius = grenade.Positive("blastRadius", kMaxBlastRadius);
    content.grenade.blastDamage = grenade.Positive("blastDamage", kMaxHealth);
    content.grenade.throwSpeed = grenade.Positive("throwSpeed", kMaxThrowSpeed);
    // A count of 0 is allowed, while the price must be at least 1.
    content.grenade.count = grenade.Int("count", 0, 99);
    content.grenade.price = grenade.Int("price", 1, 1000000);
    grenade.Finish();
  }
  ForEachObject(root, "pickups", 0, Content::kMaxPickups, [&](ObjectFields& entry, std::size_t) {
    PickupInfo pickup;
    pickup.slot = entry.Int("slot", 1, GrenadeInfo::kSlot);
    // The grenade's slot is exempt, since FindGun knows nothing of it; any other slot must hold a
    // gun.
    if (reader.ok() && pickup.slot != GrenadeInfo::kSlot && !content.FindGun(pickup.slot))
      reader.Fail(entry.PathOf("slot"), std::to_string(pickup.slot) + " holds no gun");
    pickup.ammo = entry.Int("ammo", 1, 1000);
    pickup.position = entry.Vector("position");
    CheckPlace(reader, map, entry.PathOf("position"), pickup.position);
    content.pickups.push_back(pickup);
  });
}

/// Opens one file, lets `read` take its fields, then checks nothing was left unread.
template <typename Read>
bool ReadFile(const std::string& folderName, const FileSource& source, const std::string& name, std::string& error,
              Read read) {
  File file(folderName, name, source);
  // Skipped when the text could not be loaded or parsed, as there are no fields to take then.
  if (file.reader.ok()) read(file.root);
  file.root.Finish();
  if (file.reader.ok()) return true;
  // Written only on failure; on success the caller's error string is left alone and LoadFrom
  // clears it at the end.
  error = file.reader.error();
  return false;
}

// Shared by both public loaders, which differ only in the folder name and the source they pass.
bool LoadFrom(const std::string& folderName, const FileSource& source, Content& out, std::string& error) {
  // Everything is read into this local record, so a failure halfway leaves the caller's content as
  // it was.
  Content content;
  auto file = [&](const std::string& name, auto read) { return ReadFile(folderName, source, name, error, read); };
  // Order matters: levels and modes refer to species and the map.
  bool ok = file("species.json", [&](ObjectFields& root) { ReadSpecies(root, content.species); }) &&
            file("map.json", [&](ObjectFields& root) { ReadMap(root, content.map); }) &&
            file("levels.json", [&](ObjectFields& root) { ReadLevels(root, content); }) &&
            file("modes.json",
                 [&](ObjectFields& root) {
                   // The three modes share one file. Each reader finishes its own object, and
                   // ReadFile then checks the top level for anything besides them.
                   ReadCareer(root.Object("career"), content.career);
                   ReadFreeMode(root.Object("free"), content, content.freeMode);
                   ReadTeamMatch(root.Object("teamMatch"), content, content.teamMatch);
                 }) &&
            file("cars.json", [&](ObjectFields& root) { ReadCars(root, content.map, content.cars); }) &&
            file("weapons.json", [&](ObjectFields& root) { ReadWeapons(root, content.map, content); }) &&
            file("sounds.json", [&](ObjectFields& root) { ReadSounds(root, content); }) &&
            CheckContent(folderName, content, error);
  // The chain of && stops at the first failing file, so `error` describes that file alone, and
  // CheckContent sees only a fully read record.
  if (!ok) return false;
  out = std::move(content);
  error.clear();
  return true;
}

}  // namespace

// The same names, in the same order, as LoadFrom reads them. The two are written out separately,
// so a new file has to be added in both places.
const char* const Content::kFiles[] = {"species.json", "map.json",     "levels.json", "modes.json",
                                       "cars.json",    "weapons.json", "sounds.json"};

// Returns false with a message in `error` when anything fails. The folder's name serves the
// messages; the files themselves are opened under the full dataDir.
bool LoadContent(const std::filesystem::path& dataDir, Content& out, std::string& error) {
  return LoadFrom(
      FolderName(dataDir),
      [&](const std::string& name, ContentReader& reader, JsonValue& json) { reader.Load(dataDir / name, json); }, out,
      error);
}

// Keys are bare file names such as "map.json", and messages show them under "data/" as if read
// from that folder. Extra keys are ignored, because only the names LoadFrom asks for are looked
// up.
bool LoadContentTexts(const std::map<std::string, std::string>& files, Content& out, std::string& error) {
  return LoadFrom(
      "data",
      [&](const std::string& name, ContentReader& reader, JsonValue& json) {
        auto found = files.find(name);
        // A missing text is recorded as a failure of that file, so it ends the load like any other
        // problem.
        if (found == files.end())
          reader.Fail("", "cannot open the file");
        else
          reader.LoadText(found->second, json);
      },
      out, error);
}

}  // namespace scenes
