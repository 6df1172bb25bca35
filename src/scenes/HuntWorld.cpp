/*
 * Turns the map content into scene objects. The terrain comes first because nearly everything else
 * stands on it: trees, rocks, props, triggers and pick-ups get their height from OnGround, which
 * samples the active terrain. BuildHuntWorld runs BuildScenery for the ground, water and scattered
 * items, then adds the fail volumes, climb ledges, level groups and pick-ups. The caller gets back
 * the terrain and the level groups, which start switched off.
 */
#include "scenes/HuntWorld.h"

#include <cmath>
#include <random>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "engine/world/Terrain.h"
#include "game/core/TriggerVolumes.h"
#include "packages/fps/WeaponPickup.h"

namespace scenes {

using engine::GameObject;
using engine::MeshKind;
using engine::Vec3;

namespace {

// The position is relative to the parent, and the object gets no collider. Callers that need a
// place in the world call SetPosition afterwards, which replaces the local one.
GameObject& Mesh(engine::Scene& scene, const std::string& name, GameObject* parent, MeshKind kind, Vec3 size,
                 engine::Color color, Vec3 localPosition = {}) {
  GameObject& object = scene.CreateObject(name, parent);
  object.transform().SetLocalPosition(localPosition);
  auto& mesh = object.AddComponent<engine::MeshRenderer>();
  mesh.mesh = kind;
  mesh.size = size;
  mesh.color = color;
  return object;
}

GameObject& TriggerBox(engine::Scene& scene, const std::string& name, GameObject* parent, const BoxInfo& box,
                       engine::Engine& engine) {
  GameObject& object = scene.CreateObject(name, parent);
  // The centre's height counts from the terrain: a centre at y = 2 over ground at 5 ends up at 7.
  object.transform().SetPosition(OnGround(engine, box.centre));
  auto& collider = object.AddComponent<engine::BoxCollider>();
  collider.size = box.size;
  collider.isTrigger = true;
  collider.isStatic = true;
  return object;
}

// The tree's origin is its foot. With size 1 the 2.2 high trunk is centred at 1.1 and so starts at
// the ground, while the 4.2 high crown, centred at 3.9, starts at 1.8 and overlaps the trunk's
// top.
void BuildTree(engine::Scene& scene, GameObject& parent, Vec3 at, float size, int index) {
  GameObject& tree = scene.CreateObject("Tree" + std::to_string(index), &parent);
  tree.transform().SetPosition(at);
  Mesh(scene, "Trunk", &tree, MeshKind::Cylinder, {0.35f * size, 2.2f * size, 0.35f * size}, {0.36f, 0.25f, 0.15f, 1},
       {0, 1.1f * size, 0});
  Mesh(scene, "Crown", &tree, MeshKind::Cone, {2.4f * size, 4.2f * size, 2.4f * size}, {0.13f, 0.38f, 0.16f, 1},
       {0, 3.9f * size, 0});
  // One collider on the tree object serves both meshes. It follows the trunk, so the much wider
  // crown blocks nothing beyond that 0.3 radius.
  auto& trunk = tree.AddComponent<engine::CapsuleCollider>();
  trunk.radius = 0.3f * size;
  trunk.height = 4.5f * size;
  trunk.center = {0, 2.2f * size, 0};
  trunk.isStatic = true;
}

void BuildRock(engine::Scene& scene, GameObject& parent, Vec3 at, float size, const std::string& name) {
  GameObject& rock =
      Mesh(scene, name, &parent, MeshKind::Sphere, {1.6f * size, 1.0f * size, 1.3f * size}, {0.46f, 0.46f, 0.44f, 1});
  // Half the stone's height is 0.5 * size but it is raised by only 0.3 * size, so its lowest fifth
  // is sunk into the ground.
  rock.transform().SetPosition(at + Vec3{0, 0.3f * size, 0});
  auto& stone = rock.AddComponent<engine::SphereCollider>();
  stone.radius = 0.65f * size;
  stone.isStatic = true;
}

/// Scattered trees or rocks, away from the player start and off the water and the level-fail volumes.
template <class Place>
void Scatter(const ScatterInfo& scatter, const MapInfo& map, engine::Engine& engine, Place place) {
  // The seed comes from the content, so with the same standard library a map gets the same layout
  // on each run.
  std::mt19937 random(scatter.seed);
  // The map is centred on the origin: a width of 400 with a rim of 20 gives x from -180 to 180.
  // The rim must stay under half of each side, or the range turns inside out.
  std::uniform_real_distribution<float> ux(-map.width / 2 + map.rimWidth, map.width / 2 - map.rimWidth);
  std::uniform_real_distribution<float> uz(-map.length / 2 + map.rimWidth, map.length / 2 - map.rimWidth);
  std::uniform_real_distribution<float> us(scatter.minSize, scatter.maxSize);
  int placed = 0;
  // Rejected points use up attempts too. The limit of 20 per wanted item ends the loop on a map
  // with little free ground, so fewer than count may be placed; 50 trees get at most 1000 tries.
  for (int attempt = 0; placed < scatter.count && attempt < scatter.count * 20; ++attempt) {
    // All three numbers are drawn before any test, so an attempt gets the same values whatever
    // happened to earlier ones. Moving a draw below a continue would reshuffle the layout.
    float x = ux(random), z = uz(random), size = us(random);
    if (x * x + z * z < scatter.clearRadius * scatter.clearRadius) continue;
    bool blocked = false;
    for (const BoxInfo& box : map.levelFailVolumes) blocked = blocked || box.ContainsXZ(x, z);
    if (blocked || map.UnderWater(x, z)) continue;
    // Only accepted points take an index, so the names run without gaps. Points are not compared
    // with earlier ones, so items can overlap.
    place(OnGround(engine, {x, 0, z}), size, placed++);
  }
}

void BuildProp(engine::Scene& scene, GameObject& group, const PropInfo& prop, engine::Engine& engine, int index) {
  Vec3 at = OnGround(engine, prop.position);
  float s = prop.scale;
  std::string name = "Prop" + std::to_string(index);
  switch (prop.kind) {
    case PropInfo::Kind::Rock: BuildRock(scene, group, at, s * 1.5f, name); return;
    case PropInfo::Kind::Bush: {
      GameObject& bush =
          Mesh(scene, name, &group, MeshKind::Sphere, {1.8f * s, 1.2f * s, 1.8f * s}, {0.2f, 0.45f, 0.18f, 1});
      bush.transform().SetPosition(at + Vec3{0, 0.5f * s, 0});
      return;
    }
    case PropInfo::Kind::Log: {
      GameObject& log =
          Mesh(scene, name, &group, MeshKind::Cylinder, {0.5f * s, 4.0f * s, 0.5f * s}, {0.4f, 0.28f, 0.17f, 1});
      // Raised by half its thickness, so that it rests on the ground once it is laid down.
      log.transform().SetPosition(at + Vec3{0, 0.25f * s, 0});
      // The cylinder is modelled upright; the 90 degree roll lays it flat and the heading turns
      // it. The collider below keeps the upright size because it turns with the object.
      log.transform().SetEulerAngles({0, prop.heading, 90});
      auto& box = log.AddComponent<engine::BoxCollider>();
      box.size = {0.5f * s, 4.0f * s, 0.5f * s};
      box.isStatic = true;
      return;
    }
    case PropInfo::Kind::Stand: {
      GameObject& stand = scene.CreateObject(name, &group);
      stand.transform().SetPosition(at);
      stand.transform().SetEulerAngles({0, prop.heading, 0});
      // The lowest bit of the number picks the side in x and the next one the side in z: leg 1
      // stands at (0.8, -0.8), leg 2 at (-0.8, 0.8). Only the height follows the scale; the
      // footprint stays fixed.
      for (int leg = 0; leg < 4; ++leg) {
        float lx = leg % 2 ? 0.8f : -0.8f, lz = leg / 2 ? 0.8f : -0.8f;
        Mesh(scene, "Leg" + std::to_string(leg), &stand, MeshKind::Box, {0.12f, 3 * s, 0.12f}, {0.35f, 0.25f, 0.15f, 1},
             {lx, 1.5f * s, lz});
      }
      Mesh(scene, "Platform", &stand, MeshKind::Box, {2, 0.15f, 2}, {0.45f, 0.32f, 0.2f, 1}, {0, 3 * s, 0});
      return;
    }
  }
}

}  // namespace

// With no active terrain the ground counts as 0 and the point comes back unchanged.
Vec3 OnGround(engine::Engine& engine, Vec3 point) {
  const engine::Terrain* terrain = engine::Terrain::Active(engine);
  float ground = terrain ? terrain->SampleHeight(point) : 0;
  return {point.x, ground + point.y, point.z};
}

GameObject& BuildScenery(engine::Scene& scene, const MapInfo& map) {
  engine::Engine& engine = scene.engine();
  GameObject& terrainObject = scene.CreateObject("Terrain");
  // The terrain extends from its corner, so moving it back by half its size centres it on the
  // origin, as Scatter's ranges expect.
  terrainObject.transform().SetPosition({-map.width / 2, 0, -map.length / 2});
  auto& terrain = terrainObject.AddComponent<engine::Terrain>();
  terrain.width = map.width;
  terrain.length = map.length;
  terrain.resolution = map.resolution;
  terrain.Generate([&](float x, float z) { return map.GroundHeight(x, z); });
  // Found by OnGround from here on, before the terrain joins the physics world.
  engine.physics().Add(terrain);

  for (std::size_t i = 0; i < map.lakes.size(); ++i) {
    const LakeInfo& lake = map.lakes[i];
    GameObject& water = Mesh(scene, "Water" + std::to_string(i), nullptr, MeshKind::Plane,
                             {2 * lake.radius, 1, 2 * lake.radius}, {0.16f, 0.36f, 0.52f, 0.85f});
    // Lakes share one water level, so this height is absolute and does not go through OnGround.
    water.transform().SetPosition({lake.x, map.waterLevel, lake.z});
  }

  GameObject& trees = scene.CreateObject("Trees");
  Scatter(map.trees, map, engine, [&](Vec3 at, float size, int i) { BuildTree(scene, trees, at, size, i); });
  GameObject& rocks = scene.CreateObject("Rocks");
  Scatter(map.rocks, map, engine,
          [&](Vec3 at, float size, int i) { BuildRock(scene, rocks, at, size, "Rock" + std::to_string(i)); });
  return terrainObject;
}

HuntWorld BuildHuntWorld(engine::Scene& scene, const Content& content) {
  engine::Engine& engine = scene.engine();
  const MapInfo& map = content.map;
  HuntWorld world;
  world.terrain = &BuildScenery(scene, map);

  GameObject& volumes = scene.CreateObject("LevelFailVolumes");
  for (std::size_t i = 0; i < map.levelFailVolumes.size(); ++i)
    TriggerBox(scene, "LevelFail" + std::to_string(i), &volumes, map.levelFailVolumes[i], engine)
        .AddComponent<game::LevelFailed>();

  GameObject& climbs = scene.CreateObject("EdgeClimbs");
  // Each pair becomes a ledge with its collider off and a separate trigger box that holds that
  // collider, so the ledge must be built first.
  for (std::size_t i = 0; i < map.edgeClimbPairs.size(); ++i) {
    const EdgeClimbPair& pair = map.edgeClimbPairs[i];
    GameObject& ledge = scene.CreateObject("Climb" + std::to_string(i), &climbs);
    ledge.transform().SetPosition(OnGround(engine, pair.climb.centre));
    auto& climb = ledge.AddComponent<engine::BoxCollider>();
    climb.size = pair.climb.size;
    climb.isStatic = true;
    climb.SetEnabled(false);  // until its trigger is entered
    TriggerBox(scene, "ClimbTrigger" + std::to_string(i), &climbs, pair.trigger, engine)
        .AddComponent<game::EdgeClimbTriggerActivate>()
        .triggerToActivate = &climb;
  }

  GameObject& levelsRoot = scene.CreateObject("LevelContent");
  for (std::size_t level = 0; level < content.levels.size(); ++level) {
    GameObject& group = scene.CreateObject("Level" + std::to_string(level), &levelsRoot);
    // A level without a content group still gets its empty object; skipping it would shift the
    // later entries of levelContent away from their level index.
    if (const ContentGroup* props = map.FindGroup(content.levels[level].contentGroup))
      for (std::size_t i = 0; i < props->props.size(); ++i)
        BuildProp(scene, group, props->props[i], engine, static_cast<int>(i));
    group.SetActive(false);
    world.levelContent.emplace_back(group);
  }

  GameObject& pickups = scene.CreateObject("Pickups");
  for (std::size_t i = 0; i < content.pickups.size(); ++i) {
    const PickupInfo& info = content.pickups[i];
    GameObject& pickup =
        Mesh(scene, "Pickup" + std::to_string(i), &pickups, MeshKind::Box, {0.6f, 0.3f, 0.4f}, {0.85f, 0.7f, 0.2f, 1});
    pickup.SetTag("Usable");
    // The box is 0.3 high, so this lift leaves its underside 0.15 above the content point.
    pickup.transform().SetPosition(OnGround(engine, info.position) + Vec3{0, 0.3f, 0});
    auto& zone = pickup.AddComponent<engine::SphereCollider>();
    // Wider than the box, so the pick-up is reached by coming near it.
    zone.radius = 1.2f;
    zone.isTrigger = true;
    zone.isStatic = true;
    auto& grant = pickup.AddComponent<fps::WeaponPickup>();
    grant.weaponSlot = info.slot;
    grant.ammo = info.ammo;
  }
  return world;
}

}  // namespace scenes
