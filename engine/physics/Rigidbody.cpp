/*
 * Holds a body's settings and tells the physics world when they change. OnEnable goes through
 * Current and may create the world, while the setters here, OnDisable and the destructor use Find
 * and skip the notice when there is none.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
constexpr float kMinMass = 1e-7f;
}

Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      useGravity_(other.useGravity_),
      isKinematic_(other.isKinematic_),
      isFrozen_(other.isFrozen_) {}

Rigidbody::~Rigidbody() {
  if (serial_ == 0) return;
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->BodyGone(*this);
}

void Rigidbody::SetMass(float mass) {
  // Written so that NaN, which fails the comparison, also ends up as kMinMass, as do zero and
  // negative masses.
  mass_ = mass > kMinMass ? mass : kMinMass;
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->BodyChanged(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  // Cleared on both switches, so no old speed or pending force acts once the body moves again.
  velocity_ = Vector3::Zero();
  force_ = Vector3::Zero();
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->BodyChanged(*this);
}

void Rigidbody::SetFrozen(bool frozen) {
  if (isFrozen_ == frozen) return;
  isFrozen_ = frozen;
  velocity_ = Vector3::Zero();
  force_ = Vector3::Zero();
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->BodyChanged(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Current().BodyOn(*this); }

void Rigidbody::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->BodyOff(*this);
}

}  // namespace engine
