/*
 * Keeps the local position, rotation and scale as the truth and derives the world pose from them
 * on demand. Local setters store a value and mark the subtree dirty; the next world read
 * recomputes this transform after its ancestors and stamps the result. World setters turn their
 * argument into the parent's space and go through the local setters. Parent and sibling changes
 * are handed to the engine's Objects().
 */
#include "engine/object/Transform.h"

#include <bit>
#include <cstring>

#include "engine/object/GameObject.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// One engine runs at a time, on one thread; 0 is never handed out.
std::uint64_t g_lastPoseStamp = 0;
}  // namespace

// Only the local pose is copied: the copy starts without parent or children and with a dirty
// cache, so its world values come from wherever it is put.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

void Transform::MarkDirty() {
  // RecomputeWorld updates the parent first, so a clean transform has clean ancestors; everything
  // below a dirty one is dirty already and the walk can stop.
  if (dirty_) return;
  dirty_ = true;
  if (childrenDirty_) return;
  // The children lie apart in memory: their flags are asked for at once, not one by one.
  for (Transform* child : children_) __builtin_prefetch(&child->dirty_, 1);
  for (Transform* child : children_) child->MarkDirty();
  childrenDirty_ = true;
}

namespace {
// A value set to what it holds, bit for bit, leaves the subtree's cached poses and stamps alone
// (0 against -0 still counts as a change).
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

constexpr Vector3 kZero{0.0f, 0.0f, 0.0f};
constexpr Quaternion kIdentity{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Vector3 kOne{1.0f, 1.0f, 1.0f};

// A value the identity's products give back unchanged: finite (a zero times an infinity is NaN)
// and not -0 (adding a zero product may turn -0 into +0).
bool Kept(float f) {
  const auto bits = std::bit_cast<std::uint32_t>(f);
  // 0x80000000 is the sign bit alone, which is -0; an exponent field (0x7f800000) of all ones
  // means infinity or NaN.
  return bits != 0x80000000u && (bits & 0x7f800000u) != 0x7f800000u;
}
bool Kept(Vector3 v) { return Kept(v.x) && Kept(v.y) && Kept(v.z); }
bool Kept(Quaternion q) { return Kept(q.x) && Kept(q.y) && Kept(q.z) && Kept(q.w); }
}  // namespace

void Transform::RecomputeWorld() const {
  if (parent_) {
    parent_->UpdateWorld();
    // This child is about to turn clean. Were the flag left set, the parent's next MarkDirty would
    // skip this child and its old world pose would go on being read.
    parent_->childrenDirty_ = false;
    // Under an exact identity the general products give back the local values bit for bit.
    if (parent_->worldIdentity_ && Kept(localPosition_) && Kept(localRotation_) && Kept(localScale_)) {
      worldPosition_ = localPosition_;
      worldRotation_ = localRotation_;
      worldScale_ = localScale_;
    } else {
      worldRotation_ = parent_->worldRotation_ * localRotation_;
      worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
      worldPosition_ = parent_->worldPosition_ +
                       parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
    }
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldIdentity_ =
      SameBits(worldPosition_, kZero) && SameBits(worldRotation_, kIdentity) && SameBits(worldScale_, kOne);
  // One counter serves all transforms, so no two recomputes share a stamp; a recompute that lands
  // on the same pose still gets a new one.
  poseStamp_ = ++g_lastPoseStamp;
  dirty_ = false;
}

void Transform::SetLocalPosition(Vector3 p) {
  if (SameBits(p, localPosition_)) return;
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
  if (SameBits(q, localRotation_)) return;
  localRotation_ = q;
  MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
  if (SameBits(s, localScale_)) return;
  localScale_ = s;
  MarkDirty();
}

namespace {
// A zero scale flattens its axis, so there is no local value to recover; 0 stands in for an
// infinity or NaN.
float SafeDivide(float a, float b) { return b != 0.0f ? a / b : 0.0f; }
}  // namespace

void Transform::SetPosition(Vector3 p) {
  if (!parent_) {
    SetLocalPosition(p);
    return;
  }
  // worldIdentity_ is read straight from the cache below, so the parent must be up to date first.
  parent_->UpdateWorld();
  // The general form below gives p itself under an exact identity.
  if (parent_->worldIdentity_ && Kept(p)) {
    SetLocalPosition(p);
    return;
  }
  // Undoes RecomputeWorld in reverse order: shift, turn, scale. With an unturned parent at
  // (10,0,0) of scale 2, p (12,0,0) gives (2,0,0), then local (1,0,0).
  Vector3 local = Quaternion::Inverse(parent_->Rotation()) * (p - parent_->Position());
  Vector3 s = parent_->LossyScale();
  SetLocalPosition({SafeDivide(local.x, s.x), SafeDivide(local.y, s.y), SafeDivide(local.z, s.z)});
}

void Transform::SetRotation(Quaternion q) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->Rotation()) * q : q);
}

void Transform::Translate(Vector3 delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
  Quaternion r = Quaternion::Euler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplied on the right, r turns about the object's own axes; on the left, as below, about
    // the world's.
    SetLocalRotation(localRotation_ * r);
  } else {
    SetRotation(r * Rotation());
  }
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
  Vector3 forward = worldPoint - Position();
  if (forward.SqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(forward, up));
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  UpdateWorld();
  return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  UpdateWorld();
  Vector3 local = Quaternion::Inverse(worldRotation_) * (world - worldPosition_);
  return {SafeDivide(local.x, worldScale_.x), SafeDivide(local.y, worldScale_.y),
          SafeDivide(local.z, worldScale_.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  Engine::Current().Objects().SetParent(*this, parent, worldPositionStays);
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // The walk starts at this transform, so it counts as a child of itself.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    // The first child of that name is taken for good: if it lacks the next part, the result is
    // null even when a sibling of the same name has it.
    for (Transform* child : at->children_) {
      if (child->GetGameObject().Name() == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
  }
  // An empty path, or one of slashes alone, gives null rather than this transform.
  return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
      if (parent_->children_[i] == this) return static_cast<int>(i);
    return 0;
  }
  if (Scene* scene = GetGameObject().GetScene()) {
    const auto& roots = scene->RootObjects();
    for (std::size_t i = 0; i < roots.size(); ++i)
      if (roots[i] == &GetGameObject()) return static_cast<int>(i);
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) { Engine::Current().Objects().SetSiblingIndex(*this, index); }

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

}  // namespace engine
