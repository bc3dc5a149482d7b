#pragma once

#include <cstdint>

#include "engine/object/Component.h"
#include "engine/object/Math.h"

namespace engine {

class PhysicsWorld;

// A body the physics world moves: its own colliders and those of its children (down to the next
// body) move with it. The world reads the transform before each physics step (a position set
// there takes effect at the next step) and writes the body's position back after it. Bodies
// move but do not turn: their rotation is always their transform's.
class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  // A copy keeps the settings; it starts at rest.
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float Mass() const { return mass_; }
  // Kept above zero.
  void SetMass(float mass);
  // Linear drag: each step the velocity is multiplied by 1 - drag * step (not below 0).
  float Drag() const { return drag_; }
  void SetDrag(float drag) { drag_ = drag < 0.0f ? 0.0f : drag; }
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use) { useGravity_ = use; }
  // Moved only by its transform; pushes dynamic bodies, is never pushed.
  bool IsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  // Every motion stopped: no gravity, forces or pushes; velocity reads zero.
  bool IsFrozen() const { return isFrozen_; }
  void SetFrozen(bool frozen);

  // World velocity after the last step, or as set since.
  Vector3 Velocity() const { return velocity_; }
  // Takes effect at the next step; ignored while kinematic or frozen.
  void SetVelocity(Vector3 velocity) {
    if (Moves()) velocity_ = velocity;
  }
  // A force acting through the next step: the velocity changes by force * step / mass.
  // Forces added outside a step act in the next one. Ignored while kinematic or frozen.
  void AddForce(Vector3 force) {
    if (Moves()) force_ += force;
  }

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class BulletSync;
  friend class PhysicsWorld;
  bool Moves() const { return !isKinematic_ && !isFrozen_; }

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool isFrozen_ = false;
  Vector3 velocity_;
  Vector3 force_;
  std::uint64_t serial_ = 0;
  void* entry_ = nullptr;
};

}  // namespace engine
