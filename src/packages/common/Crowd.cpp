/*
 * Keeps a list of walkers and answers movement questions from a snapshot of their places. Join and
 * Leave change the list and void the snapshot; Separate, KeepPlayerOut and Avoid call Refresh,
 * which rebuilds it when the frame number differs. Separate also writes its answer back, so
 * walkers asking later in the same frame see the new place and the order of calls matters.
 * Distances are measured on the ground plane, with height ignored.
 */
#include "packages/common/Crowd.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace pkg {

using engine::Vec3;

const engine::OpTable& Crowd::StaticOperations() {
  static const engine::OpTable table;
  return table;
}

namespace {
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

void Crowd::Join(engine::GameObject& walker, float radius) {
  // The negated comparison also catches NaN, which a plain "radius <= 0" would let through into
  // every later distance test.
  if (!(radius > 0) || !std::isfinite(radius)) radius = 0.5f;
  // No frame has the number -1, so the next query rebuilds the snapshot, this time from the
  // transforms, even within the same frame.
  spotsFrame_ = -1;
  // Joining again updates the radius and keeps the walker's place in the order, with no duplicate
  // entry.
  for (Member& m : members_)
    if (m.object.Get() == &walker) {
      m.radius = radius;
      return;
    }
  members_.push_back({walker, radius});
}

void Crowd::Leave(const engine::GameObject& walker) {
  spotsFrame_ = -1;
  // Walkers destroyed without leaving are swept out here too.
  std::erase_if(members_, [&](const Member& m) { return !m.object || m.object.Get() == &walker; });
}

int Crowd::size() const {
  int n = 0;
  for (const Member& m : members_) n += m.object && m.object->activeInHierarchy();
  return n;
}

void Crowd::Refresh() const {
  const long long frame = engine().time().frameCount;
  if (frame == spotsFrame_) return;
  spotsFrame_ = frame;
  spots_.clear();
  for (const Member& m : members_) {
    const engine::GameObject* object = m.object.Get();
    if (object && object->activeInHierarchy()) spots_.push_back({object, object->transform().position(), m.radius});
  }
  const engine::GameObject* p = player.Get();
  playerHere_ = p && p->activeInHierarchy();
  if (playerHere_) playerAt_ = p->transform().position();
}

Vec3 Crowd::Separate(const engine::GameObject& walker, Vec3 wanted, float radius) const {
  Refresh();
  Spot* self = nullptr;
  // A joined walker's own radius replaces the argument, and its spot is remembered so it is not
  // pushed away from itself.
  for (Spot& spot : spots_)
    if (spot.object == &walker) {
      self = &spot;
      radius = spot.radius;
    }
  // Moves the point out to exactly the reach: 0.6 from a centre with a reach of 1, it goes 0.4
  // further along the same line. The squared test spares the root for those already clear.
  auto pushOut = [&](Vec3 centre, float reach) {
    const float dx = wanted.x - centre.x, dz = wanted.z - centre.z;
    const float d2 = dx * dx + dz * dz;
    if (d2 >= reach * reach) return;
    const float d = std::sqrt(d2);
    // Nearly coincident centres give no usable direction and would divide by almost zero, so x is
    // used instead.
    const Vec3 away = d > 1e-4f ? Vec3{dx / d, 0, dz / d} : Vec3{1, 0, 0};
    wanted = wanted + away * (reach - d);
  };
  for (const Spot& spot : spots_)
    if (&spot != self) pushOut(spot.position, radius + spot.radius);
  // The player comes last, so the distance from the player holds in the result whatever the
  // earlier pushes did.
  if (playerHere_) pushOut(playerAt_, radius + playerRadius);
  if (self) self->position = wanted;
  return wanted;
}

Vec3 Crowd::KeepPlayerOut(Vec3 wanted) const {
  Refresh();
  const engine::GameObject* self = player.Get();
  for (const Spot& spot : spots_) {
    // The player's object may itself have joined as a walker, and must not push itself.
    if (spot.object == self) continue;
    const float reach = playerRadius + spot.radius;
    const float dx = wanted.x - spot.position.x, dz = wanted.z - spot.position.z;
    const float d2 = dx * dx + dz * dz;
    if (d2 >= reach * reach) continue;
    const float d = std::sqrt(d2);
    const Vec3 away = d > 1e-4f ? Vec3{dx / d, 0, dz / d} : Vec3{1, 0, 0};
    wanted = wanted + away * (reach - d);
  }
  return wanted;
}

Vec3 Crowd::Avoid(const engine::GameObject& walker, Vec3 position, Vec3 heading, float radius, float lookAhead,
                  const engine::GameObject* ignore) const {
  heading = engine::Normalize(Flat(heading));
  // A length under 0.5 means the heading had no usable ground direction, as a normalised one
  // measures about 1.
  if (engine::Length(heading) < 0.5f || !(lookAhead > 0)) return heading;
  Refresh();
  // A quarter turn on the ground: facing (0, 0, 1) gives a right of (1, 0, 0).
  const Vec3 right{heading.z, 0, -heading.x};
  Vec3 bend{};
  for (const Spot& spot : spots_) {
    if (spot.object == &walker || spot.object == ignore) continue;
    const Vec3 to = Flat(spot.position - position);
    const float ahead = engine::Dot(to, heading);
    const float reach = radius + spot.radius;
    // Walkers behind, level or too far ahead do not count; the limit includes both radii, so it is
    // the circles' edges that matter.
    if (ahead <= 0 || ahead > lookAhead + reach) continue;
    const float across = engine::Dot(to, right);
    if (std::abs(across) >= reach) continue;  // passes clear beside it
    // Turn to the side it is not on (a dead-ahead one to the right, so two meeting head on pass alike).
    const float side = across > 1e-3f ? -1.0f : 1.0f;
    // The weight falls from nearly 2 to 0 with distance: with lookAhead 4 and reach 1, a walker 1
    // ahead adds 1.6 and one 4 ahead adds 0.4. Bends to opposite sides can cancel out.
    bend = bend + right * (side * (1 - ahead / (lookAhead + reach)) * 2);
  }
  if (bend.x == 0 && bend.z == 0) return heading;
  const Vec3 turned = engine::Normalize(heading + bend);
  return engine::Length(turned) > 0.5f ? turned : heading;
}

Crowd* Crowd::Find(engine::Component& walker) { return walker.engine().FindObjectOfType<Crowd>(true); }

}  // namespace pkg
