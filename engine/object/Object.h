#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_set>

namespace engine {

class Object;
template <class T>
class Ref;

namespace detail {
// Shared by every Ref to one object; the target goes null when the object is destroyed.
struct RefBlock {
  Object* target = nullptr;
};
class RefBase;
class Liveness;
// While a live object is being copied, every Ref copied into the new components is recorded
// so it can be pointed at the copy of its target afterwards.
void TrackRefCopy(RefBase* ref);
void UntrackRef(RefBase* ref);
void BeginRefTracking(std::unordered_set<RefBase*>* refs);
void EndRefTracking();
extern thread_local bool g_copyingObjects;
}  // namespace detail

// Base of GameObject and Component: what a Ref can point at.
class Object {
 public:
  Object() = default;
  // Engine state is never copied: a copy is a new, not yet destroyed object.
  Object(const Object&) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  // True once Destroy was called on this object (its memory may live to the end of the frame).
  bool IsDestroyed() const { return destroyed_; }

 private:
  friend class detail::RefBase;
  friend class detail::Liveness;
  friend class Engine;
  friend class GameObject;
  friend class Component;
  const std::shared_ptr<detail::RefBlock>& Block() const;
  // Makes every Ref to this object read null.
  void MarkDestroyed();

  mutable std::shared_ptr<detail::RefBlock> block_;
  bool destroyed_ = false;
};

namespace detail {
// Tells whether an object still lives, without taking part in the remapping of copies.
class Liveness {
 public:
  Liveness() = default;
  explicit Liveness(const Object* target) {
    if (target && !target->IsDestroyed()) block_ = target->Block();
  }
  bool Alive() const { return block_ && block_->target; }

 private:
  std::shared_ptr<RefBlock> block_;
};

class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(const Object* target) {
    if (target && !target->IsDestroyed()) block_ = target->Block();
  }
  RefBase(const RefBase& other) : block_(other.block_) {
    if (g_copyingObjects && block_) TrackRefCopy(this);
  }
  RefBase(RefBase&& other) noexcept : block_(std::move(other.block_)) {
    if (g_copyingObjects && block_) TrackRefCopy(this);
  }
  RefBase& operator=(const RefBase& other) {
    block_ = other.block_;
    if (g_copyingObjects && block_) TrackRefCopy(this);
    return *this;
  }
  RefBase& operator=(RefBase&& other) noexcept {
    block_ = std::move(other.block_);
    if (g_copyingObjects && block_) TrackRefCopy(this);
    return *this;
  }
  ~RefBase() {
    if (g_copyingObjects) UntrackRef(this);
  }

  Object* Target() const { return block_ ? block_->target : nullptr; }
  // Points this handle at another object (used when remapping copies).
  void Rebind(const Object* target) {
    block_ = target && !target->IsDestroyed() ? target->Block() : nullptr;
  }

 protected:
  std::shared_ptr<RefBlock> block_;
  template <class U>
  friend class engine::Ref;
};
}  // namespace detail

// A weak handle to an object or component: reads null once its target is destroyed.
// Use it for every stored reference to something that may be destroyed.
template <class T>
class Ref : public detail::RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* target) : RefBase(target) {}  // NOLINT
  Ref(T& target) : RefBase(&target) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : RefBase(other) {}  // NOLINT

  T* Get() const {
    Object* target = Target();
    return target ? static_cast<T*>(target) : nullptr;
  }
  operator T*() const { return Get(); }  // NOLINT: reads like the pointer it stands for
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  bool IsAlive() const { return Target() != nullptr; }
  void Reset() { block_.reset(); }
};

}  // namespace engine
