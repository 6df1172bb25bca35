/*
 * Lists the NPCs that have joined, as references that can go empty, and answers who is alive and
 * who is the nearest enemy. Readers filter out empty, dead and inactive entries on each query,
 * while empty ones are swept from the list when some NPC leaves.
 */
#include "packages/fps/NpcRegistry.h"

#include <algorithm>
#include <limits>

#include "engine/scene/GameObject.h"
#include "packages/fps/Npc.h"

namespace fps {

const engine::OpTable& NpcRegistry::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

// Works both ways round: (1, 3) and (3, 1) are hostile, (2, 3) and (1, 1) are not.
bool NpcRegistry::Hostile(int a, int b) {
  auto animal = [](int f) { return f == 2 || f == 3; };
  return (a == 1 && animal(b)) || (b == 1 && animal(a));
}

void NpcRegistry::Join(Npc& npc) {
  if (npc.dead) return;
  for (const auto& ref : live_)
    if (ref.Get() == &npc) return;
  live_.emplace_back(npc);
}

void NpcRegistry::Leave(const Npc& npc) {
  std::erase_if(live_, [&](const engine::Ref<Npc>& ref) { return !ref || ref.Get() == &npc; });
}

std::vector<Npc*> NpcRegistry::LiveNpcs() const {
  std::vector<Npc*> alive;
  for (const auto& ref : live_)
    if (Npc* npc = ref.Get(); npc && !npc->dead && npc->gameObject().activeInHierarchy()) alive.push_back(npc);
  return alive;
}

Npc* NpcRegistry::NearestHostile(const Npc& npc) const {
  Npc* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  const engine::Vec3 from = npc.transform().position();
  for (Npc* other : LiveNpcs()) {
    if (other == &npc || !Hostile(npc.faction, other->faction)) continue;
    float d = engine::Distance(from, other->transform().position());
    // The strict comparison lets the earlier joiner win a tie. No range limit applies here, so a
    // caller must check the distance itself.
    if (d < best) {
      best = d;
      nearest = other;
    }
  }
  return nearest;
}

}  // namespace fps
