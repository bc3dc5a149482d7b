/*
 * Gives each object a lazily made block shared with its Refs, and holds the thread's switch and
 * set through which Refs copied during an object copy report themselves.
 */
#include "engine/object/Object.h"

#include <unordered_set>

#include "engine/object/Ref.h"

namespace engine {
namespace detail {
thread_local bool g_copyingObjects = false;
thread_local std::unordered_set<RefBase*>* g_trackedRefs = nullptr;

void BeginRefTracking(std::unordered_set<RefBase*>* refs) {
  g_trackedRefs = refs;
  g_copyingObjects = true;
}
void EndRefTracking() {
  g_copyingObjects = false;
  g_trackedRefs = nullptr;
}

void TrackRefCopy(RefBase* ref) {
  if (g_trackedRefs) g_trackedRefs->insert(ref);
}
void UntrackRef(RefBase* ref) {
  if (g_trackedRefs) g_trackedRefs->erase(ref);
}
}  // namespace detail

Object::~Object() { MarkDestroyed(); }

const std::shared_ptr<detail::RefBlock>& Object::Block() const {
  if (!block_) {
    block_ = std::make_shared<detail::RefBlock>();
    block_->target = const_cast<Object*>(this);
  }
  return block_;
}

void Object::MarkDestroyed() {
  destroyed_ = true;
  if (block_) {
    // A Ref may keep the block beyond the object's life, so the target is nulled before our share
    // goes.
    block_->target = nullptr;
    block_.reset();
  }
}

}  // namespace engine
