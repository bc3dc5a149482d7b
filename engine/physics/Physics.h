#pragma once

#include <limits>
#include <vector>

#include "engine/object/Math.h"

namespace engine {

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
};

// World settings and queries of the current engine's physics. Layers are the objects' layer
// numbers 0..31; a layer mask has bit (1 << layer) set for each layer it takes in.
class Physics {
 public:
  static constexpr int AllLayers = ~0;
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // (0, -9.81, 0) unless set.
  static Vector3 Gravity();
  static void SetGravity(Vector3 gravity);

  // The collision matrix: colliders on two ignored layers neither touch nor report each other.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // The queries see the enabled colliders as their transforms stand now, in the order they first
  // joined the world.
  static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers,
                                              bool hitTriggers = true);
  // The nearest collider the ray enters within maxDistance (a collider holding the origin is not
  // hit). direction need not be normalised.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers, bool hitTriggers = true);
  // The point of the collider nearest to point.
  static Vector3 ClosestPoint(Vector3 point, const Collider& collider);
};

}  // namespace engine
