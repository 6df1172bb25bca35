/*
 * Puts a watch-ad button on a result panel's card, together with the component that handles its
 * click.
 */
#include "scenes/AdButtons.h"

#include "game/services/AdGuards.h"
#include "scenes/SceneKit.h"

namespace scenes {

void AddWatchAdButton(engine::GameObject& panel, const std::string& reward, const std::string& label, float y) {
  // The panel needs its Card child before this call.
  engine::GameObject& card = *panel.FindChild("Card");
  auto& offer = card.AddComponent<game::WatchAdButton>();
  offer.rewardName = reward;
  MakeButton(card, "WatchAdBtn", {{0.5f, 0.5f}, {0, y}, {420, 70}}, label, offer, "Watch");
}

}  // namespace scenes
