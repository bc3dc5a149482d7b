#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"

namespace engine {

class BulletSync;
class Collider;
class Engine;
class Rigidbody;
struct RaycastHit;

// The physics state of one engine (an engine service): the simulation, stepped by the engine's
// fixed-step hook, and the overlap bookkeeping behind the trigger and collision callbacks.
// Game code uses Rigidbody, the colliders and Physics instead.
//
// Each step: the transforms are read into the simulation, it advances one fixed step, the
// bodies' poses go back to the transforms, then the callbacks run in the order of the colliders'
// first registration. A collider that goes off (disabled, deactivated, destroyed) ends its
// overlaps at once: callbacks still due for them in this step are dropped, and the Exits run
// after the callbacks of the current step, or at the end of the frame when no step is running.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The current engine's world, made on first use.
  static PhysicsWorld& Current();
  // The current engine's world if it has one.
  static PhysicsWorld* Find();

  Vector3 Gravity() const;
  void SetGravity(Vector3 gravity);
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;

  std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask, bool hitTriggers) const;
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
               bool hitTriggers) const;

  // The point of the shape nearest to p (p itself inside).
  static Vector3 ClosestPointOn(const Collider::WorldShape& shape, Vector3 p);

  // Called by the components.
  void ColliderOn(Collider& collider);
  void ColliderOff(Collider& collider);
  void ColliderGone(Collider& collider);
  void BodyOn(Rigidbody& body);
  void BodyOff(Rigidbody& body);
  void BodyGone(Rigidbody& body);
  void BodyChanged(Rigidbody& body);

  // One fixed step of stepSeconds (the engine's hook calls it).
  void Step(float stepSeconds);
  // Exits still due (the engine's end-of-frame hook calls it).
  void EndOfFrame();

 private:
  Engine& engine_;
  std::unique_ptr<BulletSync> sync_;
  ContactTracker contacts_;
  std::vector<ContactPair> touching_;  // each step's pairs; its memory kept between steps
  std::uint64_t stepHook_ = 0;
  std::uint64_t endHook_ = 0;
};

}  // namespace engine
