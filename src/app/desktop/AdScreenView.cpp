/*
 * Mirrors the ad network's state into UI objects. AddAdScreenView builds the objects once and
 * stores references to them in the view; from then on LateUpdate asks the network which ads are up
 * and sets visibility, text, colours and positions to match. The view keeps no ad state of its
 * own, so the network alone decides what is showing. The close button takes the opposite path,
 * through the operation table to Close and on to the network.
 */
#include "app/desktop/AdScreenView.h"

#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "scenes/SceneKit.h"

namespace desktop {

using platform::ads::AdFormat;
using platform::ads::BannerPosition;

namespace {

constexpr engine::Vec2 kMiddle{0.5f, 0.5f};
// Stands in for the width of a banner size that reports none: 0x50 is laid out as 1280x50.
constexpr float kLayoutWidth = 1280;

/// Our own modes, advertised by our own ads.
struct House {
  const char* title;
  const char* caption;
  engine::Color color;
};
// LateUpdate picks an entry by ad or banner number modulo a literal 3, so ad 7 shows entry 1,
// "Free Hunt". Adding or removing an entry means changing those literals too.
constexpr House kHouse[] = {
    {"Career Hunts", "Fifteen hunts, each with its quarry", {0.22f, 0.35f, 0.2f, 1}},
    {"Free Hunt", "Set the clock and hunt freely", {0.18f, 0.26f, 0.33f, 1}},
    {"Team Match", "Team up against the pack", {0.32f, 0.2f, 0.18f, 1}},
};

// Anchors are fractions of the canvas with y growing upwards, so {1, 1} is the top right corner.
// The return after the switch puts a value outside the enumerators at the bottom centre.
engine::Vec2 AnchorOf(BannerPosition p) {
  switch (p) {
    case BannerPosition::Top: return {0.5f, 1};
    case BannerPosition::Bottom: return {0.5f, 0};
    case BannerPosition::TopLeft: return {0, 1};
    case BannerPosition::TopRight: return {1, 1};
    case BannerPosition::BottomLeft: return {0, 0};
    case BannerPosition::BottomRight: return {1, 0};
    case BannerPosition::Center: return {0.5f, 0.5f};
  }
  return {0.5f, 0};
}

// Runs for the same objects on every update, so SetActive is called only on a real change; an
// unset reference is skipped.
void Show(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

const engine::OpTable& AdScreenView::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<AdScreenView>({{"Close", &AdScreenView::Close}});
  return table;
}

// Hides nothing itself: the ad leaves the screen in a LateUpdate that finds onScreen() empty.
void AdScreenView::Close() {
  if (network) network->CloseOnScreen();
}

void AdScreenView::LateUpdate() {
  if (!network) return;
  const auto& on = network->onScreen();
  Show(fullScreen, on.has_value());
  if (on) {
    const double elapsed = network->now() - on->shownAt;
    const bool video = on->format == AdFormat::Rewarded || on->format == AdFormat::RewardedInterstitial;
    const House& house = kHouse[on->ad % 3];
    if (backdrop) backdrop->color = video ? engine::Color{0.05f, 0.05f, 0.06f, 1} : house.color;
    if (title)
      title->text = on->format == AdFormat::AppOpen ? std::string("Welcome back to the ridge") : house.title;
    // The reward text follows the network's finished flag, not the progress bar, which is computed
    // here from elapsed time.
    if (caption) caption->text = video ? (on->finished ? "Reward earned!" : "Watch to the end for your reward") : house.caption;
    Show(picture, video);
    Show(progress, video);
    if (video) {
      // The floor of 0.1 keeps a configured length of zero from dividing by zero. With 15 seconds
      // configured and 6 elapsed, t is 0.4; it stays at 1 while a finished video waits to be
      // closed.
      const double length = std::max(0.1, network->config().videoSeconds);
      const float t = static_cast<float>(std::min(1.0, elapsed / length));
      if (progressFill) progressFill->SetFillAmount(t);
      // The "video": our hunter's lamp sweeping across the ridge at dusk.
      if (auto* rect = picture ? picture->GetComponent<engine::RectTransform>() : nullptr)
        rect->anchoredPosition = {static_cast<float>(std::sin(elapsed * 1.7) * 360), static_cast<float>(std::cos(elapsed * 2.3) * 60)};
      // The factors keep each channel within 0 to 1: red swings between 0.1 and 0.9, and blue
      // climbs from 0.3 to 0.6 as the video plays.
      if (pictureImage)
        pictureImage->color = {0.5f + 0.4f * static_cast<float>(std::sin(elapsed)), 0.6f, 0.3f + 0.3f * t, 1};
    }
    // A video's close button is there from the start; an interstitial's after a few seconds.
    Show(closeBtn, video || on->format == AdFormat::AppOpen ? true : elapsed >= network->config().closeButtonSeconds);
  }
  const auto visible = network->VisibleBanners();
  // Slot i shows the i-th visible banner, so a slot may hold a different banner after another one
  // goes. Size, place and text are therefore rewritten on each pass.
  for (std::size_t i = 0; i < banners.size(); ++i) {
    // A full-screen ad covers the banners too.
    const bool up = i < visible.size() && !on;
    Show(banners[i], up);
    if (!up || !banners[i]) continue;
    const auto px = platform::ads::PixelsOf(visible[i].size);
    const engine::Vec2 size{px.width > 0 ? static_cast<float>(px.width) : kLayoutWidth, static_cast<float>(px.height)};
    const engine::Vec2 anchor = AnchorOf(visible[i].position);
    if (auto* rect = banners[i]->GetComponent<engine::RectTransform>()) {
      rect->anchorMin = rect->anchorMax = anchor;
      rect->sizeDelta = size;
      // Moves the centre inwards by half the size on each anchored edge, so the banner sits flush
      // with it. A 320x50 banner at the top right gets (-160, -25); at the centre the offset is
      // zero.
      rect->anchoredPosition = {(0.5f - anchor.x) * size.x, (0.5f - anchor.y) * size.y};
    }
    if (bannerTexts[i]) bannerTexts[i]->text = std::string(kHouse[visible[i].banner % 3].title) + " - play it now";
  }
}

void AddAdScreenView(engine::Engine& engine, platform::ads::SimulatedAdNetwork& network) {
  engine.Construct([&] {
    engine::GameObject& canvas = scenes::MakeCanvas(engine.persistentScene(), "AdScreen");
    if (auto* c = canvas.GetComponent<engine::Canvas>()) c->sortingOrder = 100;  // over the ad manager's panels
    auto& view = canvas.AddComponent<AdScreenView>();
    // The view keeps a plain pointer, so the network must outlive it.
    view.network = &network;

    // The picture, texts, bar and close button are all built under this object, which lets
    // LateUpdate show or hide the whole ad through it.
    engine::GameObject& full = scenes::MakeImage(canvas, "FullScreenAd", {scenes::kStretch, {}, {}}, {0, 0, 0, 1}, false);
    view.fullScreen = full;
    view.backdrop = full.GetComponent<engine::Image>();
    engine::GameObject& picture = scenes::MakeImage(full, "Picture", {kMiddle, {}, {360, 200}}, {0.6f, 0.6f, 0.3f, 1}, false);
    picture.GetComponent<engine::Image>()->sprite = "panel";
    view.picture = picture;
    view.pictureImage = picture.GetComponent<engine::Image>();
    view.title = scenes::MakeLabel(full, "Title", {{0.5f, 1}, {0, -90}, {1000, 80}}, "", 56);
    view.caption = scenes::MakeLabel(full, "Caption", {{0.5f, 0}, {0, 150}, {1000, 50}}, "", 30);
    scenes::MakeLabel(full, "Tag", {{0, 1}, {60, -30}, {100, 30}}, "Ad", 22);
    engine::GameObject& bar = scenes::MakeImage(full, "Progress", {{0.5f, 0}, {0, 80}, {900, 16}}, {0.2f, 0.2f, 0.2f, 1}, false);
    view.progress = bar;
    engine::GameObject& fill = scenes::MakeImage(bar, "Fill", {scenes::kStretch, {}, {}}, {0.85f, 0.55f, 0.12f, 1});
    auto* fillImage = fill.GetComponent<engine::Image>();
    fillImage->type = engine::Image::Type::Filled;
    view.progressFill = fillImage;
    // "Close" is looked up by name and must match the entry in StaticOperations.
    view.closeBtn = scenes::MakeButton(full, "CloseBtn", {{1, 1}, {-60, -50}, {80, 60}}, "X", view, "Close").gameObject();
    view.closeBtn->SetActive(false);

    for (std::size_t i = 0; i < view.banners.size(); ++i) {
      // This rectangle is only a starting value: LateUpdate replaces the anchors, size and
      // position in the same pass that shows the banner.
      engine::GameObject& banner =
          scenes::MakeImage(canvas, "Banner" + std::to_string(i), {{0.5f, 0}, {0, 25}, {320, 50}}, {0.95f, 0.93f, 0.85f, 1}, false);
      view.banners[i] = banner;
      engine::Text& text = scenes::MakeLabel(banner, "Text", {scenes::kStretch, {}, {}}, "", 20);
      text.color = {0.1f, 0.12f, 0.1f, 1};
      view.bannerTexts[i] = text;
    }
  });
}

}  // namespace desktop
