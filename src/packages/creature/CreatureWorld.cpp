/*
 * Keeps the list of a scene's animals and passes on what concerns them all: the player's position,
 * the area and gunshots. The link runs both ways, since the world holds a handle to each animal
 * and the animal points back at its world, so registering and unregistering change both ends.
 * Enabling the world gathers active animals that have no world yet, and disabling it frees them.
 * Gunshots go to the AI of living animals within earshot.
 */
#include "packages/creature/CreatureWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "packages/creature/Animal.h"
#include "packages/creature/AnimalAI.h"

namespace creature {

using engine::Vec3;

bool AreaRect::Valid() const {
  return std::isfinite(minX) && std::isfinite(minZ) && std::isfinite(maxX) && std::isfinite(maxZ) && minX <= maxX &&
         minZ <= maxZ;
}

// With a margin wider than half a side no point passes, not even the centre line Clamp falls back
// to.
bool AreaRect::Contains(Vec3 p, float margin) const {
  return p.x >= minX + margin && p.x <= maxX - margin && p.z >= minZ + margin && p.z <= maxZ - margin;
}

Vec3 AreaRect::Clamp(Vec3 p, float margin) const {
  // A margin wider than half the rectangle leaves its centre line.
  auto clampAxis = [margin](float v, float lo, float hi) {
    // On an axis from 0 to 10, margin 2 moves 11 to 8; margin 6 gives a = 6 and b = 4, so the
    // result is 5. The test must come first because std::clamp is undefined when its bounds are
    // reversed.
    float a = lo + margin, b = hi - margin;
    if (a > b) return (lo + hi) * 0.5f;
    return std::clamp(v, a, b);
  };
  return {clampAxis(p.x, minX, maxX), p.y, clampAxis(p.z, minZ, maxZ)};
}

const engine::OpTable& CreatureWorld::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

const AreaRect* CreatureWorld::ActiveArea() const {
  if (!area) return nullptr;
  if (!area->Valid()) {
    if (!reportedBadArea_) {
      reportedBadArea_ = true;
      engine().log().Error("CreatureWorld on '" + gameObject().Path() +
                           "': the area's minimum lies past its maximum; animals roam freely");
    }
    return nullptr;
  }
  return &*area;
}

// Drops handles whose animal is gone. The list is mutable so that the const queries can prune it
// as they read.
void CreatureWorld::Compact() const {
  std::erase_if(animals_, [](const engine::Ref<Animal>& ref) { return !ref; });
}

std::vector<Animal*> CreatureWorld::RegisteredAnimals() const {
  Compact();
  std::vector<Animal*> out;
  out.reserve(animals_.size());
  for (const auto& ref : animals_) out.push_back(ref.Get());
  return out;
}

std::vector<Animal*> CreatureWorld::LiveAnimals() const {
  std::vector<Animal*> out = RegisteredAnimals();
  std::erase_if(out, [](const Animal* a) { return a->dead; });
  return out;
}

void CreatureWorld::Register(Animal& animal) {
  // The back link is set even when the animal is already listed, so registering twice is harmless
  // and adds no second entry.
  animal.world_ = this;
  Compact();
  if (std::none_of(animals_.begin(), animals_.end(), [&](const auto& ref) { return ref.Get() == &animal; }))
    animals_.emplace_back(animal);
}

void CreatureWorld::Unregister(Animal& animal) {
  std::erase_if(animals_, [&](const engine::Ref<Animal>& ref) { return !ref || ref.Get() == &animal; });
  // An animal that has since joined another world keeps that link.
  if (animal.world_.Get() == this) animal.world_.Reset();
}

std::optional<Vec3> CreatureWorld::PlayerPosition() const {
  engine::GameObject* p = player.Get();
  if (!p || p->destroying() || !p->activeInHierarchy()) return std::nullopt;
  return p->transform().position();
}

void CreatureWorld::Gunshot(Vec3 position, float loudness) {
  if (!std::isfinite(loudness) || loudness < 0 || !std::isfinite(position.x) || !std::isfinite(position.y) ||
      !std::isfinite(position.z)) {
    engine().log().Error("CreatureWorld: Gunshot refused: loudness " + std::to_string(loudness) +
                         " or its position is not a usable number");
    return;
  }
  // A snapshot: a scared animal may change the list (a hook destroying it, say) while we walk it.
  for (Animal* animal : LiveAnimals()) {
    Vec3 offset = animal->transform().position() - position;
    // Distance is measured over the ground alone, so an animal on a hill hears as well as one
    // below; one exactly at `loudness` still hears.
    offset.y = 0;
    if (engine::Length(offset) > loudness) continue;
    if (AnimalAI* ai = animal->ai(); ai && ai->IsActiveAndEnabled()) ai->OnGunshot(position);
  }
}

CreatureWorld* CreatureWorld::Find(engine::Scene& scene) {
  for (const auto& root : scene.roots()) {
    if (root->destroying()) continue;
    std::vector<CreatureWorld*> found;
    root->GetComponentsInChildren(found, true);
    // The first active, enabled world in root order wins.
    for (CreatureWorld* w : found)
      if (w->IsActiveAndEnabled()) return w;
  }
  return nullptr;
}

void CreatureWorld::OnEnable() {
  // Animals enabled before the world (built earlier in the same scene) join now.
  for (const auto& root : gameObject().scene().roots()) {
    std::vector<Animal*> found;
    root->GetComponentsInChildren(found, false);
    for (Animal* a : found)
      if (a->IsActiveAndEnabled() && !a->world()) Register(*a);
  }
}

void CreatureWorld::OnDisable() {
  // Back links go before the list does, or the animals would still name this world and OnEnable
  // would pass them over.
  for (const auto& ref : animals_)
    if (Animal* a = ref.Get(); a && a->world_.Get() == this) a->world_.Reset();
  animals_.clear();
}

}  // namespace creature
