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
  friend class ObjectRegistry;
  friend class GameObject;
  friend class Component;
  const std::shared_ptr<detail::RefBlock>& Block() const;
  // Makes every Ref to this object read null.
  void MarkDestroyed();

  mutable std::shared_ptr<detail::RefBlock> block_;
  bool destroyed_ = false;
};

}  // namespace engine
