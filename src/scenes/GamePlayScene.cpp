#include "scenes/GamePlayScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Engine.h"
#include "game/core/CarSeat.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerScript.h"
#include "game/core/ScoreMove.h"
#include "game/devtools/DebugObjects.h"
#include "game/hud/ScreenFade.h"
#include "game/modes/FreeModeManager.h"
#include "game/modes/LevelManager.h"
#include "game/modes/TDMMode.h"
#include "packages/creature/CreatureWorld.h"
#include "packages/fps/Crosshair.h"
#include "packages/fps/FPSLook.h"
#include "packages/fps/FPSMovement.h"
#include "packages/fps/FPSPlayer.h"
#include "packages/fps/GunModel.h"
#include "packages/fps/NpcRegistry.h"
#include "packages/fps/Weapon.h"
#include "packages/fps/WeaponSet.h"
#include "packages/minimap/MapEntity.h"
#include "packages/minimap/Minimap.h"
#include "packages/vehicle/CarCamera.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/VehicleManager.h"
#include "scenes/CombatHudLayout.h"
#include "scenes/HuntTemplates.h"
#include "scenes/HuntWorld.h"
#include "scenes/SceneKit.h"
#include "scenes/WorldLooks.h"

namespace scenes {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using game::GameManager;

namespace {

constexpr int kCarSlots = 5;
constexpr Vec2 kTop{0.5f, 1}, kTopLeft{0, 1}, kTopRight{1, 1}, kCenter{0.5f, 0.5f}, kBottomRight{1, 0};

/// The sounds the scene plays and how long each lasts; the desktop build makes the sound itself.
constexpr std::pair<const char*, double> kClips[] = {
    {"HeadShot", 1.2},
    {"Shot", 0.6},
    {"Grenade", 1.8},
    {"PlayerDeath", 1.5},
    {"Reload", 0.8},
    {"Empty", 0.2},
    {"Music", 12.0},
    {"Click", 0.08},
    {"Shot_Pistol", 0.6},
    {"Shot_Hunting Rifle", 1.0},
    {"Shot_Shotgun", 1.1},
    {"Shot_Assault Rifle", 0.6},
    {"Shot_Sniper Rifle", 1.2},
};
/// A gun added to weapons.json without a clip of its own above still gets its shot registered.
constexpr double kDefaultShotSeconds = 0.8;

/// How a gun looks in the hand and where it is held, in the camera's space.
struct HeldGun {
  const char* name;
  Vec3 hold;
  fps::GunModelShape shape;
};

fps::GunModelShape Shape(Vec3 receiver, float barrel, float barrelWidth, float stock, float grip, float magazine,
                         float scope, float pump, engine::Color metal, engine::Color furniture) {
  fps::GunModelShape shape;
  shape.receiver = receiver;
  shape.barrelLength = barrel;
  shape.barrelWidth = barrelWidth;
  shape.stockLength = stock;
  shape.gripHeight = grip;
  shape.magazineHeight = magazine;
  shape.scopeLength = scope;
  shape.pumpLength = pump;
  shape.metal = metal;
  shape.furniture = furniture;
  return shape;
}

/// The look of each gun of weapons.json; the first is the fallback for a gun not listed.
const std::vector<HeldGun>& HeldGuns() {
  static const std::vector<HeldGun> guns = {
      {"Assault Rifle",
       {0.15f, -0.25f, 0.56f},
       Shape({0.05f, 0.075f, 0.26f}, 0.24f, 0.024f, 0.18f, 0.08f, 0.12f, 0, 0, {0.32f, 0.33f, 0.3f, 1},
             {0.16f, 0.16f, 0.16f, 1})},
      {"Pistol",
       {0.15f, -0.16f, 0.48f},
       Shape({0.032f, 0.04f, 0.17f}, 0.02f, 0.014f, 0, 0.085f, 0, 0, 0, {0.3f, 0.3f, 0.32f, 1},
             {0.14f, 0.13f, 0.12f, 1})},
      {"Hunting Rifle",
       {0.15f, -0.24f, 0.56f},
       Shape({0.045f, 0.055f, 0.22f}, 0.34f, 0.02f, 0.22f, 0.07f, 0.035f, 0.2f, 0, {0.3f, 0.3f, 0.32f, 1},
             {0.5f, 0.3f, 0.15f, 1})},
      {"Shotgun",
       {0.15f, -0.25f, 0.56f},
       Shape({0.05f, 0.065f, 0.2f}, 0.32f, 0.03f, 0.22f, 0.07f, 0, 0, 0.13f, {0.26f, 0.26f, 0.28f, 1},
             {0.42f, 0.25f, 0.13f, 1})},
      {"Sniper Rifle",
       {0.15f, -0.24f, 0.56f},
       Shape({0.048f, 0.06f, 0.26f}, 0.4f, 0.022f, 0.24f, 0.075f, 0.04f, 0.28f, 0, {0.34f, 0.38f, 0.28f, 1},
             {0.4f, 0.42f, 0.3f, 1})},
  };
  return guns;
}

const HeldGun& HeldGunFor(const std::string& name) {
  for (const HeldGun& gun : HeldGuns())
    if (name == gun.name) return gun;
  return HeldGuns().front();
}

/// The controller of the mode "SelectedMode" names, or null when it names none. The one place the mode's
/// name is matched: from here on the match asks the controller.
game::MatchMode* SelectedMode(engine::Engine& engine, const std::vector<engine::Ref<game::MatchMode>>& controllers) {
  const std::string name = engine.store().GetString("SelectedMode");
  for (const auto& controller : controllers)
    if (controller && controller->ModeName() == name) return controller.Get();
  return nullptr;
}

/// The career level being played is one of the night hunts.
bool NightLevel(engine::Engine& engine, const Content& content) {
  if (engine.store().GetString("SelectedMode") != "CareerMode") return false;
  const auto level = engine.store().GetInt("ActiveLevel");
  return level >= 0 && level < static_cast<long long>(content.levels.size()) &&
         content.levels[static_cast<std::size_t>(level)].night;
}

/// Dark enough that the flashlight matters: a dim bluish moon, little ambient light and a dark blue haze that
/// the cameras' backgrounds share, so the far edge of the fog meets the sky.
void ApplyNightLook(engine::Light& sun, engine::RenderSettings& settings, const std::vector<GameObject*>& cameras) {
  constexpr engine::Color kNightSky{0.02f, 0.03f, 0.07f, 1};
  sun.color = {0.45f, 0.55f, 0.85f, 1};
  sun.intensity = 0.18f;
  settings.ambientColor = {0.05f, 0.06f, 0.1f, 1};
  settings.fog.color = kNightSky;
  settings.fog.density = 0.02f;
  for (GameObject* camera : cameras)
    if (auto* view = camera->GetComponent<engine::Camera>()) view->clearColor = kNightSky;
}

/// Four thin white bars around the middle of the screen, each on a dark outline so it reads on bright sky and dark
/// ground alike. None of it catches touches: the look drag must pass through.
GameObject& MakeCrosshairMark(GameObject& parent) {
  GameObject& mark = MakeRect(parent, "Mark", {kCenter, {0, 0}, {64, 64}});
  constexpr float kGap = 9, kLength = 14, kThickness = 2, kOutline = 1.5f;
  const struct {
    const char* name;
    Vec2 direction;
  } bars[] = {{"Up", {0, 1}}, {"Down", {0, -1}}, {"Left", {-1, 0}}, {"Right", {1, 0}}};
  for (const auto& bar : bars) {
    const Vec2 centre = bar.direction * (kGap + kLength / 2);
    const bool upright = bar.direction.x == 0;
    const Vec2 size = upright ? Vec2{kThickness, kLength} : Vec2{kLength, kThickness};
    GameObject& outline = MakeImage(mark, std::string(bar.name) + "Outline",
                                    {kCenter, centre, size + Vec2{2 * kOutline, 2 * kOutline}}, {0, 0, 0, 0.6f});
    GameObject& fill = MakeImage(outline, bar.name, {kCenter, {0, 0}, size}, {1, 1, 1, 0.95f});
    outline.GetComponent<engine::Image>()->raycastTarget = false;
    fill.GetComponent<engine::Image>()->raycastTarget = false;
  }
  return mark;
}

/// The kill popup: a 3D text that rises and faces the camera; idle (switched off) until used.
engine::PrefabRef MakePopupTemplate() {
  return std::make_shared<engine::Prefab>("ScoreText3d", [](engine::Scene& scene, GameObject* parent) -> GameObject& {
    GameObject& popup = scene.CreateObject("ScoreText3d", parent);
    auto& text = popup.AddComponent<engine::TextMesh>();
    text.text = "+0";
    text.color = {1, 0.85f, 0.2f, 1};
    text.characterSize = 0.12f;
    text.fontSize = 64;
    popup.AddComponent<game::ScoreMove>().speedupMoveSpeed = 1.5f;
    popup.SetActive(false);
    return popup;
  });
}

GameObject& MakeCamera(engine::Scene& scene, const std::string& name, GameObject* parent, Vec3 position, bool active) {
  GameObject& object = scene.CreateObject(name, parent);
  object.transform().SetLocalPosition(position);
  object.AddComponent<engine::Camera>();
  object.SetActive(active);
  return object;
}

/// A result panel: a dimmed full-screen backdrop with a headline and a card for its labels and buttons.
GameObject& MakeResultPanel(GameObject& canvas, const std::string& name, const std::string& headline) {
  GameObject& panel = MakeImage(canvas, name, {kStretch, {}, {}}, colors::kDim, false);
  GameObject& card = MakeImage(panel, "Card", {kCenter, {0, 0}, {720, 460}}, colors::kPanel);
  card.GetComponent<engine::Image>()->sprite = "panel";
  MakeLabel(card, "Title", {kTop, {0, -50}, {640, 70}}, headline, 44);
  return panel;
}

/// The retry and main-menu buttons every result panel offers.
void AddLeaveButtons(GameObject& panel, GameManager& gm, float y) {
  GameObject& card = *panel.FindChild("Card");
  MakeButton(card, "RetryBtn", {kCenter, {-170, y}, {260, 70}}, "Retry", gm, "RetryBtnFunc");
  MakeButton(card, "MainMenuBtn", {kCenter, {170, y}, {260, 70}}, "Main Menu", gm, "MainMenuBtnFunc");
}

/// Developer aid: every trigger volume of the scene drawn as a translucent box, switched on and off
/// together (F6 on the desktop).
void AddDebugMarkers(engine::Scene& scene) {
  std::vector<engine::BoxCollider*> volumes;
  for (const auto& root : scene.roots()) root->GetComponentsInChildren(volumes, true);
  auto& debug = scene.CreateObject("DebugObjects").AddComponent<game::DebugObjects>();
  for (engine::BoxCollider* volume : volumes) {
    if (!volume->isTrigger) continue;
    GameObject& marker = scene.CreateObject("DebugVolume", &volume->gameObject());
    auto& box = marker.AddComponent<engine::MeshRenderer>();
    box.mesh = engine::MeshKind::Box;
    box.size = volume->size;
    box.offset = volume->center;
    box.color = {1.0f, 0.2f, 0.6f, 0.3f};
    box.castShadows = false;
    debug.objects.emplace_back(marker);
  }
}

}  // namespace

void BuildGamePlay(engine::Scene& scene, const std::shared_ptr<const Content>& content) {
  engine::Engine& engine = scene.engine();
  GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles({50, -30, 0});
  auto& sunLight = sun.AddComponent<engine::Light>();
  auto& settings = sun.AddComponent<engine::RenderSettings>();
  settings.fog.enabled = true;
  settings.fog.color = {0.72f, 0.78f, 0.82f, 1};
  settings.fog.density = 0.006f;

  HuntWorld world = BuildHuntWorld(scene, *content);
  for (const auto& [clip, seconds] : kClips) engine.audio().RegisterClip({clip, seconds});
  for (const GunInfo& info : content->guns)
    if (!engine.audio().FindClip("Shot_" + info.name))
      engine.audio().RegisterClip({"Shot_" + info.name, kDefaultShotSeconds});
  GameObject& music = scene.CreateObject("Music");
  auto& musicSource = music.AddComponent<engine::AudioSource>();
  musicSource.clip = "Music";
  musicSource.loop = true;
  musicSource.volume = 0.35f;

  // The scene-wide services of the packages.
  GameObject& services = scene.CreateObject("Services");
  auto& creatures = services.AddComponent<creature::CreatureWorld>();
  const MapInfo& map = content->map;
  creature::AreaRect area;
  area.minX = -map.width / 2 + map.rimWidth;
  area.maxX = map.width / 2 - map.rimWidth;
  area.minZ = -map.length / 2 + map.rimWidth;
  area.maxZ = map.length / 2 - map.rimWidth;
  creatures.area = area;
  auto& registry = services.AddComponent<fps::NpcRegistry>();
  services.AddComponent<vehicle::VehicleManager>();

  // The player: the root moves as a whole (spawn, car exit); the inner object carries the character.
  GameObject& player = scene.CreateObject("Player");
  player.transform().SetPosition(OnGround(engine, {0, 0, 0}));
  GameObject& playerInner = scene.CreateObject("PlayerInner", &player);
  playerInner.SetTag("Player");
  auto& body = playerInner.AddComponent<engine::CapsuleCollider>();
  body.isTrigger = true;  // the player's trigger volume: pick-ups, the car, the level-fail volumes
  body.radius = 0.4f;
  body.height = 1.8f;
  body.center = {0, 0.9f, 0};
  playerInner.AddComponent<fps::FPSPlayer>();
  auto& movement = playerInner.AddComponent<fps::FPSMovement>();
  movement.bounds = fps::MoveBounds{{area.minX, area.minZ}, {area.maxX, area.maxZ}};
  GameObject& playerCam = MakeCamera(scene, "PlayerCamera", &playerInner, {0, 1.7f, 0}, true);
  playerCam.SetTag("MainCamera");
  // Close enough that the gun in hand, half a metre from the eye, is not cut by the near plane.
  playerCam.GetComponent<engine::Camera>()->nearClip = 0.08f;
  auto& look = playerInner.AddComponent<fps::FPSLook>();
  look.cameraPivot = &playerCam;

  auto& weapons = playerInner.AddComponent<fps::WeaponSet>();
  weapons.aimSource = &playerCam;
  weapons.weaponOrder.resize(fps::WeaponSet::kGrenadeSlot + 1);
  for (const GunInfo& info : content->guns) {
    GameObject& gun = scene.CreateObject(info.name, &playerCam);
    const HeldGun& held = HeldGunFor(info.name);
    gun.transform().SetLocalPosition(held.hold);
    auto& weapon = gun.AddComponent<fps::Weapon>();
    weapon.damage = info.damage;
    weapon.range = info.range;
    weapon.fireRate = info.fireRate;
    weapon.magazineSize = weapon.clip = info.magazine;
    weapon.ammo = info.magazine * 6;
    weapon.reloadSeconds = info.reloadSeconds;
    weapon.spreadDegrees = info.spreadDegrees;
    weapon.pellets = info.pellets;
    weapon.usesLight = info.usesLight;
    weapon.zoomSteps = info.zoom;
    weapon.owned = true;
    fps::GunModelShape shape = held.shape;
    shape.flashlight = info.usesLight;
    fps::BuildGunModel(scene, gun, shape);
    weapons.weaponOrder[static_cast<std::size_t>(info.slot)] = &gun;
  }
  GameObject& grenadeObject = scene.CreateObject(fps::Weapon::kGrenadeName, &playerCam);
  grenadeObject.transform().SetLocalPosition({0.18f, -0.16f, 0.4f});
  auto& grenadeModel = grenadeObject.AddComponent<engine::MeshRenderer>();
  grenadeModel.mesh = engine::MeshKind::Sphere;
  grenadeModel.size = {0.09f, 0.1f, 0.09f};
  grenadeModel.color = {0.14f, 0.26f, 0.1f, 1};
  grenadeModel.castShadows = false;
  auto& grenade = grenadeObject.AddComponent<fps::Weapon>();
  grenade.isGrenade = true;
  grenade.fuseSeconds = content->grenade.fuseSeconds;
  grenade.blastRadius = content->grenade.blastRadius;
  grenade.blastDamage = content->grenade.blastDamage;
  grenade.throwSpeed = content->grenade.throwSpeed;
  grenade.ammo = 0;
  grenade.owned = false;
  weapons.weaponOrder[fps::WeaponSet::kGrenadeSlot] = &grenadeObject;
  auto& script = playerInner.AddComponent<game::PlayerScript>();
  script.lookIns = &look;
  script.weaponSetIns = &weapons;
  registry.player = &playerInner;
  creatures.player = &playerInner;

  GameObject& completeCam = MakeCamera(scene, "CompleteCam", nullptr, {0, 60, -90}, false);
  completeCam.transform().SetEulerAngles({30, 0, 0});
  GameObject& carCamera = MakeCamera(scene, "CarCamera", nullptr, {0, 4, -8}, false);
  carCamera.AddComponent<vehicle::CarCamera>();
  GameObject& secondCamera = MakeCamera(scene, "SecondCamera", nullptr, {0, 40, -60}, false);
  secondCamera.transform().SetEulerAngles({35, 0, 0});

  // The cars: one slot per car number; the first child of each is its exit point.
  GameObject& carsRoot = scene.CreateObject("Cars");
  std::vector<engine::Ref<GameObject>> cars;
  for (std::size_t i = 0; i < content->cars.size(); ++i) {
    const CarInfo& info = content->cars[i];
    GameObject& car = scene.CreateObject("Car" + std::to_string(i), &carsRoot);
    car.SetTag("Car");
    car.transform().SetPosition(OnGround(engine, info.position));
    car.transform().SetEulerAngles({0, info.heading, 0});
    scene.CreateObject("ExitPoint", &car).transform().SetLocalPosition(info.exitPoint);
    GameObject& zone = scene.CreateObject("EnterZone", &car);
    zone.SetTag("Car");
    auto& trigger = zone.AddComponent<engine::BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = info.triggerSize;
    trigger.center = {0, info.triggerSize.y / 2, 0};
    auto& controller = car.AddComponent<vehicle::CarController>();
    controller.maxSpeed = info.maxSpeed;
    controller.acceleration = info.acceleration;
    controller.steerDegreesPerSecond = info.steer * 3;
    AddCarLook(car, info);
    car.AddComponent<engine::PhysicsBody>().isKinematic = true;  // parked until driven
    car.AddComponent<game::SitinCar>().halfSize = {info.size.x / 2, info.size.z / 2};
    auto& seat = car.AddComponent<game::SitInAndOut>();
    if (info.hasDriver) {
      GameObject& driver = scene.CreateObject("Driver", &car);
      driver.transform().SetLocalPosition({-0.4f, 0.9f, 0.1f});
      auto& figure = driver.AddComponent<engine::MeshRenderer>();
      figure.mesh = engine::MeshKind::Capsule;
      figure.size = {0.5f, 0.9f, 0.5f};
      figure.color = {0.3f, 0.35f, 0.25f, 1};
      driver.SetActive(false);
      seat.driver = &driver;
    }
    car.AddComponent<minimap::MapEntity>().icon.shape = minimap::MapIconShape::Car;
    car.SetActive(false);
    cars.emplace_back(car);
  }

  auto animals = AnimalTemplates(content);
  GameObject& modes = scene.CreateObject("Modes");
  GameObject& careerObj = scene.CreateObject("Levels_CareerModeObj", &modes);
  auto& career = careerObj.AddComponent<game::LevelManager>();
  career.perKillScore = content->career.perKillScore;
  career.maxEnemiesinScene = content->career.herdSize;
  career.enemyAi = animals;
  career.red.name = "target";
  career.red.color = {0.9f, 0.15f, 0.12f, 1};
  career.red.size = 1.3f;
  for (std::size_t i = 0; i < content->levels.size(); ++i) {
    const LevelInfo& level = content->levels[i];
    career.levelEnemyNumber.push_back(level.targetSpecies);
    career.levelMessage.push_back(level.message);
    career.noOfEnemiesLevelWise.push_back(level.killTarget);
    GameObject& group = scene.CreateObject("SpawnGroup" + std::to_string(i), &careerObj);
    group.transform().SetPosition(OnGround(engine, level.spawnPoints.front()));
    for (std::size_t p = 1; p < level.spawnPoints.size(); ++p)
      scene.CreateObject("Point" + std::to_string(p), &group)
          .transform()
          .SetPosition(OnGround(engine, level.spawnPoints[p]));
    group.SetActive(false);
    career.levelSpawnPoints.emplace_back(group);
  }
  career.levels = world.levelContent;
  careerObj.SetActive(false);

  GameObject& freeObj = scene.CreateObject("FreeModeObj", &modes);
  auto& free = freeObj.AddComponent<game::FreeModeManager>();
  free.perKillScore = content->freeMode.perKillScore;
  free.maxEnemeiesInScene = content->freeMode.herdSize;
  for (int species : content->freeMode.species) free.enemyAi.push_back(animals[static_cast<std::size_t>(species)]);
  for (std::size_t i = 0; i < content->freeMode.spawnPoints.size(); ++i) {
    GameObject& point = scene.CreateObject("Spawn" + std::to_string(i), &freeObj);
    point.transform().SetPosition(OnGround(engine, content->freeMode.spawnPoints[i]));
    free.spawnPoints.emplace_back(point);
  }
  freeObj.SetActive(false);

  GameObject& tdmObj = scene.CreateObject("TDMModeObj", &modes);
  auto& tdm = tdmObj.AddComponent<game::TDMMode>();
  const TeamMatchInfo& team = content->teamMatch;
  tdm.TotalKillCountToWin = team.target;
  tdm.perKillScore = team.perKillScore;
  tdm.friendsAi = FriendTemplate(content);
  tdm.noOfFriendsToSpawn = team.friendCount;
  tdm.noOfEnemiesToSpawn = team.animalCount;
  for (int species : team.animalSpecies) tdm.enemyAi.push_back(animals[static_cast<std::size_t>(species)]);
  auto points = [&](const std::string& prefix, const std::vector<Vec3>& where) {
    std::vector<engine::Ref<GameObject>> made;
    for (std::size_t i = 0; i < where.size(); ++i) {
      GameObject& point = scene.CreateObject(prefix + std::to_string(i), &tdmObj);
      point.transform().SetPosition(OnGround(engine, where[i]));
      made.emplace_back(point);
    }
    return made;
  };
  tdm.friendsAiSpawnPoint = points("FriendSpawn", team.friendSpawnPoints);
  tdm.enemyAiSpawnPoint = points("AnimalSpawn", team.animalSpawnPoints);
  tdm.playerSpawnPoint = points("PlayerSpawn", team.playerSpawnPoints);
  tdm.playerPosition = points("PlayerStart", {team.playerStart}).front();
  tdm.secondCamera = &secondCamera;
  tdmObj.SetActive(false);

  // The match controller, created before the HUD so the buttons can bind to it; its Awake runs once the
  // whole scene is built.
  GameObject& gmObject = scene.CreateObject("GameManager");
  auto& gm = gmObject.AddComponent<GameManager>();

  // The HUD.
  GameObject& canvas = MakeCanvas(scene, "Canvas");
  GameObject& hud = MakeRect(canvas, "HUD", {kStretch, {}, {}});
  GameObject& pauseBtn =
      MakeButton(hud, "PauseBtn", {kTopRight, {-60, -60}, {90, 90}}, "II", gm, "PauseBtnFunc").gameObject();
  GameObject& healthBack = MakeImage(hud, "HealthBarBack", {kTopLeft, {190, -40}, {320, 30}}, colors::kDim);
  GameObject& healthBar = MakeImage(healthBack, "HealthBar", {kStretch, {}, {}}, {0.2f, 0.85f, 0.3f, 1});
  auto& healthFill = *healthBar.GetComponent<engine::Image>();
  healthFill.type = engine::Image::Type::Filled;
  auto& coinsText = MakeLabel(hud, "CoinsText", {kTopRight, {-250, -60}, {220, 50}}, "0", 32);
  GameObject& controls = MakeRect(hud, "Controls", {kStretch, {}, {}});
  auto& fireBtn = MakeButton(controls, "FireBtn", {kBottomRight, {-140, 150}, {150, 150}}, "Fire", weapons, "Fire");
  fireBtn.GetComponent<engine::Image>()->sprite = "round button";  // the thumb's big round trigger
  MakeButton(controls, "ReloadBtn", {kBottomRight, {-300, 90}, {110, 80}}, "Reload", weapons, "Reload");
  auto& grenadeBtn =
      MakeButton(controls, "GrenadeBtn", {kBottomRight, {-300, 200}, {110, 90}}, "Grenade", weapons, "ThrowGrenade");
  auto& grenadeCount = MakeLabel(grenadeBtn.gameObject(), "CountText", {{1, 1}, {-14, -14}, {40, 30}}, "0", 22);
  auto& flashBtn = MakeButton(controls, "FlashLightBtn", {kBottomRight, {-140, 320}, {110, 80}}, "Light", weapons,
                              "ToggleFlashlight");
  flashBtn.gameObject().SetActive(false);
  auto& minimap = *BuildMinimapHud(hud, playerInner, 80).map;

  GameObject& careerHud = MakeRect(hud, "CareerHud", {kStretch, {}, {}}, false);
  auto& levelNoText = MakeLabel(careerHud, "LevelNoText", {kTop, {0, -40}, {360, 44}}, "Level No :", 30);
  auto& careerKilled = MakeLabel(careerHud, "KilledNoText", {kTop, {0, -88}, {360, 44}}, "0/0", 30);

  GameObject& freeHud = MakeRect(hud, "FreeHud", {kStretch, {}, {}}, false);
  free.timerText = &MakeLabel(freeHud, "TimerText", {kTop, {0, -40}, {360, 44}}, "00:00", 30);
  auto& freeKilled = MakeLabel(freeHud, "KilledNoText", {kTop, {0, -88}, {360, 44}}, "0", 30);

  GameObject& tdmHud = MakeRect(hud, "TdmHud", {kStretch, {}, {}}, false);
  auto& playerScore = MakeLabel(tdmHud, "PlayerScoreText", {kTop, {-130, -40}, {220, 44}}, "0", 34);
  auto& enemyScore = MakeLabel(tdmHud, "EnemyScoreText", {kTop, {130, -40}, {220, 44}}, "0", 34);
  GameObject& revivePanel = MakeImage(canvas, "RevivePanel", {kCenter, {0, 120}, {420, 160}}, colors::kPanel, false);
  revivePanel.GetComponent<engine::Image>()->sprite = "panel";
  MakeLabel(revivePanel, "Title", {kTop, {0, -35}, {400, 44}}, "Back in", 30);
  tdm.revivePanel = &revivePanel;
  tdm.reviveTimerText = &MakeLabel(revivePanel, "TimerText", {kCenter, {0, -20}, {200, 70}}, "5", 56);

  GameObject& carControls = MakeRect(hud, "CarControls", {kStretch, {}, {}}, false);
  MakeButton(carControls, "ExitCarBtn", {kBottomRight, {-140, 150}, {150, 110}}, "Get Out", gm, "OutInCar");
  GameObject& sitInButton =
      MakeButton(hud, "SitInButton", {kBottomRight, {-140, 460}, {120, 120}}, "Drive", gm, "SitInCar").gameObject();
  sitInButton.SetActive(false);
  GameObject& fadeoutPanel = MakeImage(canvas, "FadeoutPanel", {kStretch, {}, {}}, colors::kDim, false);
  fadeoutPanel.AddComponent<game::ScreenFade>();

  // The mission briefing, shown in career and team matches until OK.
  GameObject& messagePanel = MakeImage(canvas, "MessagePanel", {kCenter, {0, 0}, {760, 380}}, colors::kPanel, false);
  messagePanel.GetComponent<engine::Image>()->sprite = "panel";
  auto& messageText = MakeLabel(messagePanel, "MessageText", {kCenter, {0, 50}, {680, 200}}, "", 30);
  MakeButton(messagePanel, "OKBtn", {kCenter, {0, -120}, {240, 70}}, "OK", gm, "OK");

  GameObject& pausePanel = MakeResultPanel(canvas, "PausePanel", "Paused");
  MakeButton(*pausePanel.FindChild("Card"), "ResumeBtn", {kCenter, {0, 40}, {300, 70}}, "Resume", gm, "ResumeBtnFunc");
  AddLeaveButtons(pausePanel, gm, -90);

  GameObject& completePanel = MakeResultPanel(canvas, "CompletePanel", "Level Complete");
  GameObject& completeCard = *completePanel.FindChild("Card");
  auto& headShotText = MakeLabel(completeCard, "HeadShotText", {kCenter, {120, 70}, {200, 44}}, "0");
  MakeLabel(completeCard, "HeadShotCaption", {kCenter, {-120, 70}, {260, 44}}, "Head shots");
  auto& totalKill = MakeLabel(completeCard, "TotalKillText", {kCenter, {120, 20}, {200, 44}}, "0");
  MakeLabel(completeCard, "TotalKillCaption", {kCenter, {-120, 20}, {260, 44}}, "Kills");
  MakeButton(completeCard, "NextBtn", {kCenter, {0, -70}, {300, 70}}, "Next", gm, "NextBtnFunc");
  MakeButton(completeCard, "MainMenuBtn", {kCenter, {-170, -160}, {260, 60}}, "Main Menu", gm, "MainMenuBtnFunc");
  MakeButton(completeCard, "RateBtn", {kCenter, {170, -160}, {260, 60}}, "Rate Us", gm, "RateUs");

  GameObject& failPanel = MakeResultPanel(canvas, "FailPanel", "Level Failed");
  AddLeaveButtons(failPanel, gm, -90);

  GameObject& timeUpPanel = MakeResultPanel(canvas, "TimeUpPanel", "Time Up");
  GameObject& timeUpCard = *timeUpPanel.FindChild("Card");
  MakeLabel(timeUpCard, "HeadShotCaption", {kCenter, {-120, 80}, {260, 44}}, "Head shots");
  auto& timeUpHeadShots = MakeLabel(timeUpCard, "HeadShotText", {kCenter, {120, 80}, {200, 44}}, "0");
  MakeLabel(timeUpCard, "TotalKilledCaption", {kCenter, {-120, 30}, {260, 44}}, "Kills");
  auto& timeUpKills = MakeLabel(timeUpCard, "TotalKilledText", {kCenter, {120, 30}, {200, 44}}, "0");
  MakeLabel(timeUpCard, "TotalEarningsCaption", {kCenter, {-120, -20}, {260, 44}}, "Coins");
  auto& timeUpEarnings = MakeLabel(timeUpCard, "TotalEarningsText", {kCenter, {120, -20}, {200, 44}}, "0");
  AddLeaveButtons(timeUpPanel, gm, -130);

  GameObject& diePanel = MakeResultPanel(canvas, "PlayerDiePanel", "You Died");
  AddLeaveButtons(diePanel, gm, -90);

  GameObject& winLossPanel = MakeResultPanel(canvas, "WinLossPanel", "");
  GameObject& winLossCard = *winLossPanel.FindChild("Card");
  MakeLabel(winLossCard, "YouWin", {kTop, {0, -50}, {640, 70}}, "You Win", 44).gameObject().SetActive(false);
  MakeLabel(winLossCard, "YouLose", {kTop, {0, -50}, {640, 70}}, "You Lose", 44).gameObject().SetActive(false);
  auto& wlPlayer = MakeLabel(winLossCard, "PlayerScoreText", {kCenter, {-120, 40}, {200, 60}}, "0", 40);
  auto& wlEnemy = MakeLabel(winLossCard, "EnemyScoreText", {kCenter, {120, 40}, {200, 60}}, "0", 40);
  auto& wlCoins = MakeLabel(winLossCard, "CoinsText", {kCenter, {0, -30}, {300, 44}}, "0");
  AddLeaveButtons(winLossPanel, gm, -130);

  // The aiming mark: on foot and in play only.
  GameObject& crosshairObject = MakeRect(hud, "Crosshair", {kStretch, {}, {}});
  auto& crosshair = crosshairObject.AddComponent<fps::Crosshair>();
  crosshair.mark = &MakeCrosshairMark(crosshairObject);
  crosshair.onlyWith = &controls;
  for (GameObject* panel :
       {&pausePanel, &messagePanel, &completePanel, &failPanel, &timeUpPanel, &diePanel, &winLossPanel, &revivePanel})
    crosshair.hiddenBy.emplace_back(*panel);

  BuildCombatHud(hud, playerInner, playerCam, weapons);

  // Every button clicks, through one source on the canvas that keeps playing in the pause menu.
  auto& clickSource = canvas.AddComponent<engine::AudioSource>();
  clickSource.clip = "Click";
  clickSource.playOnAwake = false;
  clickSource.ignoreListenerPause = true;
  clickSource.volume = 0.6f;
  std::vector<engine::Button*> buttons;
  canvas.GetComponentsInChildren(buttons, true);
  for (engine::Button* button : buttons)
    button->AddListener([click = engine::Ref<engine::AudioSource>(&clickSource)] {
      if (engine::AudioSource* source = click.Get(); source && source->IsActiveAndEnabled()) source->Play();
    });

  gm.modes = {&career, &free, &tdm};
  gm.liveMode = SelectedMode(engine, gm.modes);
  gm.levelCount = static_cast<int>(content->levels.size());
  if (NightLevel(engine, *content))
    ApplyNightLook(sunLight, settings, {&playerCam, &completeCam, &carCamera, &secondCamera});

  // The match controller's scene fields.
  gm.coinsText = &coinsText;
  gm.player = &player;
  gm.playerInner = &playerInner;
  gm.control = &controls;
  gm.playerHealthBar = &healthFill;
  gm.pauseBtn = &pauseBtn;
  gm.pausePanel = &pausePanel;
  gm.messagePanel = &messagePanel;
  gm.messageText = &messageText;
  gm.Levels_CareerModeObj = &careerObj;
  gm.careerModeUiStuff = {&careerHud, &messagePanel};
  gm.levelNoText = &levelNoText;
  gm.careerMode_killedNoText = &careerKilled;
  gm.careerMode_completePanel = &completePanel;
  gm.headShotText = &headShotText;
  gm.levelCompletedTotalKill = &totalKill;
  gm.careerMode_failPanel = &failPanel;
  gm.freeModeObj = &freeObj;
  gm.freeModeUiStuff = {&freeHud};
  gm.freeMode_killedNoText = &freeKilled;
  gm.timeUpPanel = &timeUpPanel;
  gm.timeUpPanelheadShotText = &timeUpHeadShots;
  gm.timeUpTotalKilledText = &timeUpKills;
  gm.timeUpTotalEarningsText = &timeUpEarnings;
  gm.completeCam = &completeCam;
  gm.playerDiePanel = &diePanel;
  gm.tdmModeObj = &tdmObj;
  gm.tdmModeUIStuff = {&tdmHud, &messagePanel};
  gm.playerScoreText = &playerScore;
  gm.enemyScoreText = &enemyScore;
  gm.win_LossPanel = &winLossPanel;
  gm.youWin = winLossCard.FindChild("YouWin");
  gm.youLose = winLossCard.FindChild("YouLose");
  gm.win_LossPanel_PlayerScoreText = &wlPlayer;
  gm.win_LossPanel_EnemyScoreText = &wlEnemy;
  gm.win_LossPanel_CoinsText = &wlCoins;
  gm.cars = cars;
  gm.playerPosition = &player;  // until the selected car is shown
  gm.sitInButton = &sitInButton;
  gm.carCamera = &carCamera;
  gm.carControls = &carControls;
  gm.fadeoutPanel = &fadeoutPanel;
  gm.scoreText3d = MakePopupTemplate();
  gm.playerCam = &playerCam;
  gm.weapons = &weapons;
  gm.map = &minimap;
  gm.registry = &registry;
  script.grenadeBtn = &grenadeBtn.gameObject();
  script.flashLightBtn = &flashBtn.gameObject();
  script.noOfGrenadesText = &grenadeCount;

  AddDebugMarkers(scene);
}

}  // namespace scenes
