#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Math.h"

namespace engine {

enum class Space { Self, World };

// Position, rotation and scale of an object in its parent's space, with the ordered children.
// World values are derived and cached; a change marks the subtree dirty.
class Transform final : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);

  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Quaternion LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q);
  Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
  Vector3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);

  Vector3 Position() const {
    UpdateWorld();
    return worldPosition_;
  }
  void SetPosition(Vector3 p);
  Quaternion Rotation() const {
    UpdateWorld();
    return worldRotation_;
  }
  void SetRotation(Quaternion q);
  Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  // World scale, ignoring skew.
  Vector3 LossyScale() const {
    UpdateWorld();
    return worldScale_;
  }
  // Changes whenever the world pose may have changed (this transform or an ancestor moved, turned,
  // rescaled or was reparented), never to a value another transform has had: a cache of anything
  // derived from the pose keeps the stamp it was made at and is good while it still reads so.
  std::uint64_t PoseStamp() const {
    UpdateWorld();
    return poseStamp_;
  }

  // The nearest transform, this one or above, whose world pose this one has: the walk goes up
  // while a transform sits on its parent with no offset, turn or scale of its own (a sensor on
  // its bullet). Its world values equal this one's, up to the sign of a zero, without this one's
  // cache having to be brought up to date.
  const Transform& PoseSource() const {
    const Transform* t = this;
    while (t->parent_ && t->SitsOnParent()) t = t->parent_;
    return *t;
  }

  Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
  Vector3 Right() const { return Rotation() * Vector3::Right(); }
  Vector3 Up() const { return Rotation() * Vector3::Up(); }

  void Translate(Vector3 delta, Space space = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
  void LookAt(Vector3 worldPoint, Vector3 up = Vector3::Up());
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(Rotation()) * world; }

  // Hierarchy. SetParent keeps the world pose unless worldPositionStays is false.
  Transform* Parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();
  bool IsChildOf(const Transform& ancestor) const;
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // Null when out of range.
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return children_; }
  // A direct child by name, or a slash path of names ("UI/Item/A"); inactive children included.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

 private:
  friend class GameObject;
  friend class ObjectRegistry;
  void MarkDirty();
  // Most reads find the cache clean: only the recompute is out of line.
  void UpdateWorld() const {
    if (dirty_) RecomputeWorld();
  }
  void RecomputeWorld() const;
  bool SitsOnParent() const {
    // Bit for bit, so the world values it shares are exactly the parent's (up to a zero's sign).
    static constexpr float kOwnPose[10] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    return std::memcmp(&localPosition_, kOwnPose, sizeof(Vector3)) == 0 &&
           std::memcmp(&localRotation_, kOwnPose + 3, sizeof(Quaternion)) == 0 &&
           std::memcmp(&localScale_, kOwnPose + 7, sizeof(Vector3)) == 0;
  }

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::One();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  mutable bool dirty_ = true;
  // Every child is dirty already (a child made clean clears it): marking this transform dirty
  // need not visit them. Bullets and units move every step; their children, read seldom, stay
  // dirty from one step to the next.
  mutable bool childrenDirty_ = false;
  mutable Vector3 worldPosition_;
  mutable Quaternion worldRotation_;
  mutable Vector3 worldScale_ = Vector3::One();
  mutable std::uint64_t poseStamp_ = 0;
  // The world pose is exactly the identity (every bit): children under such a container (a pool,
  // a scene's organiser) have their local values as world values, with no arithmetic.
  mutable bool worldIdentity_ = false;
};

}  // namespace engine

#include "engine/object/GameObject.h"
