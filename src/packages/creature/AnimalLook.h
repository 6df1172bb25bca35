#pragma once
// The look of a low-poly animal and the builder that puts its parts under a root object.
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace creature {

/// Sizes (world units) and colours of an animal's parts, and which head gear it carries.
struct AnimalLook {
  engine::Color bodyColor{0.55f, 0.38f, 0.22f, 1};
  engine::Color legColor{0.45f, 0.30f, 0.18f, 1};
  engine::Color headColor{0.55f, 0.38f, 0.22f, 1};
  /// Antlers, tusks and horns alike.
  engine::Color gearColor{0.85f, 0.80f, 0.70f, 1};

  float bodyLength = 1.5f;
  float bodyHeight = 0.6f;
  float bodyWidth = 0.5f;
  float legLength = 0.8f;
  float legThickness = 0.1f;
  float neckLength = 0.5f;
  /// Tilt of the neck forward from straight up, in degrees.
  float neckTilt = 35.0f;
  float headSize = 0.3f;

  bool antlers = false;
  float antlerSize = 0.6f;
  bool tusks = false;
  float tuskLength = 0.2f;
  bool ears = true;
  float earSize = 0.12f;
  /// Round ears (a bear's) instead of pointed ones.
  bool roundEars = false;
  bool tail = true;
  /// 0: a third of the body's height.
  float tailLength = 0;
  /// 0: the legs' thickness. A thick tail reads as bushy.
  float tailThickness = 0;
  /// Degrees the tail hangs down from straight back.
  float tailDroop = 30;
  /// A muzzle in front of the head (boar, wolf, bear); 0: none.
  float snoutLength = 0;
  engine::Color snoutColor{0.2f, 0.15f, 0.13f, 1};
  /// Underside and throat, and the darker hump; a colour of alpha 0 is worked out from the body's (a creamy
  /// belly, a back a fifth darker), so a few tones shade every animal.
  engine::Color bellyColor{0, 0, 0, 0};
  engine::Color backColor{0, 0, 0, 0};
  /// Dark hooves at the feet (grazers, the boar); false gives paws in the leg colour (wolf, bear).
  bool hooves = true;
  /// A shoulder hump (the bear's).
  bool hump = false;
  /// Antlers with broad flat palms (the moose's) instead of a branching rack.
  bool palmate = false;

  static AnimalLook Deer();
  static AnimalLook Boar();
  static AnimalLook Bear();
  static AnimalLook Wolf();
};

/// Adds the parts of an animal under `root` as children with MeshRenderers: "Body" (a barrel with "Chest",
/// "Haunch", "Belly" and maybe "Hump" below it), "LegFL", "LegFR", "LegBL", "LegBR" (each an upper leg
/// pivoting at the hip with a "Shin" below that bends at the knee), "Neck", "Head" (with "Muzzle" or "Snout",
/// "Nose", "EarL"/"EarR", "AntlerL"/"AntlerR", "TuskL"/"TuskR" below it) and "Tail". "Body" gets a solid box
/// collider round its barrel, "Neck" and "Head" solid capsules, so ray casts hit the animal where it is drawn.
/// The animal faces +z with its feet at the root's origin. The names stay fixed: a dead body copies poses
/// across by child name. A root that
/// already has a "Body" is left alone (with an error line). Returns the root.
engine::GameObject& BuildAnimalBody(engine::GameObject& root, const AnimalLook& look);

/// How far the built animal's muzzle (or nose) reaches ahead of its root, world units.
float FrontReach(const AnimalLook& look);
/// The radius of the circle the animal fills on the ground, for keeping walkers apart: a little under half
/// its length, so a herd can stand close but never in one another.
float GroundRadius(const AnimalLook& look);

}  // namespace creature
