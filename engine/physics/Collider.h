#pragma once

#include <cstdint>

#include "engine/object/Component.h"
#include "engine/object/Math.h"
#include "engine/physics/Collision.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// Base of the sphere and box colliders. A collider takes part in the physics world while it is
// enabled and its object active. Its size is scaled by its transform.
//
// A pair with a trigger on either side reports overlaps (OnTriggerEnter/Stay/Exit, no pushing);
// two solid colliders push and report OnCollisionEnter/Stay/Exit when at least one has a
// non-kinematic body. Layers the collision matrix ignores never meet, nor do colliders of one
// object or one body. After each physics step: Enter for a new overlap (also one that a collider
// finds when it is enabled, activated or made a trigger), Stay for every overlap still there,
// Exit for one that ended. Each callback goes to the enabled components of the collider's object
// and, for a collider under a rigid body, of the body's object, pair by pair in the order the
// colliders first joined the world. A collider that goes off (disabled, deactivated, destroyed)
// ends its overlaps at once: callbacks for them still due in that step are dropped, and their
// Exits reach the sides still switched on after the step's other callbacks, or at the end of the
// frame when it went off outside a step.
class Collider : public Component {
 public:
  Collider() = default;
  // A copy keeps the settings, not the place in the world.
  Collider(const Collider& other);
  ~Collider() override;

  // In the local space of the collider's object.
  Vector3 Center() const { return center_; }
  void SetCenter(Vector3 center) {
    center_ = center;
    SettingsChanged();
  }
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    SettingsChanged();
  }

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
    float radius = 0.0f;  // spheres
    Vector3 halfExtents;  // boxes
  };
  WorldShape GetWorldShape() const { return WorldShapeOn(GetTransform()); }

 protected:
  // The size part of the shape, on a transform of this world scale.
  virtual void FillWorldShape(WorldShape& shape, Vector3 lossyScale) const = 0;
  // The world looks at the collider again before its next step (it skips those it knows unchanged).
  void SettingsChanged();

 private:
  friend class BulletSync;
  friend class PhysicsWorld;
  // `t` is the collider's transform (the world keeps it at hand).
  WorldShape WorldShapeOn(const Transform& t) const;

  Vector3 center_;
  bool isTrigger_ = false;
  // Set by the world: order of first registration, which orders every callback.
  std::uint64_t serial_ = 0;
  void* entry_ = nullptr;
};

}  // namespace engine
