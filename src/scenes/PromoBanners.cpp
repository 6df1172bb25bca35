#include "scenes/PromoBanners.h"

#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "game/promo/IAS_Handler.h"
#include "game/promo/IAS_Manager.h"
#include "scenes/SceneKit.h"

namespace scenes {

void AddPromoBanners(engine::GameObject& canvas) {
  auto& manager = MakeRect(canvas, "IAS_Manager", {kStretch, {}, {}}).AddComponent<game::promo::IAS_Manager>();
  manager.isAd1 = manager.isAd2 = true;
  struct Spot {
    const char* name;
    int bannerID;
    Place place;
  };
  const Spot spots[] = {
      {"PromoBanner1", 1, {{0, 0}, {170, 75}, {300, 100}}},
      {"PromoBanner2", 2, {{1, 0}, {-170, 75}, {300, 100}}},
  };
  for (const Spot& spot : spots) {
    engine::GameObject& banner = MakeRect(canvas, spot.name, spot.place);
    banner.AddComponent<engine::RawImage>();
    auto& view = banner.AddComponent<game::promo::IAS_Handler>();
    view.bannerID = spot.bannerID;
    auto& button = banner.AddComponent<engine::Button>();
    button.onClick.push_back({engine::Ref<engine::Component>(&view), "FncBtnPress", {}});
  }
}

}  // namespace scenes
