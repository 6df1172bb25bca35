/*
 * Assembles the whole match scene in code, handing finished parts from one builder to the next as
 * small structs of borrowed pointers. BuildGamePlay fixes the order: sky, world and services come
 * first, then the player, cameras, cars and the three modes, and after them the match controller
 * with the HUD and panels whose buttons call it. WireMatchController then copies the collected
 * pointers into the controller's fields. The mode and level come from the engine's store and
 * decide the live controller and whether the daylight look is replaced by night.
 */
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
#include "game/core/StoredKeys.h"
#include "game/devtools/DebugObjects.h"
#include "game/hud/ScreenFade.h"
#include "game/modes/FreeModeManager.h"
#include "game/modes/LevelManager.h"
#include "game/modes/TDMMode.h"
#include "packages/common/Crowd.h"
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
#include "scenes/AdButtons.h"
#include "scenes/AdManagerObject.h"
#include "scenes/PromoBanners.h"
#include "scenes/SceneKit.h"
#include "scenes/SettingsPanels.h"
#include "scenes/WorldLooks.h"

namespace scenes {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using game::GameManager;

namespace {

/// The controller of the mode "SelectedMode" names, or null when it names none. The one place the mode's
/// name is matched: from here on the match asks the controller.
game::MatchMode* SelectedMode(engine::Engine& engine, const std::vector<engine::Ref<game::MatchMode>>& controllers) {
  // The stored name is read once per call and compared exactly. Null entries in the list are
  // passed over, and the first controller whose ModeName matches wins.
  const std::string name = engine.store().GetString("SelectedMode");
  for (const auto& controller : controllers)
    if (controller && controller->ModeName() == name) return controller.Get();
  // The caller stores this null as the live mode, so a name that matches no controller leaves the
  // match without one.
  return nullptr;
}

/// The career level being played is one of the night hunts.
bool NightLevel(engine::Engine& engine, const Content& content) {
  // Checked before the level number, because the stored level may still hold a value while another
  // mode is selected. Free mode and team matches therefore keep daylight whatever that number is.
  if (engine.store().GetString(game::keys::SelectedMode) != "CareerMode") return false;
  const auto level = engine.store().GetInt(game::keys::ActiveLevel);
  // The stored number is range-checked before it is used as an index. With 10 levels, 9 is the
  // last that can be a night level; -1 and 10 both stop at the comparisons and give false, so the
  // vector is not read. The size is cast to a signed type to keep the comparison signed.
  return level >= 0 && level < static_cast<long long>(content.levels.size()) &&
         content.levels[static_cast<std::size_t>(level)].night;
}

/// Dark enough that the flashlight matters, light enough to read the ground and a herd against the sky: a low
/// bluish moon, some sky light and a blue haze that the cameras' backgrounds share, so the fog meets the sky.
void ApplyNightLook(engine::Light& sun, engine::RenderSettings& settings, const std::vector<GameObject*>& cameras) {
  constexpr engine::Color kNightSky{0.06f, 0.08f, 0.17f, 1};
  // Overwrites what BuildSky set: the light drops from 50 degrees to 24, so it strikes the ground
  // at a much flatter angle. The compass direction of -30 stays the same.
  sun.transform().SetEulerAngles({24, -30, 0});
  sun.color = {0.55f, 0.65f, 0.95f, 1};
  sun.intensity = 0.45f;
  settings.ambientColor = {0.2f, 0.23f, 0.34f, 1};
  // Only the fog's colour and density change here. It is BuildSky that enables the fog, so this
  // function depends on having been given that same settings object.
  settings.fog.color = kNightSky;
  // Twice the daylight density of 0.006.
  settings.fog.density = 0.012f;
  // The pointers in the list must not be null, though an object without a Camera is passed over.
  // The caller includes cameras that are still switched off, so a later change of view keeps the
  // same sky.
  for (GameObject* camera : cameras)
    if (auto* view = camera->GetComponent<engine::Camera>()) view->clearColor = kNightSky;
}

/// Four thin white bars around the middle of the screen, each on a dark outline so it reads on bright sky and dark
/// ground alike. None of it catches touches: the look drag must pass through.
GameObject& MakeCrosshairMark(GameObject& parent) {
  GameObject& mark = MakeRect(parent, "Mark", {kCenter, {0, 0}, {64, 64}});
  // The gap runs from the middle of the mark to the near end of a bar, not to the bar's centre.
  // The outline is the dark border's width on one side.
  constexpr float kGap = 9, kLength = 14, kThickness = 2, kOutline = 1.5f;
  const struct {
    const char* name;
    Vec2 direction;
  } bars[] = {{"Up", {0, 1}}, {"Down", {0, -1}}, {"Left", {-1, 0}}, {"Right", {1, 0}}};
  for (const auto& bar : bars) {
    // Half the length is added because the rectangle is placed by its centre: 9 + 14 / 2 = 16. The
    // upper bar thus sits at (0, 16) and covers 9 to 23 units from the middle, leaving the aiming
    // point itself open.
    const Vec2 centre = bar.direction * (kGap + kLength / 2);
    // The exact comparison with zero is sound because the directions are the literals in the table
    // above, not computed values.
    const bool upright = bar.direction.x == 0;
    const Vec2 size = upright ? Vec2{kThickness, kLength} : Vec2{kLength, kThickness};
    // The border is added on both sides, so each dimension grows by 2 * 1.5 = 3: an upright bar of
    // 2 by 14 gets an outline of 5 by 17. At its far end it reaches 24.5 units, still inside the
    // 64-unit mark, whose half is 32.
    GameObject& outline = MakeImage(mark, std::string(bar.name) + "Outline",
                                    {kCenter, centre, size + Vec2{2 * kOutline, 2 * kOutline}}, {0, 0, 0, 0.6f});
    // A child of its outline, hence the zero offset: the bar's position is set in one place, on
    // the outline.
    GameObject& fill = MakeImage(outline, bar.name, {kCenter, {0, 0}, size}, {1, 1, 1, 0.95f});
    // The outline and the fill are separate images with a flag each, so clearing just one would
    // leave a spot in the middle of the screen that stops the look drag.
    outline.GetComponent<engine::Image>()->raycastTarget = false;
    fill.GetComponent<engine::Image>()->raycastTarget = false;
  }
  return mark;
}

/// The kill popup: a 3D text that rises and faces the camera; idle (switched off) until used.
engine::PrefabRef MakePopupTemplate() {
  // The prefab holds a recipe rather than an object. The lambda captures nothing and receives the
  // scene and the parent when it is run, so it can be kept by the match controller long after the
  // building is over.
  return std::make_shared<engine::Prefab>("ScoreText3d", [](engine::Scene& scene, GameObject* parent) -> GameObject& {
    GameObject& popup = scene.CreateObject("ScoreText3d", parent);
    auto& text = popup.AddComponent<engine::TextMesh>();
    text.text = "+0";
    text.color = {1, 0.85f, 0.2f, 1};
    text.characterSize = 0.12f;
    text.fontSize = 64;
    popup.AddComponent<game::ScoreMove>().speedupMoveSpeed = 1.5f;
    // Switched off as the last step of the recipe, so whoever makes a popup from it has to
    // activate the popup to show it.
    popup.SetActive(false);
    return popup;
  });
}

// The position is local to the parent, or a world position when the parent is null. Among the
// cameras made here only the player's starts active; a second active one would compete with it for
// the view.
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
  // The name "Card" is a contract: AddLeaveButtons, AddMatchFigures and BuildResultPanels look the
  // card up by it and use the result without a null check. Changing it here means changing it
  // there too.
  GameObject& card = MakeImage(panel, "Card", {kCenter, {0, 0}, {720, 460}}, colors::kPanel);
  card.GetComponent<engine::Image>()->sprite = "panel";
  // Created even for an empty headline. The win/loss panel relies on that and lays its own two
  // titles over the same spot.
  MakeLabel(card, "Title", {kTop, {0, -50}, {640, 70}}, headline, 44);
  return panel;
}

/// The retry and main-menu buttons every result panel offers.
void AddLeaveButtons(GameObject& panel, GameManager& gm, float y) {
  // The panel must come from MakeResultPanel, since the child named "Card" is dereferenced
  // straight away.
  GameObject& card = *panel.FindChild("Card");
  // Centres at -170 and 170 with a width of 260 put the buttons at -300 to -40 and 40 to 300,
  // which leaves 80 units between them inside the 720-wide card. The handlers are passed as text,
  // so the compiler does not notice a name that no longer fits.
  MakeButton(card, "RetryBtn", {kCenter, {-170, y}, {260, 70}}, "Retry", gm, "RetryBtnFunc");
  MakeButton(card, "MainMenuBtn", {kCenter, {170, y}, {260, 70}}, "Main Menu", gm, "MainMenuBtnFunc");
}

/// Developer aid: every trigger volume of the scene drawn as a translucent box, switched on and off
/// together (F6 on the desktop).
void AddDebugMarkers(engine::Scene& scene) {
  // The volumes are collected completely before the first marker is made. Creating objects while
  // walking the roots would change the very tree being walked. The list takes box colliders, so
  // the player's capsule trigger gets no marker.
  std::vector<engine::BoxCollider*> volumes;
  for (const auto& root : scene.roots()) root->GetComponentsInChildren(volumes, true);
  auto& debug = scene.CreateObject("DebugObjects").AddComponent<game::DebugObjects>();
  for (engine::BoxCollider* volume : volumes) {
    // Solid boxes are skipped; what is of interest here is the zones one can walk into.
    if (!volume->isTrigger) continue;
    // The marker becomes a child of the volume's own object, so it moves with it and disappears
    // with it, as on a hidden car.
    GameObject& marker = scene.CreateObject("DebugVolume", &volume->gameObject());
    auto& box = marker.AddComponent<engine::MeshRenderer>();
    box.mesh = engine::MeshKind::Box;
    // Size and centre are copied once, in the volume's local space. A collider resized later in
    // the match would keep its old marker.
    box.size = volume->size;
    box.offset = volume->center;
    box.color = {1.0f, 0.2f, 0.6f, 0.3f};
    box.castShadows = false;
    debug.objects.emplace_back(marker);
  }
}

/// The sun with the scene's render settings: daylight and a light haze; a night level darkens both later.
struct Sky {
  // Both pointers are borrowed from components on the "Sun" object and stay valid only as long as
  // that object exists.
  engine::Light* sun = nullptr;
  engine::RenderSettings* settings = nullptr;
};

// Always sets daylight, with no look at the level. BuildGamePlay keeps the returned pair until the
// cameras exist and passes it to ApplyNightLook if the level asks for night.
Sky BuildSky(engine::Scene& scene) {
  GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles({50, -30, 0});
  Sky sky{&sun.AddComponent<engine::Light>(), &sun.AddComponent<engine::RenderSettings>()};
  sky.settings->fog.enabled = true;
  sky.settings->fog.color = {0.72f, 0.78f, 0.82f, 1};
  sky.settings->fog.density = 0.006f;
  return sky;
}

/// Every clip of the sound catalogue, so each sound ends on time, and the music that loops through the match.
void BuildSound(engine::Scene& scene, const Content& content) {
  // The clips go to the engine's audio system and not into an object of this scene. What is
  // registered is a name and a length in seconds.
  for (const SoundInfo& sound : content.sounds) scene.engine().audio().RegisterClip({sound.name, sound.seconds});
  auto& music = scene.CreateObject("Music").AddComponent<engine::AudioSource>();
  music.clip = "Music";
  music.loop = true;
  music.volume = 0.35f;
}

/// The scene-wide services of the packages.
struct Services {
  // The services are made before the player, so their player fields remain unset until BuildPlayer
  // fills them through these pointers.
  creature::CreatureWorld* creatures = nullptr;
  fps::NpcRegistry* registry = nullptr;
  pkg::Crowd* crowd = nullptr;
};

// All services share one object. The vehicle manager is added but left out of the result, because
// none of the later builders needs a pointer to it.
Services BuildServices(engine::Scene& scene, const MapInfo& map) {
  GameObject& services = scene.CreateObject("Services");
  auto& creatures = services.AddComponent<creature::CreatureWorld>();
  // The animals are limited to the map's inner area, while BuildPlayer limits the player by the
  // walk area. The two limits are separate, so changing one does not move the other.
  const AreaXZ inner = map.InnerArea();
  // The order is both minima and then both maxima, x before z. The values are positional, so a
  // swapped pair would compile and give a wrong area.
  creatures.area = creature::AreaRect{inner.minX, inner.minZ, inner.maxX, inner.maxZ};
  auto& registry = services.AddComponent<fps::NpcRegistry>();
  auto& crowd = services.AddComponent<pkg::Crowd>();  // animals and friends keep apart and out of the player
  services.AddComponent<vehicle::VehicleManager>();
  return {&creatures, &registry, &crowd};
}

/// What the match controller and the HUD need of the player.
struct PlayerParts {
  // The root and the inner object are kept apart because the match controller takes both, while
  // the minimap and the services follow the inner one.
  GameObject* root = nullptr;
  GameObject* inner = nullptr;
  GameObject* camera = nullptr;
  fps::WeaponSet* weapons = nullptr;
  game::PlayerScript* script = nullptr;
};

/// Each gun of weapons.json in its slot, in hand in front of the camera and looking as its entry says.
void AddGuns(engine::Scene& scene, const Content& content, GameObject& camera, fps::WeaponSet& weapons) {
  for (const GunInfo& info : content.guns) {
    GameObject& gun = scene.CreateObject(info.name, &camera);
    // The gun is a child of the camera, so the hold position is in camera space and the gun turns
    // with the view.
    gun.transform().SetLocalPosition(info.look.hold);
    auto& weapon = gun.AddComponent<fps::Weapon>();
    weapon.damage = info.damage;
    weapon.range = info.range;
    weapon.fireRate = info.fireRate;
    // The gun starts with a full clip; one value sets both the capacity and the rounds loaded.
    weapon.magazineSize = weapon.clip = info.magazine;
    // Six magazines' worth on top of the loaded clip's own count: a magazine of 30 gives a clip of
    // 30 and an ammo value of 180.
    weapon.ammo = info.magazine * 6;
    weapon.reloadSeconds = info.reloadSeconds;
    weapon.spreadDegrees = info.spreadDegrees;
    weapon.pellets = info.pellets;
    weapon.usesLight = info.usesLight;
    weapon.zoomSteps = info.zoom;
    // Each gun in the content is marked as owned here, in contrast to the grenade, which starts
    // unowned.
    weapon.owned = true;
    fps::BuildGunModel(scene, gun, GunShape(info));
    // The index is not checked, so the list must already have its full size and the slot must lie
    // within it. If two entries name the same slot, the later one takes its place in the list
    // although both objects exist. The grenade's slot must stay free too, as AddGrenade writes it
    // afterwards.
    weapons.weaponOrder[static_cast<std::size_t>(info.slot)] = &gun;
  }
}

/// The grenade weapon in slot 10, a small green ball when in hand; the player's script grants it.
void AddGrenade(engine::Scene& scene, const GrenadeInfo& info, GameObject& camera, fps::WeaponSet& weapons) {
  // The name comes from a constant of Weapon instead of a literal here, so that code looking for
  // the grenade by name and this object cannot drift apart.
  GameObject& grenadeObject = scene.CreateObject(fps::Weapon::kGrenadeName, &camera);
  grenadeObject.transform().SetLocalPosition({0.18f, -0.16f, 0.4f});
  auto& grenadeModel = grenadeObject.AddComponent<engine::MeshRenderer>();
  grenadeModel.mesh = engine::MeshKind::Sphere;
  grenadeModel.size = {0.09f, 0.1f, 0.09f};
  grenadeModel.color = {0.14f, 0.26f, 0.1f, 1};
  grenadeModel.castShadows = false;
  auto& grenade = grenadeObject.AddComponent<fps::Weapon>();
  grenade.isGrenade = true;
  grenade.fuseSeconds = info.fuseSeconds;
  grenade.blastRadius = info.blastRadius;
  grenade.blastDamage = info.blastDamage;
  grenade.throwSpeed = info.throwSpeed;
  // No grenades and no ownership at the start, in agreement with the "0" that BuildControls writes
  // into the count label.
  grenade.ammo = 0;
  grenade.owned = false;
  // Replaces whatever stood in this slot, which is why it runs after the guns have been placed.
  weapons.weaponOrder[fps::WeaponSet::kGrenadeSlot] = &grenadeObject;
}

/// The player: the root moves as a whole (spawn, car exit); the inner object carries the character, its camera
/// and its weapons.
PlayerParts BuildPlayer(engine::Scene& scene, const Content& content, const Services& services) {
  engine::Engine& engine = scene.engine();
  PlayerParts parts;
  GameObject& player = scene.CreateObject("Player");
  // The root starts at x 0 and z 0, at ground height there.
  player.transform().SetPosition(OnGround(engine, {0, 0, 0}));
  GameObject& playerInner = scene.CreateObject("PlayerInner", &player);
  // The tag sits on the inner object, together with the collider, so code that is handed the
  // collider's object finds the tag on it directly. The root carries no tag.
  playerInner.SetTag("Player");
  auto& body = playerInner.AddComponent<engine::CapsuleCollider>();
  body.isTrigger = true;  // the player's trigger volume: pick-ups, the car, the level-fail volumes
  body.radius = 0.4f;
  body.height = MapInfo::kPlayerHeight;
  // Raised by half the height so that the capsule stands on the object's origin instead of being
  // centred on it. A height of 1.8, for instance, would give a centre of 0.9 and a capsule from 0
  // to 1.8.
  body.center = {0, MapInfo::kPlayerHeight / 2, 0};
  playerInner.AddComponent<fps::FPSPlayer>();
  auto& movement = playerInner.AddComponent<fps::FPSMovement>();
  const AreaXZ walk = content.map.WalkArea();
  // Two corners in (x, z) form, the minimum first.
  movement.bounds = fps::MoveBounds{{walk.minX, walk.minZ}, {walk.maxX, walk.maxZ}};
  // The eye is 1.7 units above the object's origin, which is at the feet.
  GameObject& playerCam = MakeCamera(scene, "PlayerCamera", &playerInner, {0, 1.7f, 0}, true);
  playerCam.SetTag("MainCamera");
  // Close enough that the gun in hand, half a metre from the eye, is not cut by the near plane.
  playerCam.GetComponent<engine::Camera>()->nearClip = 0.08f;
  auto& look = playerInner.AddComponent<fps::FPSLook>();
  look.cameraPivot = &playerCam;

  auto& weapons = playerInner.AddComponent<fps::WeaponSet>();
  weapons.aimSource = &playerCam;
  // Has to come before AddGuns and AddGrenade, since both assign by index and do not grow the
  // list. The grenade has the last slot, 10, so the list gets 11 entries; a slot no gun claims
  // stays empty.
  weapons.weaponOrder.resize(fps::WeaponSet::kGrenadeSlot + 1);
  AddGuns(scene, content, playerCam, weapons);
  AddGrenade(scene, content.grenade, playerCam, weapons);
  auto& script = playerInner.AddComponent<game::PlayerScript>();
  script.lookIns = &look;
  script.weaponSetIns = &weapons;
  // The services struct is const here, but that protects only its pointers, not the components
  // they lead to. This completes what BuildServices had to leave open, and the inner object is
  // used because it is the one that carries the character.
  services.registry->player = &playerInner;
  services.creatures->player = &playerInner;
  services.crowd->player = &playerInner;
  parts.root = &player;
  parts.inner = &playerInner;
  parts.camera = &playerCam;
  parts.weapons = &weapons;
  parts.script = &script;
  return parts;
}

/// The cameras besides the player's: the result view, the car's chase camera and the team match's view.
struct Cameras {
  GameObject* complete = nullptr;
  GameObject* car = nullptr;
  GameObject* second = nullptr;
};

Cameras BuildCameras(engine::Scene& scene) {
  Cameras cameras;
  // From 60 up and 90 back, a downward tilt of 30 degrees meets level ground at height 0 about 104
  // units ahead, near z 14, so the view is centred close to the middle of the map.
  cameras.complete = &MakeCamera(scene, "CompleteCam", nullptr, {0, 60, -90}, false);
  cameras.complete->transform().SetEulerAngles({30, 0, 0});
  cameras.car = &MakeCamera(scene, "CarCamera", nullptr, {0, 4, -8}, false);
  cameras.car->AddComponent<vehicle::CarCamera>();
  // The same idea from nearer: 40 up at 35 degrees meets level ground about 57 units ahead, near z
  // -3.
  cameras.second = &MakeCamera(scene, "SecondCamera", nullptr, {0, 40, -60}, false);
  cameras.second->transform().SetEulerAngles({35, 0, 0});
  return cameras;
}

/// The cars: one slot per car number, hidden until the match shows the selected one; the first child of each
/// is its exit point.
std::vector<engine::Ref<GameObject>> BuildCars(engine::Scene& scene, const Content& content) {
  engine::Engine& engine = scene.engine();
  GameObject& carsRoot = scene.CreateObject("Cars");
  std::vector<engine::Ref<GameObject>> cars;
  // The position in the content's list is the car number. It goes into the object's name and is
  // also the index in the returned list, so reordering the content renumbers the cars.
  for (std::size_t i = 0; i < content.cars.size(); ++i) {
    const CarInfo& info = content.cars[i];
    GameObject& car = scene.CreateObject("Car" + std::to_string(i), &carsRoot);
    car.SetTag("Car");
    car.transform().SetPosition(OnGround(engine, info.position));
    car.transform().SetEulerAngles({0, info.heading, 0});
    // Must stay the first child created. The zone, the car's look and the driver all follow, and
    // moving any of them ahead would make that object the exit point.
    scene.CreateObject("ExitPoint", &car).transform().SetLocalPosition(info.exitPoint);
    GameObject& zone = scene.CreateObject("EnterZone", &car);
    // The trigger is on this child and not on the car itself, so the child needs the tag as well.
    zone.SetTag("Car");
    auto& trigger = zone.AddComponent<engine::BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = info.triggerSize;
    // Half the height up, so the zone rests on the car's origin: a trigger 2 high gets its centre
    // at 1 and spans 0 to 2.
    trigger.center = {0, info.triggerSize.y / 2, 0};
    auto& controller = car.AddComponent<vehicle::CarController>();
    controller.maxSpeed = info.maxSpeed;
    controller.acceleration = info.acceleration;
    // The content's steering figure is scaled by three to get degrees per second, so a figure of
    // 30 turns the car at up to 90.
    controller.steerDegreesPerSecond = info.steer * 3;
    AddCarLook(car, info);
    car.AddComponent<engine::PhysicsBody>().isKinematic = true;  // parked until driven
    // Half extents over the ground, x and z, with the height left out: a car 2 wide and 4.4 long
    // gives 1 and 2.2.
    car.AddComponent<game::SitinCar>().halfSize = {info.size.x / 2, info.size.z / 2};
    auto& seat = car.AddComponent<game::SitInAndOut>();
    // Only a car whose entry asks for a driver gets a figure; for the others the seat's driver
    // field keeps its default.
    if (info.hasDriver) {
      GameObject& driver = scene.CreateObject("Driver", &car);
      driver.transform().SetLocalPosition({-0.4f, 0.9f, 0.1f});
      auto& figure = driver.AddComponent<engine::MeshRenderer>();
      figure.mesh = engine::MeshKind::Capsule;
      figure.size = {0.5f, 0.9f, 0.5f};
      figure.color = {0.3f, 0.35f, 0.25f, 1};
      // The figure starts hidden, so a parked car looks empty.
      driver.SetActive(false);
      seat.driver = &driver;
    }
    car.AddComponent<minimap::MapEntity>().icon.shape = minimap::MapIconShape::Car;
    car.SetActive(false);
    cars.emplace_back(car);
  }
  return cars;
}

/// The three mode roots under "Modes", each with its controller, switched off until the match picks one.
struct ModeParts {
  // Each mode is a pair: the root object, which gets switched on or off, and the controller on it.
  // The matching Build function fills both.
  GameObject* careerObj = nullptr;
  game::LevelManager* career = nullptr;
  GameObject* freeObj = nullptr;
  game::FreeModeManager* free = nullptr;
  GameObject* tdmObj = nullptr;
  game::TDMMode* tdm = nullptr;
};

/// Spawn points below `parent`, named prefix + index, dropped onto the ground.
std::vector<engine::Ref<GameObject>> SpawnPoints(engine::Scene& scene, GameObject& parent, const std::string& prefix,
                                                 const std::vector<Vec3>& where) {
  // The points keep the order of the given positions, so index 2 of the result is the object whose
  // name ends in 2. An empty input gives an empty list.
  std::vector<engine::Ref<GameObject>> made;
  for (std::size_t i = 0; i < where.size(); ++i) {
    GameObject& point = scene.CreateObject(prefix + std::to_string(i), &parent);
    point.transform().SetPosition(OnGround(scene.engine(), where[i]));
    made.emplace_back(point);
  }
  return made;
}

// Turns the list of levels into parallel lists on the career controller, where one index means the
// same level in each of them. Every pass of the loop must add exactly one entry to each list; a
// skipped entry would shift the data of all later levels by one.
void BuildCareer(engine::Scene& scene, GameObject& modes, const Content& content, const HuntWorld& world,
                 const std::vector<engine::PrefabRef>& animals, ModeParts& parts) {
  engine::Engine& engine = scene.engine();
  GameObject& careerObj = scene.CreateObject("Levels_CareerModeObj", &modes);
  auto& career = careerObj.AddComponent<game::LevelManager>();
  career.perKillScore = content.career.perKillScore;
  career.maxEnemiesinScene = content.career.herdSize;
  // The full template list is handed over unfiltered, so a species number works directly as an
  // index. Free mode and the team match receive a selection instead.
  career.enemyAi = animals;
  career.red.name = "target";
  career.red.color = {0.9f, 0.15f, 0.12f, 1};
  career.red.size = 1.3f;
  for (std::size_t i = 0; i < content.levels.size(); ++i) {
    const LevelInfo& level = content.levels[i];
    career.levelEnemyNumber.push_back(level.targetSpecies);
    career.levelMessage.push_back(level.message);
    career.noOfEnemiesLevelWise.push_back(level.killTarget);
    career.levelSpecies.push_back(level.species);
    career.levelHerdSize.push_back(level.herdSize);
    // The four values are positional and must keep the order of the temper's fields.
    career.levelTemper.push_back({level.hostile.noticeDistance, level.hostile.warningSeconds, level.hostile.damageScale,
                                  level.hostile.maxAttackers});
    career.levelStartGun.push_back(level.startGun);
    career.levelShotHeard.push_back(level.shotHeard);
    GameObject& group = scene.CreateObject("SpawnGroup" + std::to_string(i), &careerObj);
    // The group object itself stands on the first spawn point, so the loop below starts at 1 and
    // adds the rest as children. Three points make the group plus "Point1" and "Point2". A level
    // needs at least one point, because front() has no meaning on an empty list.
    group.transform().SetPosition(OnGround(engine, level.spawnPoints.front()));
    for (std::size_t p = 1; p < level.spawnPoints.size(); ++p)
      scene.CreateObject("Point" + std::to_string(p), &group)
          .transform()
          .SetPosition(OnGround(engine, level.spawnPoints[p]));
    group.SetActive(false);
    career.levelSpawnPoints.emplace_back(group);
  }
  // Taken from the world builder and indexed by level like the lists above, so both must go
  // through the levels in the same order.
  career.levels = world.levelContent;
  // The names are in species order, which lets the species numbers stored per level find them.
  for (const SpeciesInfo& species : content.species) career.speciesNames.push_back(species.name);
  careerObj.SetActive(false);
  parts.careerObj = &careerObj;
  parts.career = &career;
}

// Fills the free mode's controller from its own section of the content, with one temper for the
// whole mode where the career has one per level.
void BuildFreeMode(engine::Scene& scene, GameObject& modes, const Content& content,
                   const std::vector<engine::PrefabRef>& animals, ModeParts& parts) {
  GameObject& freeObj = scene.CreateObject("FreeModeObj", &modes);
  auto& free = freeObj.AddComponent<game::FreeModeManager>();
  free.perKillScore = content.freeMode.perKillScore;
  free.maxEnemeiesInScene = content.freeMode.herdSize;
  const TemperInfo& freeTemper = content.freeMode.hostile;
  free.temper = {freeTemper.noticeDistance, freeTemper.warningSeconds, freeTemper.damageScale, freeTemper.maxAttackers};
  // Picks templates by species number without a range check, so each number must exist in the
  // template list. Species 2 and 5 become entries 0 and 1, meaning that an index in this list is
  // no longer a species number. A number given twice is added twice.
  for (int species : content.freeMode.species) free.enemyAi.push_back(animals[static_cast<std::size_t>(species)]);
  free.spawnPoints = SpawnPoints(scene, freeObj, "Spawn", content.freeMode.spawnPoints);
  freeObj.SetActive(false);
  parts.freeObj = &freeObj;
  parts.free = &free;
}

// Takes the shared pointer rather than a plain reference because FriendTemplate is given it. The
// second camera is passed in, as this mode uses a view of its own.
void BuildTeamMatch(engine::Scene& scene, GameObject& modes, const std::shared_ptr<const Content>& content,
                    const std::vector<engine::PrefabRef>& animals, GameObject& secondCamera, ModeParts& parts) {
  GameObject& tdmObj = scene.CreateObject("TDMModeObj", &modes);
  auto& tdm = tdmObj.AddComponent<game::TDMMode>();
  const TeamMatchInfo& team = content->teamMatch;
  tdm.TotalKillCountToWin = team.target;
  tdm.perKillScore = team.perKillScore;
  tdm.friendsAi = FriendTemplate(content);
  tdm.noOfFriendsToSpawn = team.friendCount;
  tdm.noOfEnemiesToSpawn = team.animalCount;
  for (int species : team.animalSpecies) tdm.enemyAi.push_back(animals[static_cast<std::size_t>(species)]);
  tdm.friendsAiSpawnPoint = SpawnPoints(scene, tdmObj, "FriendSpawn", team.friendSpawnPoints);
  tdm.enemyAiSpawnPoint = SpawnPoints(scene, tdmObj, "AnimalSpawn", team.animalSpawnPoints);
  tdm.playerSpawnPoint = SpawnPoints(scene, tdmObj, "PlayerSpawn", team.playerSpawnPoints);
  // The helper works on lists, so the single start position is wrapped in a list of one. That is
  // also why front() always has an element here. The object ends up named "PlayerStart0".
  tdm.playerPosition = SpawnPoints(scene, tdmObj, "PlayerStart", {team.playerStart}).front();
  tdm.secondCamera = &secondCamera;
  tdmObj.SetActive(false);
  parts.tdmObj = &tdmObj;
  parts.tdm = &tdm;
}

ModeParts BuildModes(engine::Scene& scene, const std::shared_ptr<const Content>& content, const HuntWorld& world,
                     const Cameras& cameras) {
  // The templates are made once and shared by the three modes, in species order, which the mode
  // builders rely on when they index by species number.
  const auto animals = AnimalTemplates(content);
  GameObject& modes = scene.CreateObject("Modes");
  ModeParts parts;
  BuildCareer(scene, modes, *content, world, animals, parts);
  BuildFreeMode(scene, modes, *content, animals, parts);
  BuildTeamMatch(scene, modes, content, animals, *cameras.second, parts);
  return parts;
}

/// The HUD and the panels that sit over play: the controls, the mode counters, the car controls, the fade and
/// the briefing.
struct HudParts {
  // Filled in stages by BuildHud, BuildControls and BuildModeHuds. The pointers are borrowed from
  // the scene and end up in the match controller, the player script and the crosshair.
  GameObject* hud = nullptr;
  GameObject* pauseBtn = nullptr;
  engine::Image* healthFill = nullptr;
  engine::Text* coinsText = nullptr;
  GameObject* controls = nullptr;
  GameObject* grenadeBtn = nullptr;
  engine::Text* grenadeCount = nullptr;
  GameObject* flashLightBtn = nullptr;
  minimap::Minimap* minimap = nullptr;
  GameObject* careerHud = nullptr;
  engine::Text* levelNoText = nullptr;
  engine::Text* careerKilled = nullptr;
  GameObject* freeHud = nullptr;
  engine::Text* freeKilled = nullptr;
  GameObject* tdmHud = nullptr;
  engine::Text* playerScore = nullptr;
  engine::Text* enemyScore = nullptr;
  GameObject* revivePanel = nullptr;
  GameObject* carControls = nullptr;
  GameObject* sitInButton = nullptr;
  GameObject* fadeoutPanel = nullptr;
  GameObject* messagePanel = nullptr;
  engine::Text* messageText = nullptr;
};

/// The player's controls: fire, reload, grenade with its count, and the flashlight (shown for a gun with one).
void BuildControls(HudParts& parts, fps::WeaponSet& weapons) {
  // A single full-screen parent for all the buttons for play on foot, so one switch hides them
  // together. The crosshair uses this same object to know when it may show.
  GameObject& controls = MakeRect(*parts.hud, "Controls", {kStretch, {}, {}});
  auto& fireBtn = MakeButton(controls, "FireBtn", {kBottomRight, {-140, 150}, {150, 150}}, "Fire", weapons, "Fire");
  fireBtn.GetComponent<engine::Image>()->sprite = "round button";  // the thumb's big round trigger
  MakeButton(controls, "ReloadBtn", {kBottomRight, {-300, 90}, {110, 80}}, "Reload", weapons, "Reload");
  auto& grenadeBtn =
      MakeButton(controls, "GrenadeBtn", {kBottomRight, {-300, 200}, {110, 90}}, "Grenade", weapons, "ThrowGrenade");
  // Attached to the button, at its top right corner, so the count vanishes along with it.
  parts.grenadeCount = &MakeLabel(grenadeBtn.gameObject(), "CountText", {{1, 1}, {-14, -14}, {40, 30}}, "0", 22);
  auto& flashBtn = MakeButton(controls, "FlashLightBtn", {kBottomRight, {-140, 320}, {110, 80}}, "Light", weapons,
                              "ToggleFlashlight");
  // Hidden from the start; the player script receives this button in WireMatchController.
  flashBtn.gameObject().SetActive(false);
  parts.controls = &controls;
  parts.grenadeBtn = &grenadeBtn.gameObject();
  parts.flashLightBtn = &flashBtn.gameObject();
}

/// Each mode's counters, shown by the match for its own mode; the team match's revive countdown.
void BuildModeHuds(GameObject& canvas, HudParts& parts, const ModeParts& modes) {
  // The counters go under the HUD while the revive panel goes on the canvas, so hiding the HUD
  // does not take the countdown with it.
  GameObject& hud = *parts.hud;
  parts.careerHud = &MakeRect(hud, "CareerHud", {kStretch, {}, {}}, false);
  parts.levelNoText = &MakeLabel(*parts.careerHud, "LevelNoText", {kTop, {0, -40}, {360, 44}}, "Level No :", 30);
  parts.careerKilled = &MakeLabel(*parts.careerHud, "KilledNoText", {kTop, {0, -88}, {360, 44}}, "0/0", 30);

  parts.freeHud = &MakeRect(hud, "FreeHud", {kStretch, {}, {}}, false);
  // Handed straight to the free mode's controller and not kept in the parts, which is one reason
  // the modes have to be built before the HUD. The revive labels below are passed to the team
  // match the same way.
  modes.free->timerText = &MakeLabel(*parts.freeHud, "TimerText", {kTop, {0, -40}, {360, 44}}, "00:00", 30);
  parts.freeKilled = &MakeLabel(*parts.freeHud, "KilledNoText", {kTop, {0, -88}, {360, 44}}, "0", 30);

  parts.tdmHud = &MakeRect(hud, "TdmHud", {kStretch, {}, {}}, false);
  parts.playerScore = &MakeLabel(*parts.tdmHud, "PlayerScoreText", {kTop, {-130, -40}, {220, 44}}, "0", 34);
  parts.enemyScore = &MakeLabel(*parts.tdmHud, "EnemyScoreText", {kTop, {130, -40}, {220, 44}}, "0", 34);
  GameObject& revivePanel = MakeImage(canvas, "RevivePanel", {kCenter, {0, 120}, {420, 160}}, colors::kPanel, false);
  revivePanel.GetComponent<engine::Image>()->sprite = "panel";
  MakeLabel(revivePanel, "Title", {kTop, {0, -35}, {400, 44}}, "Back in", 30);
  modes.tdm->revivePanel = &revivePanel;
  modes.tdm->reviveTimerText = &MakeLabel(revivePanel, "TimerText", {kCenter, {0, -20}, {200, 70}}, "5", 56);
  parts.revivePanel = &revivePanel;
}

// Needs the match controller, the player's weapons and the mode controllers to exist already,
// since buttons are bound to the first two and labels are given to the last.
HudParts BuildHud(GameObject& canvas, GameManager& gm, const PlayerParts& player, const ModeParts& modes) {
  HudParts parts;
  GameObject& hud = MakeRect(canvas, "HUD", {kStretch, {}, {}});
  // Set before anything else, because BuildControls and BuildModeHuds take their parent from this
  // field.
  parts.hud = &hud;
  parts.pauseBtn =
      &MakeButton(hud, "PauseBtn", {kTopRight, {-60, -60}, {90, 90}}, "II", gm, "PauseBtnFunc").gameObject();
  GameObject& healthBack = MakeImage(hud, "HealthBarBack", {kTopLeft, {190, -40}, {320, 30}}, colors::kDim);
  GameObject& healthBar = MakeImage(healthBack, "HealthBar", {kStretch, {}, {}}, {0.2f, 0.85f, 0.3f, 1});
  parts.healthFill = healthBar.GetComponent<engine::Image>();
  // With the filled type the bar can show part of its width by a fill amount, so the image does
  // not have to be resized as health drops.
  parts.healthFill->type = engine::Image::Type::Filled;
  parts.coinsText = &MakeLabel(hud, "CoinsText", {kTopRight, {-250, -60}, {220, 50}}, "0", 32);
  BuildControls(parts, *player.weapons);
  parts.minimap = BuildMinimapHud(hud, *player.inner, 80).map;
  BuildModeHuds(canvas, parts, modes);

  parts.carControls = &MakeRect(hud, "CarControls", {kStretch, {}, {}}, false);
  // Sits at the same spot as the fire button. That works because the car controls replace the
  // controls for play on foot instead of appearing beside them.
  MakeButton(*parts.carControls, "ExitCarBtn", {kBottomRight, {-140, 150}, {150, 110}}, "Get Out", gm, "OutInCar");
  // A child of the HUD, not of the controls. Centred at 460 and 120 high, it covers 400 to 520 and
  // so stays 40 units above the flashlight button, which ends at 360.
  parts.sitInButton =
      &MakeButton(hud, "SitInButton", {kBottomRight, {-140, 460}, {120, 120}}, "Drive", gm, "SitInCar").gameObject();
  parts.sitInButton->SetActive(false);
  parts.fadeoutPanel = &MakeImage(canvas, "FadeoutPanel", {kStretch, {}, {}}, colors::kDim, false);
  parts.fadeoutPanel->AddComponent<game::ScreenFade>();

  // The mission briefing, shown in career and team matches until OK.
  // Narrow enough to clear the controls at the right edge in a 4:3 window.
  parts.messagePanel = &MakeImage(canvas, "MessagePanel", {kCenter, {0, 0}, {680, 380}}, colors::kPanel, false);
  parts.messagePanel->GetComponent<engine::Image>()->sprite = "panel";
  parts.messageText = &MakeLabel(*parts.messagePanel, "MessageText", {kCenter, {0, 50}, {600, 200}}, "", 30);
  MakeButton(*parts.messagePanel, "OKBtn", {kCenter, {0, -120}, {240, 70}}, "OK", gm, "OK");
  return parts;
}

/// The head shots, kills and coins of a match's end, each a caption and a figure on the panel's card.
struct MatchFigures {
  engine::Text* headShots = nullptr;
  engine::Text* kills = nullptr;
  engine::Text* coins = nullptr;
};

// Shared by the time-up and death panels so both show the same three rows, 50 units apart. The
// last row ends at -42 and the leave buttons at -100 begin at -65, so the rows cannot move down
// much without touching them.
MatchFigures AddMatchFigures(GameObject& panel) {
  GameObject& card = *panel.FindChild("Card");
  MakeLabel(card, "HeadShotCaption", {kCenter, {-120, 80}, {260, 44}}, "Head shots");
  MatchFigures figures;
  figures.headShots = &MakeLabel(card, "HeadShotText", {kCenter, {120, 80}, {200, 44}}, "0");
  MakeLabel(card, "TotalKilledCaption", {kCenter, {-120, 30}, {260, 44}}, "Kills");
  figures.kills = &MakeLabel(card, "TotalKilledText", {kCenter, {120, 30}, {200, 44}}, "0");
  MakeLabel(card, "TotalEarningsCaption", {kCenter, {-120, -20}, {260, 44}}, "Coins");
  figures.coins = &MakeLabel(card, "TotalEarningsText", {kCenter, {120, -20}, {200, 44}}, "0");
  return figures;
}

/// The pause menu and the panels that end a match, with the labels the match controller fills in.
struct ResultPanels {
  // Some labels are missing here on purpose: the fail reason and the death panel's figures are set
  // on the match controller directly while the panels are built.
  GameObject* pause = nullptr;
  GameObject* complete = nullptr;
  engine::Text* headShotText = nullptr;
  engine::Text* totalKill = nullptr;
  GameObject* fail = nullptr;
  GameObject* timeUp = nullptr;
  engine::Text* timeUpHeadShots = nullptr;
  engine::Text* timeUpKills = nullptr;
  engine::Text* timeUpEarnings = nullptr;
  GameObject* die = nullptr;
  GameObject* winLoss = nullptr;
  GameObject* youWin = nullptr;
  GameObject* youLose = nullptr;
  engine::Text* winLossPlayer = nullptr;
  engine::Text* winLossEnemy = nullptr;
  engine::Text* winLossCoins = nullptr;
};

ResultPanels BuildResultPanels(GameObject& canvas, GameManager& gm) {
  ResultPanels panels;
  panels.pause = &MakeResultPanel(canvas, "PausePanel", "Paused");
  MakeButton(*panels.pause->FindChild("Card"), "ResumeBtn", {kCenter, {0, 40}, {300, 70}}, "Resume", gm,
             "ResumeBtnFunc");
  // The resume button reaches down to 5 and this row starts at -55, so the two stay clearly apart.
  AddLeaveButtons(*panels.pause, gm, -90);

  panels.complete = &MakeResultPanel(canvas, "CompletePanel", "Level Complete");
  GameObject& completeCard = *panels.complete->FindChild("Card");
  // This panel lays out its own rows instead of calling AddMatchFigures, as it shows no coins and
  // needs room for the next button.
  panels.headShotText = &MakeLabel(completeCard, "HeadShotText", {kCenter, {120, 70}, {200, 44}}, "0");
  MakeLabel(completeCard, "HeadShotCaption", {kCenter, {-120, 70}, {260, 44}}, "Head shots");
  panels.totalKill = &MakeLabel(completeCard, "TotalKillText", {kCenter, {120, 20}, {200, 44}}, "0");
  MakeLabel(completeCard, "TotalKillCaption", {kCenter, {-120, 20}, {260, 44}}, "Kills");
  MakeButton(completeCard, "NextBtn", {kCenter, {0, -70}, {300, 70}}, "Next", gm, "NextBtnFunc");
  // Added by hand, since AddLeaveButtons would also bring a retry button, which a completed level
  // does not offer.
  MakeButton(completeCard, "MainMenuBtn", {kCenter, {-170, -160}, {260, 60}}, "Main Menu", gm, "MainMenuBtnFunc");
  MakeButton(completeCard, "RateBtn", {kCenter, {170, -160}, {260, 60}}, "Rate Us", gm, "RateUs");

  panels.fail = &MakeResultPanel(canvas, "FailPanel", "Level Failed");
  gm.failReasonText = &MakeLabel(*panels.fail->FindChild("Card"), "ReasonText", {kCenter, {0, 40}, {600, 44}}, "");
  AddLeaveButtons(*panels.fail, gm, -90);
  AddWatchAdButton(*panels.fail, "Revive", "Watch Ad: Revive", 10);

  panels.timeUp = &MakeResultPanel(canvas, "TimeUpPanel", "Time Up");
  const MatchFigures timeUpFigures = AddMatchFigures(*panels.timeUp);
  panels.timeUpHeadShots = timeUpFigures.headShots;
  panels.timeUpKills = timeUpFigures.kills;
  panels.timeUpEarnings = timeUpFigures.coins;
  // The figures, then the leave buttons, then the watch-ad offer along the card's foot, each clear of the next.
  AddLeaveButtons(*panels.timeUp, gm, -100);
  AddWatchAdButton(*panels.timeUp, "Time", "Watch Ad: +60 Seconds", -185);

  panels.die = &MakeResultPanel(canvas, "PlayerDiePanel", "You Died");
  const MatchFigures dieFigures = AddMatchFigures(*panels.die);
  gm.diePanelHeadShotText = dieFigures.headShots;
  gm.diePanelKillsText = dieFigures.kills;
  gm.diePanelCoinsText = dieFigures.coins;
  // The figures, then the leave buttons, then the watch-ad offer along the card's foot, each clear of the next.
  AddLeaveButtons(*panels.die, gm, -100);
  AddWatchAdButton(*panels.die, "Revive", "Watch Ad: Revive", -185);

  // The headline is left empty because the two titles below occupy exactly its place and size.
  panels.winLoss = &MakeResultPanel(canvas, "WinLossPanel", "");
  GameObject& winLossCard = *panels.winLoss->FindChild("Card");
  panels.youWin = &MakeLabel(winLossCard, "YouWin", {kTop, {0, -50}, {640, 70}}, "You Win", 44).gameObject();
  // Both titles start hidden, as they overlap: the outcome decides which one is shown.
  panels.youWin->SetActive(false);
  panels.youLose = &MakeLabel(winLossCard, "YouLose", {kTop, {0, -50}, {640, 70}}, "You Lose", 44).gameObject();
  panels.youLose->SetActive(false);
  panels.winLossPlayer = &MakeLabel(winLossCard, "PlayerScoreText", {kCenter, {-120, 40}, {200, 60}}, "0", 40);
  panels.winLossEnemy = &MakeLabel(winLossCard, "EnemyScoreText", {kCenter, {120, 40}, {200, 60}}, "0", 40);
  panels.winLossCoins = &MakeLabel(winLossCard, "CoinsText", {kCenter, {0, -30}, {300, 44}}, "0");
  AddLeaveButtons(*panels.winLoss, gm, -130);
  return panels;
}

/// The aiming mark: on foot and in play only, so hidden by every panel over play.
void BuildCrosshair(const HudParts& hud, const ResultPanels& panels) {
  // The component sits on this full-screen holder and the visible mark is its child, so the mark
  // can be switched off while the object with the component stays on.
  GameObject& crosshairObject = MakeRect(*hud.hud, "Crosshair", {kStretch, {}, {}});
  auto& crosshair = crosshairObject.AddComponent<fps::Crosshair>();
  crosshair.mark = &MakeCrosshairMark(crosshairObject);
  crosshair.onlyWith = hud.controls;
  // A new panel that covers play has to be added to this list, or the mark would show through with
  // it open. Each pointer is dereferenced, so all of these panels must have been built.
  for (GameObject* panel : {panels.pause, hud.messagePanel, panels.complete, panels.fail, panels.timeUp, panels.die,
                            panels.winLoss, hud.revivePanel})
    crosshair.hiddenBy.emplace_back(*panel);
}

/// The match controller's scene fields, and the player script's controls.
void WireMatchController(GameManager& gm, const PlayerParts& player, const Cameras& cameras,
                         const std::vector<engine::Ref<GameObject>>& cars, const ModeParts& modes, const HudParts& hud,
                         const ResultPanels& panels, const Services& services) {
  // Nothing is created in this function except the popup template; it copies pointers. It
  // therefore has to run after all the builders whose structs it receives.
  gm.coinsText = hud.coinsText;
  gm.player = player.root;
  gm.playerInner = player.inner;
  gm.control = hud.controls;
  gm.playerHealthBar = hud.healthFill;
  gm.pauseBtn = hud.pauseBtn;
  gm.pausePanel = panels.pause;
  gm.messagePanel = hud.messagePanel;
  gm.messageText = hud.messageText;
  gm.completeCam = cameras.complete;
  gm.playerDiePanel = panels.die;

  // Career.
  gm.Levels_CareerModeObj = modes.careerObj;
  gm.careerModeUiStuff = {hud.careerHud, hud.messagePanel};
  gm.levelNoText = hud.levelNoText;
  gm.careerMode_killedNoText = hud.careerKilled;
  gm.careerMode_completePanel = panels.complete;
  gm.headShotText = panels.headShotText;
  gm.levelCompletedTotalKill = panels.totalKill;
  gm.careerMode_failPanel = panels.fail;
  // Free mode.
  gm.freeModeObj = modes.freeObj;
  gm.freeModeUiStuff = {hud.freeHud};
  gm.freeMode_killedNoText = hud.freeKilled;
  gm.timeUpPanel = panels.timeUp;
  gm.timeUpPanelheadShotText = panels.timeUpHeadShots;
  gm.timeUpTotalKilledText = panels.timeUpKills;
  gm.timeUpTotalEarningsText = panels.timeUpEarnings;
  // Team match.
  gm.tdmModeObj = modes.tdmObj;
  gm.tdmModeUIStuff = {hud.tdmHud, hud.messagePanel};
  gm.playerScoreText = hud.playerScore;
  gm.enemyScoreText = hud.enemyScore;
  gm.win_LossPanel = panels.winLoss;
  gm.youWin = panels.youWin;
  gm.youLose = panels.youLose;
  gm.win_LossPanel_PlayerScoreText = panels.winLossPlayer;
  gm.win_LossPanel_EnemyScoreText = panels.winLossEnemy;
  gm.win_LossPanel_CoinsText = panels.winLossCoins;

  // Cars.
  gm.cars = cars;
  // Starts out as the player's root, so the field already refers to an existing object before a
  // car is chosen.
  gm.playerPosition = player.root;  // until the selected car is shown
  gm.sitInButton = hud.sitInButton;
  gm.carCamera = cameras.car;
  gm.carControls = hud.carControls;
  gm.fadeoutPanel = hud.fadeoutPanel;

  gm.scoreText3d = MakePopupTemplate();
  gm.playerCam = player.camera;
  gm.weapons = player.weapons;
  gm.map = hud.minimap;
  gm.registry = services.registry;
  // The script was made in BuildPlayer, before there was a HUD, so its buttons and count label can
  // only be filled in now.
  player.script->grenadeBtn = hud.grenadeBtn;
  player.script->flashLightBtn = hud.flashLightBtn;
  player.script->noOfGrenadesText = hud.grenadeCount;
}

}  // namespace

void BuildGamePlay(engine::Scene& scene, const std::shared_ptr<const Content>& content) {
  engine::Engine& engine = scene.engine();
  // Kept until the end of the build because the night look needs this light and these settings
  // together with all the cameras.
  const Sky sky = BuildSky(scene);
  const HuntWorld world = BuildHuntWorld(scene, *content);
  BuildSound(scene, *content);
  const Services services = BuildServices(scene, content->map);
  const PlayerParts player = BuildPlayer(scene, *content, services);
  const Cameras cameras = BuildCameras(scene);
  const std::vector<engine::Ref<GameObject>> cars = BuildCars(scene, *content);
  const ModeParts modes = BuildModes(scene, content, world, cameras);

  // The match controller, created before the HUD so the buttons can bind to it; its Awake runs once the
  // whole scene is built.
  auto& gm = scene.CreateObject("GameManager").AddComponent<GameManager>();
  GameObject& canvas = MakeCanvas(scene, "Canvas");
  // Comes after the modes and the player, whose controllers and weapons the HUD binds to.
  const HudParts hud = BuildHud(canvas, gm, player, modes);
  const ResultPanels panels = BuildResultPanels(canvas, gm);
  // Has to follow both the HUD and the result panels, as the mark refers to objects from each.
  BuildCrosshair(hud, panels);
  BuildCombatHud(*hud.hud, *player.inner, *player.camera, *player.weapons);
  AddMatchPromoBanners(canvas);
  BuildMatchSettings(canvas, *player.inner, gm);  // last of the canvas: its sounds manager clicks every button

  gm.modes = {modes.career, modes.free, modes.tdm};
  // Searches the list assigned just above, so the two lines cannot be swapped. The field is null
  // if the stored name fits none of the three modes.
  gm.liveMode = SelectedMode(engine, gm.modes);
  gm.levelCount = static_cast<int>(content->levels.size());
  // Placed after all four cameras have been made, because each gets the night background,
  // including those still switched off.
  if (NightLevel(engine, *content))
    ApplyNightLook(*sky.sun, *sky.settings, {player.camera, cameras.complete, cameras.car, cameras.second});
  WireMatchController(gm, player, cameras, cars, modes, hud, panels, services);
  // Runs near the end so that the triggers of the world and the cars already exist; a volume
  // created after this call would get no marker.
  AddDebugMarkers(scene);
  AddAdManager(scene);
}

}  // namespace scenes
