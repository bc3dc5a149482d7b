#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/object/Object.h"

namespace engine {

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
  void Rebind(const Object* target) { block_ = target && !target->IsDestroyed() ? target->Block() : nullptr; }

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
  Ref(std::nullptr_t) {}                // NOLINT
  Ref(T* target) : RefBase(target) {}   // NOLINT
  Ref(T& target) : RefBase(&target) {}  // NOLINT
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : RefBase(other) {}  // NOLINT

  T* Get() const {
    Object* target = Target();
    return target ? static_cast<T*>(target) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  bool IsAlive() const { return Target() != nullptr; }
  explicit operator bool() const { return IsAlive(); }
  void Reset() { block_.reset(); }

  // Compared by the object they read now (a destroyed target reads null).
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a.IsAlive(); }
};

}  // namespace engine
