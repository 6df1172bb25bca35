#include "scenes/FrontScenes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Engine.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Texture.h"
#include "game/core/StoredKeys.h"
#include "game/frontend/BackdropCamera.h"
#include "game/frontend/FirstTimeLoading.h"
#include "game/frontend/Loading.h"
#include "game/frontend/LoadingSync.h"
#include "game/frontend/MainMenuScript.h"
#include "game/frontend/SceneLink.h"
#include "game/frontend/ShopDetails.h"
#include "game/frontend/Showroom.h"
#include "packages/fps/GunModel.h"
#include "scenes/AdManagerObject.h"
#include "scenes/ConsentScreens.h"
#include "scenes/HuntWorld.h"
#include "scenes/PromoBanners.h"
#include "scenes/RewardPanels.h"
#include "scenes/SceneKit.h"
#include "scenes/SettingsPanels.h"
#include "scenes/WorldLooks.h"
#include "scenes/content/Content.h"

namespace scenes {

using engine::GameObject;

namespace {

constexpr engine::Color kBackdrop{0.06f, 0.12f, 0.08f, 0.35f};
constexpr engine::Color kBarBack{0, 0, 0, 0.5f};
constexpr engine::Color kBarFill{0.45f, 0.85f, 0.35f, 1};
constexpr engine::Color kStand{0.1f, 0.14f, 0.11f, 0.9f};
// Cards over other screens are opaque, so what lies under them cannot show through the text.
constexpr engine::Color kCard{0.11f, 0.15f, 0.12f, 1};

/// A horizontal bar: a dim track with a filled image over it. Returns the fill.
engine::Image& MakeBar(GameObject& parent, const std::string& name, Place place) {
  GameObject& track = MakeImage(parent, name, place, kBarBack);
  GameObject& fill = MakeImage(track, "Fill", {kStretch, {}, {}}, kBarFill);
  auto& image = *fill.GetComponent<engine::Image>();
  image.type = engine::Image::Type::Filled;
  image.fillMethod = engine::Image::FillMethod::Horizontal;
  image.SetFillAmount(0);  // bars start empty; the self-filling one counts up from here
  return image;
}

/// A labelled rating bar at height y of a details column.
engine::Image& MakeRating(GameObject& parent, const std::string& name, const std::string& caption, float y) {
  engine::Text& label = MakeLabel(parent, name + "Label", {kCenter, {-150, y}, {170, 40}}, caption, 26);
  label.alignment = engine::TextAlignment::MiddleLeft;
  return MakeBar(parent, name, {kCenter, {90, y}, {280, 24}});
}

/// A screen: a full-canvas rectangle with its title at the top.
GameObject& MakeScreen(GameObject& canvas, const std::string& name, const std::string& title, bool active = false) {
  GameObject& screen = MakeRect(canvas, name, {kStretch, {}, {}}, active);
  MakeLabel(screen, "Title", {{0.5f, 1}, {0, -70}, {700, 70}}, title, 52);
  return screen;
}

void BackButton(GameObject& screen, game::MainMenuScript& menu) {
  MakeButton(screen, "BackBtn", {kTopLeft, {100, -45}, {160, 56}}, "Back", menu, "Back");
}

/// The shop's rating bars honour the numbers the gun fires with: power is damage per second, damage
/// the hit of one shot (all pellets), accuracy the spread, range the reach.
void RateGun(const GunInfo& gun, game::GunDetails& rating) {
  const float shot = gun.damage * static_cast<float>(gun.pellets);
  rating.power = std::clamp(shot * gun.fireRate / 150.0f, 0.05f, 1.0f);
  rating.range = std::clamp(gun.range / 600.0f, 0.05f, 1.0f);
  rating.accuracy = std::clamp(1.0f - gun.spreadDegrees / 8.0f, 0.05f, 1.0f);
  rating.damage = std::clamp(shot / 120.0f, 0.05f, 1.0f);
}

// The screens of the menu, each built onto the canvas and wired into the controller.

void BuildMainScreen(GameObject& canvas, game::MainMenuScript& menu, const std::string& product) {
  GameObject& screen = MakeScreen(canvas, "MainScreen", product, true);
  menu.mainScreen = screen;
  MakeButton(screen, "PlayBtn", {kCenter, {0, 110}, {380, 84}}, "Play", menu, "MainMenuPlayBtn");
  MakeButton(screen, "ShopBtn", {kCenter, {0, 10}, {380, 72}}, "Shop", menu, "ShopBtn");
  MakeButton(screen, "RateBtn", {kCenter, {-100, -80}, {180, 64}}, "Rate Us", menu, "RateUs");
  MakeButton(screen, "MoreGamesBtn", {kCenter, {100, -80}, {180, 64}}, "More Games", menu, "MoreGames");
  MakeButton(screen, "ExitBtn", {kCenter, {0, -170}, {380, 64}}, "Exit", menu, "Exit");
  // The daily reward and the spin wheel open their own panels (their components come separately).
  MakeButton(screen, "DailyRewardBtn", {{0, 0.5f}, {140, 60}, {220, 64}}, "Daily Reward", menu, "OpenScreen",
             std::string("DailyReward"));
  MakeButton(screen, "SpinWheelBtn", {{0, 0.5f}, {140, -30}, {220, 64}}, "Spin Wheel", menu, "OpenScreen",
             std::string("SpinWheel"));
}

void BuildModeScreen(GameObject& canvas, game::MainMenuScript& menu) {
  GameObject& screen = MakeScreen(canvas, "ModeSelection", "Choose a Mode");
  menu.modeSelectionScreen = screen;
  BackButton(screen, menu);
  struct ModeButton {
    const char* name;
    const char* label;
    const char* mode;
    float x;
  };
  for (const ModeButton& b :
       {ModeButton{"CareerBtn", "Career", "CareerMode", -330}, ModeButton{"FreeBtn", "Free Hunt", "FreeMode", 0},
        ModeButton{"TDMBtn", "Team Match", "TDMMode", 330}})
    MakeButton(screen, b.name, {kCenter, {b.x, 40}, {300, 130}}, b.label, menu, "ModeSelection_SelectMode",
               std::string(b.mode));
  engine::Button& play =
      MakeButton(screen, "PlayBtn", {kCenter, {0, -200}, {300, 80}}, "Play", menu, "ModeSelection_PlayBtn");
  menu.modeSelectionPlayBtn = play;
}

void BuildLevelScreen(GameObject& canvas, game::MainMenuScript& menu) {
  GameObject& screen = MakeScreen(canvas, "LevelSelection", "Choose a Level");
  menu.levelSelectionScreen = screen;
  BackButton(screen, menu);
  menu.highlightedSprite = {"button", {1.0f, 0.92f, 0.35f, 1}};
  menu.simpleSprite = {"button", colors::kButton};
  for (int i = 0; i < Content::kCareerLevels; ++i) {
    const float x = -340.0f + 170.0f * static_cast<float>(i % 5);
    const float y = 140.0f - 125.0f * static_cast<float>(i / 5);
    engine::Button& button = MakeButton(screen, "Level" + std::to_string(i + 1), {kCenter, {x, y}, {140, 100}},
                                        std::to_string(i + 1), menu, "LevelSelection_SelectLevel", i);
    button.interactable = false;  // locked until the career reaches it
    // A padlock bar across the bottom of a locked level, hidden once it is unlocked.
    GameObject& lock =
        MakeImage(button.gameObject(), "Lock", {{0.5f, 0}, {0, 14}, {120, 20}}, {0.1f, 0.1f, 0.1f, 0.85f});
    MakeLabel(lock, "Text", {kStretch, {}, {}}, "locked", 16);
    menu.levelButtons.emplace_back(button);
  }
  engine::Button& play =
      MakeButton(screen, "PlayBtn", {kCenter, {0, -265}, {280, 70}}, "Play", menu, "LevelSelection_PlayBtn");
  play.interactable = false;  // until a level is picked
  menu.levelSelectionPlayBtn = play;
}

void BuildTimeScreen(GameObject& canvas, game::MainMenuScript& menu) {
  GameObject& screen = MakeScreen(canvas, "TimeSelection", "Match Length");
  menu.freeModeTimeSelectionScreen = screen;
  BackButton(screen, menu);
  menu.timeInSeconds = 60;
  menu.minusBtn = MakeButton(screen, "MinusBtn", {kCenter, {-240, 40}, {120, 110}}, "-", menu,
                             "ModeSelection_TimeSelection", std::string("Minus"));
  MakeButton(screen, "PlusBtn", {kCenter, {240, 40}, {120, 110}}, "+", menu, "ModeSelection_TimeSelection",
             std::string("Plus"));
  MakeImage(screen, "TimeBack", {kCenter, {0, 40}, {300, 110}}, kStand);
  menu.timeText = MakeLabel(screen, "TimeText", {kCenter, {0, 40}, {300, 110}}, "01:00", 72);
  menu.timeStartBtn =
      MakeButton(screen, "StartBtn", {kCenter, {0, -200}, {300, 80}}, "Start", menu, "ModeSelection_FreModeStartBtn");
}

/// The left half of a shop screen, between the arrows: a window onto the showroom, where the shown item's
/// model turns (BuildShowroom).
GameObject& MakeStand(GameObject& panel, const std::string& name) {
  return MakeRect(panel, name, {kCenter, {-260, 20}, {420, 290}});
}

void BuildWeaponScreen(GameObject& canvas, game::MainMenuScript& menu, const Content& content) {
  engine::Engine& engine = canvas.engine();
  GameObject& screen = MakeScreen(canvas, "WeaponSelection", "Weapons");
  menu.gunSelectionScreen = screen;
  BackButton(screen, menu);
  // The tabs sit over the stand; the open tab is tinted grey, the other white, so their captions are dark.
  menu.gunSelection_gunBtn =
      MakeButton(screen, "GunTabBtn", {{0.5f, 1}, {-365, -150}, {190, 56}}, "Guns", menu, "WeaponSelection");
  menu.gunSelection_grenadeBtn = MakeButton(screen, "GrenadeTabBtn", {{0.5f, 1}, {-155, -150}, {190, 56}}, "Grenades",
                                            menu, "WeaponSelection_TurnOnGrenade");
  for (engine::Button* tab : {menu.gunSelection_gunBtn.Get(), menu.gunSelection_grenadeBtn.Get()})
    tab->gameObject().FindChild("Label")->GetComponent<engine::Text>()->color = {0.1f, 0.12f, 0.1f, 1};
  GameObject& gunPanel = MakeRect(screen, "GunScreen", {kStretch, {}, {}});
  menu.gunSelection_gunScreen = gunPanel;
  GameObject& stand = MakeStand(gunPanel, "GunsRoot");
  menu.gunsRoot = stand;
  for (std::size_t i = 0; i < content.guns.size(); ++i) {
    const GunInfo& info = content.guns[i];
    GameObject& gun = MakeRect(stand, "Gun" + std::to_string(i), {kStretch, {}, {}}, false);
    RateGun(info, gun.AddComponent<game::GunDetails>());
    menu.guns.emplace_back(gun);
    menu.gunsPrice.push_back(info.price);
    menu.gunNames.push_back(info.name);
  }
  MakeButton(gunPanel, "LeftBtn", {kCenter, {-510, 20}, {64, 90}}, "<", menu, "WeaponSelection_Right_LeftBtnFunc",
             std::string("Left"));
  MakeButton(gunPanel, "RightBtn", {kCenter, {-10, 20}, {64, 90}}, ">", menu, "WeaponSelection_Right_LeftBtnFunc",
             std::string("Right"));
  GameObject& details = MakeRect(gunPanel, "Details", {kCenter, {300, 0}, {480, 460}});
  menu.gunNameText = MakeLabel(details, "GunName", {kCenter, {0, 170}, {460, 56}}, "", 40);
  menu.power = MakeRating(details, "Power", "Power", 100);
  menu.range = MakeRating(details, "Range", "Range", 50);
  menu.accuracy = MakeRating(details, "Accuracy", "Accuracy", 0);
  menu.damage = MakeRating(details, "Damage", "Damage", -50);
  GameObject& buy =
      MakeButton(details, "BuyBtn", {kCenter, {0, -160}, {280, 76}}, "", menu, "WeaponSelection_BuyGunBtn")
          .gameObject();
  // The buy button carries the price: "Buy" over the number.
  buy.FindChild("Label")->SetActive(false);
  MakeLabel(buy, "BuyText", {kCenter, {-60, 0}, {120, 60}}, "Buy", 32);
  menu.gunSelection_GunPriceText = MakeLabel(buy, "Price", {kCenter, {60, 0}, {140, 60}}, "", 32);
  menu.gunSelection_BuyBtn = *buy.GetComponent<engine::Button>();
  engine::Button& play =
      MakeButton(details, "PlayBtn", {kCenter, {0, -160}, {280, 76}}, "Play", menu, "WeaponSelection_PlayBtn");
  play.onClick.push_back({engine::Ref<engine::Component>(&menu), "ContinueToCars", {}});
  menu.gunSelection_PlayBtn = play;

  GameObject& grenadePanel = MakeRect(screen, "GrenadeScreen", {kStretch, {}, {}}, false);
  menu.gunSelection_grenadeScreen = grenadePanel;
  GameObject& grenadeStand = MakeStand(grenadePanel, "GrenadeStand");
  menu.grenade = MakeRect(grenadeStand, "Grenade", {kStretch, {}, {}});
  GameObject& grenadeDetails = MakeRect(grenadePanel, "Details", {kCenter, {300, 0}, {480, 460}});
  MakeLabel(grenadeDetails, "Name", {kCenter, {0, 170}, {460, 56}}, GrenadeInfo::kName, 40);
  MakeLabel(grenadeDetails, "PriceLabel", {kCenter, {-80, 80}, {200, 44}}, "Price", 28);
  menu.grenadePrice = content.grenade.price;
  menu.grenadePriceText = MakeLabel(grenadeDetails, "PriceText", {kCenter, {80, 80}, {160, 44}}, "", 28);
  MakeLabel(grenadeDetails, "OwnedLabel", {kCenter, {-80, 20}, {200, 44}}, "Owned", 28);
  // Until a grenade is bought on this visit the label shows what the store holds.
  menu.grenadesText = MakeLabel(grenadeDetails, "GrenadesText", {kCenter, {80, 20}, {160, 44}},
                                std::to_string(engine.store().GetInt(game::keys::NoOfGrenades)), 28);
  MakeButton(grenadeDetails, "BuyBtn", {kCenter, {0, -160}, {280, 76}}, "Buy Grenade", menu,
             "WeaponSelection_BuyGanades");
}

void BuildCarScreen(GameObject& canvas, game::MainMenuScript& menu, const Content& content) {
  GameObject& screen = MakeScreen(canvas, "CarSelection", "Cars");
  menu.carSelectionScreen = screen;
  BackButton(screen, menu);
  // The stand is a window onto the showroom: the car's model turns behind it (BuildShowroom).
  GameObject& stand = MakeRect(screen, "Car", {kCenter, {-260, 20}, {420, 290}});
  menu.car = stand;
  for (std::size_t i = 0; i < content.cars.size(); ++i) {
    const CarInfo& info = content.cars[i];
    GameObject& car = MakeRect(stand, "Car" + std::to_string(i), {kStretch, {}, {}}, false);
    auto& specs = car.AddComponent<game::CarSpecifications>();
    specs.carName = info.name;
    // Top speed in tenths of a unit per second and acceleration in hundredths fill the speed and power bars.
    specs.carSpeed = static_cast<int>(std::lround(info.maxSpeed * 10));
    specs.carPower = static_cast<int>(std::lround(info.acceleration * 100));
    specs.carBrake = info.brake;
    menu.cars.emplace_back(car);
    menu.carPrice.push_back(info.price);
  }
  menu.previousButton = MakeButton(screen, "PreviousBtn", {kCenter, {-510, 20}, {64, 90}}, "<", menu, "PreviousCar");
  menu.nextButton = MakeButton(screen, "NextBtn", {kCenter, {-10, 20}, {64, 90}}, ">", menu, "NextCar");
  GameObject& details = MakeRect(screen, "Details", {kCenter, {300, 0}, {480, 460}});
  menu.carName = MakeLabel(details, "CarName", {kCenter, {0, 170}, {460, 56}}, "", 40);
  menu.speedImage = MakeRating(details, "Speed", "Speed", 100);
  menu.powerImage = MakeRating(details, "Power", "Power", 50);
  menu.brakeImage = MakeRating(details, "Brake", "Brake", 0);
  GameObject& buy = MakeButton(details, "BuyBtn", {kCenter, {0, -160}, {280, 76}}, "", menu, "BuyCars").gameObject();
  buy.FindChild("Label")->SetActive(false);
  MakeLabel(buy, "BuyText", {kCenter, {-60, 0}, {120, 60}}, "Buy", 32);
  menu.carPriceText = MakeLabel(buy, "Price", {kCenter, {60, 0}, {140, 60}}, "", 32);
  menu.buyButton = *buy.GetComponent<engine::Button>();
  menu.selectButton = MakeButton(details, "SelectBtn", {kCenter, {0, -160}, {280, 76}}, "Select", menu, "SelectCar");
}

/// The cars' 3D models on a turning stand in front of the menu's camera, one per car display of the car
/// screen, lit like the match; the flat backdrop goes while one is up.
void BuildShowroom(engine::Scene& scene, game::MainMenuScript& menu, const Content& content, GameObject& backdrop,
                   float ground) {
  GameObject& sun = scene.CreateObject("Sun");
  sun.transform().SetEulerAngles({50, -30, 0});
  sun.AddComponent<engine::Light>();
  // The match's daylight haze, so the hunting ground behind the menu fades into the sky as it does in play.
  auto& settings = sun.AddComponent<engine::RenderSettings>();
  settings.fog.enabled = true;
  settings.fog.color = {0.72f, 0.78f, 0.82f, 1};
  settings.fog.density = 0.006f;
  // Left of the camera's axis, so the car sits in the screen's left half where its stand is.
  GameObject& root = scene.CreateObject("Showroom");
  root.transform().SetPosition({-3.3f, ground, 10});
  GameObject& floor = scene.CreateObject("Floor", &root);
  auto& disc = floor.AddComponent<engine::MeshRenderer>();
  disc.mesh = engine::MeshKind::Cylinder;
  disc.size = {5.5f, 0.1f, 5.5f};
  disc.color = {0.28f, 0.4f, 0.24f, 1};
  floor.transform().SetLocalPosition({0, -0.05f, 0});
  GameObject& stand = scene.CreateObject("Stand", &root);
  auto& showroom = stand.AddComponent<game::Showroom>();
  showroom.backdrop = backdrop;
  for (std::size_t i = 0; i < content.cars.size() && i < menu.cars.size(); ++i) {
    GameObject& model = scene.CreateObject("Car" + std::to_string(i), &stand);
    model.SetActive(false);
    AddCarLook(model, content.cars[i]);
    // Parked: the engine hum stays quiet in the menu.
    if (auto* hum = model.GetComponentInChildren<engine::AudioSource>(true)) hum->SetEnabled(false);
    showroom.displays.push_back(menu.cars[i]);
    showroom.models.emplace_back(model);
  }
  // Guns are held-size models: scaled up to sit on the stand like the cars, side on to start with.
  for (std::size_t i = 0; i < content.guns.size() && i < menu.guns.size(); ++i) {
    GameObject& model = scene.CreateObject("Gun" + std::to_string(i), &stand);
    model.SetActive(false);
    model.transform().SetLocalPosition({0, 1.3f, 0});
    model.transform().SetLocalScale({5, 5, 5});
    model.transform().SetLocalEulerAngles({0, 90, 0});
    fps::BuildGunModel(scene, model, GunShape(content.guns[i]));
    showroom.displays.push_back(menu.guns[i]);
    showroom.models.emplace_back(model);
  }
  GameObject& grenade = scene.CreateObject("Grenade", &stand);
  grenade.SetActive(false);
  grenade.transform().SetLocalPosition({0, 0.8f, 0});
  auto& ball = grenade.AddComponent<engine::MeshRenderer>();
  ball.mesh = engine::MeshKind::Sphere;
  ball.size = {1.3f, 1.5f, 1.3f};
  ball.color = {0.14f, 0.26f, 0.1f, 1};
  showroom.displays.push_back(menu.grenade);
  showroom.models.emplace_back(grenade);
}

void BuildShopScreen(GameObject& canvas, game::MainMenuScript& menu) {
  GameObject& screen = MakeScreen(canvas, "Shop", "Shop");
  menu.shopScreen = screen;
  BackButton(screen, menu);
  MakeButton(screen, "GunsBtn", {kCenter, {0, 90}, {400, 80}}, "Guns and Grenades", menu, "WeaponSelection");
  MakeButton(screen, "WatchAdBtn", {kCenter, {0, -30}, {400, 80}}, "Watch Ad: 500 Coins", menu, "WatchAd");
}

/// A panel over the screens: a dim backdrop and a card.
GameObject& MakePanel(GameObject& canvas, const std::string& name, const std::string& title, engine::Vec2 size) {
  GameObject& panel = MakeImage(canvas, name, {kStretch, {}, {}}, colors::kDim, false);
  GameObject& card = MakeImage(panel, "Card", {kCenter, {}, size}, kCard);
  card.GetComponent<engine::Image>()->sprite = "panel";
  MakeLabel(card, "Title", {{0.5f, 1}, {0, -50}, {size.x - 40, 60}}, title, 40);
  return card;
}

}  // namespace

void BuildLaunch(engine::Scene& scene) {
  scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
  GameObject& canvas = MakeCanvas(scene, "Canvas");
  GameObject& loadingScreen = MakeImage(canvas, "LoadingScreen", {kStretch, {}, {}}, colors::kPanel);
  GameObject& root = MakeRect(loadingScreen, "Loader", {kStretch, {}, {}});
  auto& loader = root.AddComponent<game::FirstTimeLoading>();
  struct Slide {
    const char* name;
    engine::Color color;
    const char* caption;
  };
  const Slide slides[] = {
      {"Shot0", {0.22f, 0.35f, 0.2f, 1}, "Track red deer across the ridge"},
      {"Shot1", {0.3f, 0.28f, 0.18f, 1}, "Fifteen career hunts, each with its quarry"},
      {"Shot2", {0.18f, 0.26f, 0.33f, 1}, "Set the clock and hunt freely"},
      {"Shot3", {0.32f, 0.2f, 0.18f, 1}, "Team up against the pack"},
      {"Shot4", {0.24f, 0.24f, 0.28f, 1}, "Earn coins for guns, grenades and cars"},
  };
  const engine::Vec2 frame{800, 450};
  for (const Slide& slide : slides) {
    GameObject& shot = MakeImage(root, slide.name, {kCenter, {0, 40}, frame}, slide.color, false);
    // The picture of the game, when the platform can read it, at its own aspect inside the frame; the
    // frame's colour shows where there is none (headless, or the file is missing).
    const std::filesystem::path file = DefaultDataDir() / "launch" / (std::string(slide.name) + ".png");
    if (const auto& read = scene.engine().application().readPicture; read && std::filesystem::is_regular_file(file)) {
      std::string error;
      if (std::shared_ptr<engine::Texture> texture = read(file, error)) {
        const float scale =
            std::min(frame.x / static_cast<float>(texture->width), frame.y / static_cast<float>(texture->height));
        GameObject& picture = MakeRect(
            shot, "Picture",
            {kCenter, {}, {static_cast<float>(texture->width) * scale, static_cast<float>(texture->height) * scale}});
        picture.AddComponent<engine::RawImage>().texture = std::move(texture);
      } else {
        scene.engine().log().Warning("launch slideshow: " + error);
      }
    }
    loader.screenshots.emplace_back(shot);
    loader.loadingBarTexts.push_back(slide.caption);
  }
  MakeLabel(root, "Title", {{0.5f, 1}, {0, -40}, {900, 56}}, scene.engine().application().productName, 40);
  loader.loadingText = MakeLabel(root, "LoadingText", {{0.5f, 0}, {0, 90}, {1000, 44}}, "", 28);
  loader.loadingBar = MakeBar(root, "LoadingBar", {{0.5f, 0}, {0, 50}, {880, 22}});

  BuildConsentScreens(canvas, loader);
  AddAdManager(scene);
}

void BuildMainMenu(engine::Scene& scene, const std::shared_ptr<const Content>& content) {
  engine::Engine& engine = scene.engine();
  // The hunting ground behind the panels; the showroom's stand stands on it, a little in front of the camera.
  BuildScenery(scene, content->map);
  const float ground = OnGround(engine, {-3.3f, 0, 10}).y;
  // Above the showroom's floor, looking down onto the stand a little.
  GameObject& camera = scene.CreateObject("Main Camera");
  camera.transform().SetPosition({0, ground + 2.6f, 0});
  camera.transform().SetEulerAngles({14, 0, 0});
  camera.AddComponent<engine::Camera>();
  GameObject& canvas = MakeCanvas(scene, "Canvas");
  // A veil over the ground, so the panels' text reads against trees and sky alike.
  GameObject& backdrop = MakeImage(canvas, "Background", {kStretch, {}, {}}, kBackdrop);
  camera.AddComponent<game::BackdropCamera>().backdrop = backdrop;
  auto& menu = canvas.AddComponent<game::MainMenuScript>();
  AddAdManager(scene);
  menu.moreGamesLink = "https://velmora.example/games";

  BuildMainScreen(canvas, menu, engine.application().productName);
  BuildModeScreen(canvas, menu);
  BuildLevelScreen(canvas, menu);
  BuildTimeScreen(canvas, menu);
  BuildWeaponScreen(canvas, menu, *content);
  BuildCarScreen(canvas, menu, *content);
  BuildShopScreen(canvas, menu);
  BuildShowroom(scene, menu, *content, backdrop, ground);

  // The balance, over every screen.
  GameObject& coinsBox = MakeImage(canvas, "CoinsBox", {kTopRight, {-140, -45}, {240, 56}}, kStand);
  coinsBox.GetComponent<engine::Image>()->sprite = "panel";
  MakeLabel(coinsBox, "Caption", {kCenter, {-60, 0}, {100, 50}}, "Coins", 24);
  menu.coinsText = MakeLabel(coinsBox, "CoinsText", {kCenter, {50, 0}, {130, 50}}, "0", 30);

  BuildRewardPanels(canvas, menu);
  AddPromoBanners(canvas);

  GameObject& watchAd = MakePanel(canvas, "WatchAdPanel", "Not Enough Coins", {620, 340});
  menu.watchAdPanel = *watchAd.parent();
  menu.watchAdText = MakeLabel(watchAd, "Text", {kCenter, {0, 20}, {580, 60}}, "Watch an ad to earn coins", 28);
  engine::Button& watch =
      MakeButton(watchAd, "WatchBtn", {kCenter, {-130, -100}, {220, 70}}, "Watch Ad", menu, "WatchAd");
  watch.onClick.push_back({engine::Ref<engine::Component>(&menu), "CloseWatchAd", {}});
  MakeButton(watchAd, "CloseBtn", {kCenter, {130, -100}, {220, 70}}, "Close", menu, "CloseWatchAd");

  // The hand-over: a bar that fills over the wait, then the match's own load with its real progress.
  GameObject& loading = MakeImage(canvas, "LoadingPanel", {kStretch, {}, {}}, kCard, false);
  menu.loadingPanel = loading;
  MakeLabel(loading, "Title", {kCenter, {0, 60}, {800, 70}}, "Loading...", 52);
  GameObject& waitBar = MakeRect(loading, "WaitBar", {kStretch, {}, {}});
  waitBar.AddComponent<game::Loading>().fillerImage = MakeBar(waitBar, "Bar", {kCenter, {0, -40}, {700, 24}});
  GameObject& asyncBar = MakeRect(loading, "AsyncLoad", {kStretch, {}, {}}, false);
  asyncBar.AddComponent<game::LoadingSync>().fillerAsync = MakeBar(asyncBar, "Bar", {kCenter, {0, -40}, {700, 24}});
  menu.asyncLoad = asyncBar;

  // Last, so the layout editor lies over the balance and every button's click goes through its sounds.
  BuildMenuSettings(canvas, menu, *content);
}

}  // namespace scenes
