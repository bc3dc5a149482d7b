/*
 * Ties a collider's life to the physics world: switching on registers it, switching off and
 * destruction are reported only if a world is found, and changed settings go straight to its
 * simulation entry, if it has one.
 */
#include "engine/physics/Collider.h"

#include "engine/object/GameObject.h"
#include "engine/physics/BulletSync.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

GameObject& Collision::GetGameObject() const { return collider->GetGameObject(); }

Collider::Collider(const Collider& other)
    : Component(other), center_(other.center_), isTrigger_(other.isTrigger_) {}

Collider::~Collider() {
  // Serial 0 means the collider never registered, so no world has to be told.
  if (serial_ == 0) return;
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->ColliderGone(*this);
}

void Collider::SettingsChanged() {
  if (entry_) BulletSync::ColliderChanged(entry_);
}

void Collider::OnEnable() { PhysicsWorld::Current().ColliderOn(*this); }

void Collider::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->ColliderOff(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
  for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
    // A disabled body does not end the search: with one here and an enabled one on the parent, the
    // parent's is returned.
    for (Rigidbody* body : t->GetGameObject().GetComponents<Rigidbody>())
      if (body->Enabled()) return body;
  }
  return nullptr;
}

Collider::WorldShape Collider::WorldShapeOn(const Transform& t) const {
  WorldShape shape;
  shape.center = t.TransformPoint(center_);
  shape.rotation = t.Rotation();
  FillWorldShape(shape, t.LossyScale());
  return shape;
}

Vector3 Collider::ClosestPoint(Vector3 position) const { return Physics::ClosestPoint(position, *this); }

}  // namespace engine
