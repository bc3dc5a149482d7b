#pragma once

#include <cstdint>

#include "engine/object/Component.h"
#include "engine/object/Math.h"
#include "engine/physics/Collision.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// Base of the sphere and box colliders. A collider takes part in the physics world while it is
// enabled and its object active. Its size is scaled by its transform. A trigger reports overlaps
// (OnTriggerEnter/Stay/Exit) instead of pushing; solid pairs report OnCollisionEnter/Stay/Exit.
// Callbacks go to the components of the collider's object and, for a collider under a rigid
// body, of the body's object too.
class Collider : public Component {
 public:
  Collider() = default;
  // A copy keeps the settings, not the place in the world.
  Collider(const Collider& other);
  ~Collider() override;

  // In the local space of the collider's object.
  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center) { center_ = center; }
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

  // The nearest enabled rigid body on this object or above it; null for a static collider.
  Rigidbody* AttachedRigidbody() const;
  // The point of the collider nearest to position (position itself when it lies inside).
  Vector3 ClosestPoint(Vector3 position) const;

  void OnEnable() final;
  void OnDisable() final;

  // The shape as it stands in the world now.
  struct WorldShape {
    bool sphere = true;
    Vector3 center;
    Quaternion rotation;
    float radius = 0.0f;     // spheres
    Vector3 halfExtents;     // boxes
  };
  WorldShape GetWorldShape() const;

 protected:
  virtual void FillWorldShape(WorldShape& shape) const = 0;

 private:
  friend class PhysicsWorld;
  Vector3 center_;
  bool isTrigger_ = false;
  // Set by the world: order of first registration, which orders every callback.
  std::uint64_t serial_ = 0;
  void* entry_ = nullptr;
};

}  // namespace engine
