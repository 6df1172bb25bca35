#pragma once
// A banner on a screen: hidden until its set is ready, then the image of its index; reloads when the
// manager finishes a new fetch, and opens the promoted app's link when tapped.
#include <string>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/RawImage.h"

namespace game::promo {

/// True for a link a banner may open: http, https or the store's own scheme, no control characters.
bool IsOpenablePromoLink(const std::string& url);

class IAS_Handler : public engine::Component {
  HG_COMPONENT(IAS_Handler)
  HG_FIELDS

 public:
  int bannerID = 0;  // 1-based index within its set
  bool backscreen_ad = false;
  bool textureSet = false;
  double LastUpdated = 0;
  engine::Ref<engine::RawImage> TextureIas;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LoadTexture();
  /// The tap.
  void FncBtnPress();
};

}  // namespace game::promo
