/*
 * Forwards calls to the physics world of whichever engine is current at that moment, so the same
 * call reaches other settings and colliders once another engine is current. PhysicsWorld::Current
 * makes the world on first use, so even a getter such as Gravity can create it. ClosestPoint asks
 * no world and works from the shape the collider itself reports.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Vector3 Physics::Gravity() { return PhysicsWorld::Current().Gravity(); }

void Physics::SetGravity(Vector3 gravity) { PhysicsWorld::Current().SetGravity(gravity); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  PhysicsWorld::Current().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return PhysicsWorld::Current().GetIgnoreLayerCollision(layer1, layer2);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, bool hitTriggers) {
  return PhysicsWorld::Current().OverlapSphere(center, radius, layerMask, hitTriggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      bool hitTriggers) {
  return PhysicsWorld::Current().Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

Vector3 Physics::ClosestPoint(Vector3 point, const Collider& collider) {
  return PhysicsWorld::ClosestPointOn(collider.GetWorldShape(), point);
}

}  // namespace engine
