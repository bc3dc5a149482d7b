#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object/Math.h"
#include "engine/physics/ContactTracker.h"

namespace engine {

class Collider;
class Rigidbody;

// The simulation behind a physics world, kept in line with the components: each collider and
// body the components switch on gets an entry, and every step the entries are brought up to
// date, the transforms go in, the simulation advances and the bodies' poses come back out.
class BulletSync {
 public:
  BulletSync();
  ~BulletSync();
  BulletSync(const BulletSync&) = delete;
  BulletSync& operator=(const BulletSync&) = delete;

  Vector3 Gravity() const;
  void SetGravity(Vector3 gravity);
  // Layers out of 0..31 are never ignored; false for them when set.
  bool SetIgnoreLayers(int layer1, int layer2, bool ignore);
  bool IgnoresLayers(int layer1, int layer2) const;

  void ColliderOn(Collider& collider);
  // The entry lets go of the collider now and leaves the simulation at the next step. True when
  // the last step found the collider in a pair.
  bool ColliderOff(Collider& collider);
  void BodyOn(Rigidbody& body);
  void BodyOff(Rigidbody& body);
  void BodyChanged(Rigidbody& body);
  // A collider's shape settings or trigger switch changed (`entry` is the collider's own).
  static void ColliderChanged(void* entry);
  // The components forget their entries (the world goes before them).
  void DetachAll();

  bool Empty() const;
  // One step of stepSeconds; the pairs touching after it, by key, into `touching` (its memory
  // reused from step to step).
  // `parentChanges` is the object tree's count of parent changes (the bodies above colliders
  // are looked up again only when it moved).
  void Step(float stepSeconds, std::uint64_t parentChanges, std::vector<ContactPair>& touching);

  // The colliders in the order of their first registration; null for one gone off.
  std::size_t ColliderCount() const;
  Collider* ColliderAt(std::size_t index) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
