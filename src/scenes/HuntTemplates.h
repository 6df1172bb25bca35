#pragma once
// The templates of the hunt, built from the content: animals of each species with their dead bodies,
// the team-match friend, and the kill popup. Each template builds a fresh object tree on every copy.
#include <memory>
#include <vector>

#include "engine/scene/Scene.h"
#include "scenes/content/Content.h"

namespace scenes {

/// The template of a species: a creature-AI animal or, for NPC species, a first-person NPC with hit zones.
engine::PrefabRef AnimalTemplate(std::shared_ptr<const Content> content, int species);
/// One template per species, indexed by species number.
std::vector<engine::PrefabRef> AnimalTemplates(const std::shared_ptr<const Content>& content);
/// A squad mate of the team match (faction 1).
engine::PrefabRef FriendTemplate(std::shared_ptr<const Content> content);

}  // namespace scenes
