/*
 * Shows one banner of the manager's main or back-screen set and opens its link on a tap.
 * LoadTexture is tried from Start and then by each Update until textureSet is true. Update also
 * clears that flag when the manager's set is newer, so the following frame loads the new image
 * over the old one.
 */
#include "game/promo/IAS_Handler.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Application.h"
#include "game/promo/IAS_Manager.h"

namespace game::promo {

bool IsOpenablePromoLink(const std::string& url) {
  // Unsigned, because a byte from 0x80 up would be negative as a signed char and be refused as a
  // control character.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f || c == ' ') return false;
  for (const char* scheme : {"http://", "https://", "market://"}) {
    const std::string prefix = scheme;
    if (url.size() > prefix.size() && url.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

const engine::OpTable& IAS_Handler::StaticOperations() {
  static const engine::OpTable table = engine::MakeOps<IAS_Handler>({{"FncBtnPress", &IAS_Handler::FncBtnPress}});
  return table;
}

const engine::FieldTable& IAS_Handler::StaticFields() {
  static const engine::FieldTable table = engine::MakeFields<IAS_Handler>({
      {"bannerID", &IAS_Handler::bannerID},
      {"backscreen_ad", &IAS_Handler::backscreen_ad},
      {"textureSet", &IAS_Handler::textureSet},
      {"visible", +[](const IAS_Handler& h) {
         return engine::FieldValue(h.TextureIas && h.TextureIas->texture && h.TextureIas->color.a > 0);
       }},
  });
  return table;
}

void IAS_Handler::Awake() {
  if (auto* image = GetComponent<engine::RawImage>()) TextureIas = engine::Ref<engine::RawImage>(*image);
  if (!textureSet && TextureIas) TextureIas->color = {1, 1, 1, 0};
}

void IAS_Handler::Start() {
  if (!textureSet) LoadTexture();
}

void IAS_Handler::Update() {
  if (!textureSet) LoadTexture();
  const IAS_Manager* manager = IAS_Manager::Instance;
  if (!manager) return;  // no manager in this scene: the banner stays hidden
  const double managerTime = backscreen_ad ? manager->BackscreenLastUpdated() : manager->MainLastUpdated();
  // Equality counts: a set finished at the end of the frame that stamped 12.5 here also carries
  // 12.5, and a strict comparison would miss it.
  if (LastUpdated <= managerTime) {
    LastUpdated = engine().time().time;
    textureSet = false;
  }
}

void IAS_Handler::LoadTexture() {
  IAS_Manager* manager = IAS_Manager::Instance;
  if (!manager || !TextureIas) return;
  if (!(backscreen_ad ? manager->Backscreen_IASReady() : manager->Main_IASReady())) return;
  auto texture = manager->GetAdTexture(bannerID, backscreen_ad);
  // textureSet stays false here, so Update asks again next frame.
  if (!texture) return;
  TextureIas->texture = std::move(texture);
  textureSet = true;
  TextureIas->color = {1, 1, 1, 1};
}

void IAS_Handler::FncBtnPress() {
  IAS_Manager* manager = IAS_Manager::Instance;
  if (!manager) return;
  // During a refetch the old image may still show, but its link list has been cleared, so the tap
  // does nothing.
  if (!(backscreen_ad ? manager->Backscreen_IASReady() : manager->Main_IASReady())) return;
  const std::string url = manager->GetAdURL(bannerID, backscreen_ad);
  if (!url.empty()) {
    if (IsOpenablePromoLink(url))
      engine().application().OpenURL(url);
    else
      engine().log().Warning("Promo banner " + std::to_string(bannerID) + ": refused to open a link that is not "
                             "http, https or market");
  }
  LoadTexture();
}

}  // namespace game::promo
