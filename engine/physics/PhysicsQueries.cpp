// The queries test the live colliders one by one, in registration order, against their world
// shapes: the nearest point of a sphere or an oriented box for overlaps, and a ray against a
// sphere (the quadratic) or a box (slabs in the box's own axes) for ray casts.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/object/GameObject.h"
#include "engine/physics/BulletSync.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

constexpr int kLayerCount = 32;

// Distance along the unit direction at which the ray enters the sphere; false when it misses or
// starts inside.
bool RayEntersSphere(const Collider::WorldShape& s, Vector3 origin, Vector3 dir, float& t, Vector3& normal) {
  Vector3 m = origin - s.center;
  float c = Vector3::Dot(m, m) - s.radius * s.radius;
  if (c <= 0.0f) return false;
  float b = Vector3::Dot(m, dir);
  if (b > 0.0f) return false;
  float disc = b * b - c;
  if (disc < 0.0f) return false;
  t = -b - std::sqrt(disc);
  normal = (origin + dir * t - s.center).Normalized();
  return true;
}

// The same for an oriented box.
bool RayEntersBox(const Collider::WorldShape& s, Vector3 origin, Vector3 dir, float& t, Vector3& normal) {
  Quaternion inv = Quaternion::Inverse(s.rotation);
  Vector3 o = inv * (origin - s.center);
  Vector3 d = inv * dir;
  const float oa[3] = {o.x, o.y, o.z};
  const float da[3] = {d.x, d.y, d.z};
  const float ha[3] = {s.halfExtents.x, s.halfExtents.y, s.halfExtents.z};
  float tEnter = -Physics::Infinity;
  float tExit = Physics::Infinity;
  int axis = -1;
  float sign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(da[i]) < 1e-12f) {
      if (oa[i] < -ha[i] || oa[i] > ha[i]) return false;
      continue;
    }
    float t1 = (-ha[i] - oa[i]) / da[i];
    float t2 = (ha[i] - oa[i]) / da[i];
    float faceSign = -1.0f;
    if (t1 > t2) {
      std::swap(t1, t2);
      faceSign = 1.0f;
    }
    if (t1 > tEnter) {
      tEnter = t1;
      axis = i;
      sign = faceSign;
    }
    tExit = std::min(tExit, t2);
    if (tEnter > tExit) return false;
  }
  if (axis < 0 || tEnter < 0.0f) return false;  // starts inside (or behind)
  t = tEnter;
  Vector3 n;
  if (axis == 0) n.x = sign;
  if (axis == 1) n.y = sign;
  if (axis == 2) n.z = sign;
  normal = s.rotation * n;
  return true;
}

bool RayEnters(const Collider::WorldShape& s, Vector3 origin, Vector3 dir, float& t, Vector3& normal) {
  return s.sphere ? RayEntersSphere(s, origin, dir, t, normal) : RayEntersBox(s, origin, dir, t, normal);
}

// A live collider the query may report.
bool Candidate(const Collider* c, int layerMask, bool hitTriggers) {
  if (!c || (!hitTriggers && c->IsTrigger())) return false;
  int layer = c->GetGameObject().Layer();
  return layer >= 0 && layer < kLayerCount && ((static_cast<std::uint32_t>(layerMask) >> layer) & 1u);
}

}  // namespace

Vector3 PhysicsWorld::ClosestPointOn(const Collider::WorldShape& s, Vector3 p) {
  if (s.sphere) {
    Vector3 d = p - s.center;
    float len = d.Magnitude();
    if (len <= s.radius) return p;
    return s.center + d * (s.radius / len);
  }
  Quaternion inv = Quaternion::Inverse(s.rotation);
  Vector3 local = inv * (p - s.center);
  Vector3 clamped{Mathf::Clamp(local.x, -s.halfExtents.x, s.halfExtents.x),
                  Mathf::Clamp(local.y, -s.halfExtents.y, s.halfExtents.y),
                  Mathf::Clamp(local.z, -s.halfExtents.z, s.halfExtents.z)};
  return s.center + s.rotation * clamped;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int layerMask,
                                                   bool hitTriggers) const {
  std::vector<Collider*> result;
  for (std::size_t i = 0, n = sync_->ColliderCount(); i < n; ++i) {
    Collider* c = sync_->ColliderAt(i);
    if (!Candidate(c, layerMask, hitTriggers)) continue;
    Collider::WorldShape s = c->GetWorldShape();
    if ((ClosestPointOn(s, center) - center).SqrMagnitude() <= radius * radius) result.push_back(c);
  }
  return result;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, bool hitTriggers) const {
  Vector3 dir = direction.Normalized();
  if (dir.SqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return false;
  bool any = false;
  float best = maxDistance;
  for (std::size_t i = 0, n = sync_->ColliderCount(); i < n; ++i) {
    Collider* c = sync_->ColliderAt(i);
    if (!Candidate(c, layerMask, hitTriggers)) continue;
    float t = 0.0f;
    Vector3 normal;
    if (!RayEnters(c->GetWorldShape(), origin, dir, t, normal) || t > best) continue;
    if (any && t == best) continue;  // the earlier collider wins a tie
    any = true;
    best = t;
    hit.collider = c;
    hit.distance = t;
    hit.point = origin + dir * t;
    hit.normal = normal;
  }
  return any;
}

}  // namespace engine
