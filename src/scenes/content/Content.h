#pragma once
// The hunt's content as plain data: species, career levels, the three modes, cars, weapons and the map, read
// from the files in data/ and checked before the game starts. The gameplay scene builder turns it into
// objects; nothing here touches a scene.
//
// Positions: the map is centred on the origin. A point's x and z are map coordinates and its y is the height
// above the ground there (the builder drops points onto the terrain), so 0 means "standing on the ground".
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace scenes {

/// How a species is drawn from simple shapes (the phone build has no skinned meshes).
struct Look {
  engine::Color bodyColor;
  /// Width, height and length of the torso, world units.
  engine::Vec3 bodySize{0.5f, 0.8f, 1.4f};
  int legs = 4;
  float legLength = 0.7f;
  /// Edge of the head cube.
  float headSize = 0.3f;
  float neckLength = 0.3f;
  bool antlers = false;
  bool tusks = false;
  bool horns = false;
  bool longEars = false;
  /// 0: no tail.
  float tailLength = 0.1f;
};

/// One kind of animal. Passive ones run the creature AI and flee; NPC ones fight in a faction and have hit
/// zones (so head shots count).
struct SpeciesInfo {
  enum class Kind { Animal, Npc };

  /// Equal to the species' index in Content::species: the career and the kill records speak numbers.
  int number = 0;
  /// Short stable name ("deer"), for logs and automation.
  std::string id;
  /// Shown to the player ("Red Deer").
  std::string name;
  Kind kind = Kind::Animal;
  /// Attacks the player instead of fleeing.
  bool hostile = false;
  /// NPC species only: 2 or 3 (the player's side is 1). 0 for passive animals.
  int faction = 0;
  float health = 100;
  float walkSpeed = 1.5f;
  float runSpeed = 6;
  /// 0 for animals that never attack.
  float attackDamage = 0;
  float attackRange = 0;
  /// Seconds between attacks.
  float attackInterval = 0;
  /// How far it notices the player.
  float senseRadius = 30;
  /// A shot to the head does this many times a body shot's damage. Optional, 2.5.
  float headMultiplier = 2.5f;
  Look look;
  /// Dead-body variants the builder may pick from (at least 1).
  int deadBodies = 1;

  bool IsNpc() const { return kind == Kind::Npc; }
};

/// How a level's (or the free hunt's) hostile animals treat the player.
struct TemperInfo {
  /// Metres at which a hostile animal notices the player.
  float noticeDistance = 30;
  /// Seconds it stands facing the player before it charges (0: it charges at once).
  float warningSeconds = 1.5f;
  /// Scales each species' attackDamage.
  float damageScale = 1;
  /// How many may warn or charge at once.
  int maxAttackers = 2;
};

/// One career level: the briefing, what to hunt and where.
struct LevelInfo {
  std::string message;
  /// A species number.
  int targetSpecies = 0;
  int killTarget = 1;
  /// The name of one of MapInfo::contentGroups, shown only in this level.
  std::string contentGroup;
  /// The spawn group: its root first, then its children (at least the root).
  std::vector<engine::Vec3> spawnPoints;
  /// Hunted after dark: the gameplay scene dims the sky and the player needs the flashlight. Optional, false.
  bool night = false;
  /// Species numbers the herd is drawn from; it must hold targetSpecies. Optional: empty draws from every
  /// species.
  std::vector<int> species;
  /// Animals in the initial herd. Optional: 0 keeps the career's herdSize.
  int herdSize = 0;
  /// Optional: the defaults of TemperInfo.
  TemperInfo hostile;
  /// How far the animals hear a shot, metres. Optional: 0 keeps the game's 45.
  float shotHeard = 0;
  /// The gun slot the level hands a player carrying a lesser gun. Optional: 0, none.
  int startGun = 0;
};

/// Career-wide numbers.
struct CareerInfo {
  /// Coins per kill.
  int perKillScore = 100;
  /// Animals alive at once (maxEnemiesinScene).
  int herdSize = 6;
};

/// The free hunt: a timed match against a mixed herd.
struct FreeModeInfo {
  int perKillScore = 50;
  int herdSize = 20;
  /// Length of the match clock, seconds.
  float matchSeconds = 300;
  std::vector<engine::Vec3> spawnPoints;
  /// Species numbers the herd is drawn from.
  std::vector<int> species;
  /// Optional: the defaults of TemperInfo.
  TemperInfo hostile;
};

/// The player's squad mates in a team match.
struct FriendInfo {
  Look look;
  float health = 150;
  /// Damage of one shot.
  float damage = 20;
  float attackRange = 40;
  /// Seconds between shots.
  float fireInterval = 1.2f;
};

/// The team match: the player's squad against a pack of NPC animals, first to `target` kills.
struct TeamMatchInfo {
  int target = 30;
  int perKillScore = 75;
  int friendCount = 3;
  /// At least friendCount points.
  std::vector<engine::Vec3> friendSpawnPoints;
  int animalCount = 6;
  /// NPC species only: the team match scores only NPC deaths.
  std::vector<int> animalSpecies;
  /// At least animalCount points.
  std::vector<engine::Vec3> animalSpawnPoints;
  engine::Vec3 playerStart;
  /// Where the player comes back after dying (at least one).
  std::vector<engine::Vec3> playerSpawnPoints;
  FriendInfo friends;
};

/// One drivable car.
struct CarInfo {
  std::string name;
  /// Coins the car costs in the shop (0: owned from the start).
  int price = 0;
  /// The shop's brake rating, 0..5000 (the drive has no per-car brake figure to derive it from).
  int brake = 2500;
  engine::Color colour;
  /// Units per second.
  float maxSpeed = 20;
  /// Units per second per second.
  float acceleration = 6;
  /// Steering lock, degrees.
  float steer = 30;
  engine::Vec3 position;
  /// Yaw, degrees.
  float heading = 0;
  /// Width, height, length of the body.
  engine::Vec3 size{1.9f, 1.4f, 4.2f};
  /// Where the player steps out, relative to the car.
  engine::Vec3 exitPoint;
  /// The box around the car in which the sit-in button shows.
  engine::Vec3 triggerSize{4, 2, 6};
  /// Shows a driver model in the seat.
  bool hasDriver = false;
};

/// How a gun looks in the hand, built from simple shapes in the gun's own space (x right, y up, z along the
/// barrel), world units. A part with a length of 0 is left out.
struct GunLook {
  /// Where the gun is held, in the camera's space.
  engine::Vec3 hold{0.19f, -0.2f, 0.52f};
  engine::Vec3 receiver{0.05f, 0.06f, 0.24f};
  float barrelLength = 0.35f;
  float barrelWidth = 0.022f;
  float stockLength = 0.2f;
  float gripHeight = 0.08f;
  float magazineHeight = 0.06f;
  /// A telescopic sight on top.
  float scopeLength = 0;
  /// A slide under the barrel (a pump-action).
  float pumpLength = 0;
  engine::Color metal{0.16f, 0.16f, 0.18f, 1};
  /// Stock, grip and pump.
  engine::Color furniture{0.36f, 0.22f, 0.12f, 1};
};

/// One gun; the object name is its identity for the store and the pick-ups.
struct GunInfo {
  /// Unique, never "Frag Grenade".
  std::string name;
  /// Weapon slot 1..9, unique; shop gun n (the n-th entry) sits in slot n + 1.
  int slot = 1;
  /// Coins the gun costs in the shop.
  int price = 0;
  float damage = 25;
  float range = 300;
  /// Shots per second.
  float fireRate = 2;
  int magazine = 10;
  float reloadSeconds = 1.5f;
  float spreadDegrees = 0;
  /// Rays per shot.
  int pellets = 1;
  /// Carries a flashlight.
  bool usesLight = false;
  /// Length of its shot, the clip "Shot_" + name in the sound catalogue.
  double shotSeconds = 0.8;
  GunLook look;
  /// The magnifications aiming steps through, smallest first ("zoom": [4, 6, 8]); one for most guns.
  std::vector<float> zoom{1.3f};
};

/// The grenade: always slot 10, object "Frag Grenade".
struct GrenadeInfo {
  static constexpr int kSlot = 10;
  static constexpr const char* kName = "Frag Grenade";

  float fuseSeconds = 3;
  float blastRadius = 8;
  float blastDamage = 150;
  float throwSpeed = 15;
  /// Grenades the player starts with.
  int count = 3;
  /// Coins one grenade costs in the shop.
  int price = 200;
};

/// Ammunition lying on the map for the weapon in one slot (10: grenades).
struct PickupInfo {
  int slot = 1;
  int ammo = 10;
  engine::Vec3 position;
};

/// A box in the world: its centre and full size.
struct BoxInfo {
  engine::Vec3 centre;
  engine::Vec3 size{1, 1, 1};

  /// True when x, z lies inside the box's footprint.
  bool ContainsXZ(float x, float z) const;
};

/// A smooth bump (or, with a negative height, a hollow) in the ground.
struct HillInfo {
  float x = 0, z = 0;
  float radius = 30;
  float height = 8;
};

/// A lake: a bowl carved into the ground and filled to MapInfo::waterLevel.
struct LakeInfo {
  float x = 0, z = 0;
  float radius = 20;
  float depth = 4;
};

/// Scattered props (trees or rocks): how many, and the seed of their placement.
struct ScatterInfo {
  int count = 0;
  std::uint32_t seed = 1;
  float minSize = 1;
  float maxSize = 2;
  /// Keeps this distance from the player start.
  float clearRadius = 20;
};

/// At the map's edge: touching `trigger` lifts the player onto `climb` (a ledge they would otherwise slide
/// off).
struct EdgeClimbPair {
  BoxInfo trigger;
  BoxInfo climb;
};

/// One prop of a level's content group.
struct PropInfo {
  enum class Kind { Rock, Log, Stand, Bush };
  Kind kind = Kind::Rock;
  engine::Vec3 position;
  /// Yaw, degrees.
  float heading = 0;
  /// Uniform scale.
  float scale = 1;
};

/// The props one career level adds to the map.
struct ContentGroup {
  std::string name;
  std::vector<PropInfo> props;
};

/// A rectangle of the ground in map x and z.
struct AreaXZ {
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  bool Contains(float x, float z) const { return x >= minX && x <= maxX && z >= minZ && z <= maxZ; }
};

/// The terrain and everything fixed on it.
struct MapInfo {
  /// How tall the player stands; a level-fail volume must be within reach of that (or of a car).
  static constexpr float kPlayerHeight = 1.8f;

  /// Extent along x and z; the map spans -width/2..width/2 and -length/2..length/2.
  float width = 400;
  float length = 400;
  /// Height samples per side.
  int resolution = 129;
  /// Amplitude of the gentle rolling noise under the hills.
  float noiseAmplitude = 1.5f;
  /// World units between noise lattice points.
  float noiseScale = 40;
  std::uint32_t noiseSeed = 1;
  std::vector<HillInfo> hills;
  float waterLevel = -1;
  std::vector<LakeInfo> lakes;
  /// Width of the raised rim round the map's edge and its height.
  float rimWidth = 15;
  float rimHeight = 12;
  ScatterInfo trees;
  ScatterInfo rocks;
  /// Boxes that fail the level (or kill the player) on entry: beyond the edges and in the water.
  std::vector<BoxInfo> levelFailVolumes;
  std::vector<EdgeClimbPair> edgeClimbPairs;
  std::vector<ContentGroup> contentGroups;

  /// True when x, z lies on the map.
  bool ContainsXZ(float x, float z) const;
  /// Where the player may walk: the whole map, rim included, so walking off it meets the level-fail volumes
  /// beyond the edges.
  AreaXZ WalkArea() const;
  /// Inside the rim: where animals roam.
  AreaXZ InnerArea() const;
  /// The ground's height at map x, z: rolling noise, the hills, the rim and the lakes' bowls. A fixed function
  /// of the description (the noise is hashed from noiseSeed), so every run builds the same map; feed it to
  /// Terrain::Generate with the terrain's corner at (-width/2, 0, -length/2).
  float GroundHeight(float x, float z) const;
  /// True when x, z is under water (inside a lake, where the ground lies below waterLevel).
  bool UnderWater(float x, float z) const;
  /// The content group of that name, or null.
  const ContentGroup* FindGroup(const std::string& name) const;
};

/// One sound of the catalogue: the clip name the game plays and how long it lasts. The desktop build makes
/// each clip at this length; every build ends a sound after it.
struct SoundInfo {
  std::string name;
  double seconds = 1;
};

/// Everything read from data/.
struct Content {
  /// Indexed by species number.
  std::vector<SpeciesInfo> species;
  /// Exactly kCareerLevels.
  std::vector<LevelInfo> levels;
  CareerInfo career;
  FreeModeInfo freeMode;
  TeamMatchInfo teamMatch;
  /// Exactly kCars.
  std::vector<CarInfo> cars;
  std::vector<GunInfo> guns;
  GrenadeInfo grenade;
  std::vector<PickupInfo> pickups;
  MapInfo map;
  /// Every sound the game plays: sounds.json's clips, then each gun's shot.
  std::vector<SoundInfo> sounds;

  /// The files of a content folder, in the order they are read.
  static const char* const kFiles[7];

  static constexpr int kCareerLevels = 15;
  static constexpr int kCars = 5;
  static constexpr int kMinSpecies = 5;

  // The longest lists the files may hold (docs/content.md lists them with the number ranges). Far above what
  // the game ships, they keep a broken or hostile file from making the start-up or a frame arbitrarily slow.
  static constexpr std::size_t kMaxSpecies = 64;
  static constexpr std::size_t kMaxHills = 64;
  static constexpr std::size_t kMaxLakes = 16;
  /// Level-fail volumes, and edge climb pairs.
  static constexpr std::size_t kMaxVolumes = 64;
  static constexpr std::size_t kMaxContentGroups = 64;
  /// Props in one content group.
  static constexpr std::size_t kMaxProps = 256;
  /// Points in one spawn list (a level's spawn group, each of the modes' spawn lists).
  static constexpr std::size_t kMaxSpawnPoints = 64;
  /// Species numbers in one of the modes' lists.
  static constexpr std::size_t kMaxSpeciesList = 64;
  /// One gun per slot, 1..9.
  static constexpr std::size_t kMaxGuns = 9;
  static constexpr std::size_t kMaxPickups = 64;
  /// Trees, and rocks, scattered over the map.
  static constexpr int kMaxScatter = 5000;

  /// The species with that number, or null.
  const SpeciesInfo* FindSpecies(int number) const;
  /// The gun in that slot, or null.
  const GunInfo* FindGun(int slot) const;
};

/// Reads and checks species.json, levels.json, modes.json, cars.json, weapons.json, sounds.json and map.json from
/// `dataDir`.
/// On the first problem returns false with one message naming the file, the entry and the problem, e.g.
/// "data/levels.json: levels[3].spawnPoints: empty spawn group"; `out` is then left as it was.
bool LoadContent(const std::filesystem::path& dataDir, Content& out, std::string& error);

/// The same checks on the files' texts already in memory, by file name ("map.json"): messages name them
/// "data/<name>", and a name missing from `files` is a missing file.
bool LoadContentTexts(const std::map<std::string, std::string>& files, Content& out, std::string& error);

/// Where the content lives: $HG_DATA_DIR when set, else the source tree's data folder this was built from,
/// else "data" under the working directory.
std::filesystem::path DefaultDataDir();

}  // namespace scenes
