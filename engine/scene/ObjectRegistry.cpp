/*
 * Owns the game objects and their scenes, and turns changes of activity into component callbacks.
 * Creating, showing, enabling and moving objects all lead to SyncComponent, which delivers Awake
 * and OnEnable and queues components for Start and for the update list. Destroying takes three
 * steps: marking and OnDisable at once, OnDestroy in RunDeferredDestroys, memory in FreeDestroyed.
 * Tree walks skip parts that need no callbacks by means of the passive_, follows_ and
 * childrenQuiet_ flags, so code that changes a tree must keep those flags true.
 */
#include "engine/scene/ObjectRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-6;

// Only a hint to the cache: a null address, such as data() of an empty vector, does not fault.
void Prefetch(const void* address) { __builtin_prefetch(address); }

// glibc leaves freed small blocks unmerged until a large block is next asked for, and that
// request, in whatever later frame it comes, pays for merging all of them. After freeing more
// than a handful of objects, one such request here makes the merge happen in the frame that
// freed them: a list taken apart a few rows a frame never piles up frames of blocks.
constexpr std::size_t kLargeRelease = 64;
// Has to lie above the sizes glibc counts as small, or the request would not set off the merge.
constexpr std::size_t kMergingRequest = 4096;

void MergeFreedBlocks() {
#if defined(__GLIBC__)
  // The volatile pointer keeps the compiler from dropping the malloc and free as a pair without
  // effect.
  void* volatile block = std::malloc(kMergingRequest);
  std::free(block);
#endif
}

// UpdateOrder on the copied keys; sequence numbers are unique, so this order is total.
bool ByOrder(const ObjectRegistry::Ordered& a, const ObjectRegistry::Ordered& b) {
  return a.order != b.order ? a.order < b.order : a.seq < b.seq;
}
}  // namespace

ObjectRegistry::ObjectRegistry(RoutineScheduler& routines, const double& gameTime)
    : routines_(routines),
      gameTime_(gameTime),
      persistentScene_(std::make_unique<Scene>("DontDestroyOnLoad")),
      activeScene_(std::make_unique<Scene>("")) {}

ObjectRegistry::~ObjectRegistry() = default;

// The pass limit ends the loop even when OnDestroy handlers keep making objects. What is left
// after eight passes is freed by objects_.clear() without OnDestroy. The lists of raw component
// pointers are emptied before the objects they point into.
void ObjectRegistry::TearDown() {
  // OnDestroy runs for every object; objects made meanwhile go in the next pass.
  for (int pass = 0; pass < 8 && ObjectCount() > 0; ++pass) {
    // A copy, because DestroyObject takes each root out of the scene's own list.
    std::vector<GameObject*> roots = activeScene_->roots_;
    roots.insert(roots.end(), persistentScene_->roots_.begin(), persistentScene_->roots_.end());
    for (GameObject* root : roots) DestroyObject(root);
    RunDeferredDestroys();
    // Routines go before the components that own them are freed.
    routines_.Clear();
    FreeDestroyed();
  }
  routines_.Clear();
  behaviours_.clear();
  newBehaviours_.clear();
  pendingStarts_.clear();
  objects_.clear();
  retiredScenes_.clear();
}

std::size_t ObjectRegistry::ObjectCount() const {
  std::size_t n = 0;
  for (const auto& o : objects_)
    if (!o->IsDestroyed()) ++n;
  return n;
}

// Makes an active object at the root of the active scene, with its Transform as the first
// component. Inside a build it is also noted in unwoken_, and SyncComponent leaves its components
// alone until the build is woken.
GameObject& ObjectRegistry::CreateObject(std::string name) {
  std::unique_ptr<GameObject> made(new GameObject());
  GameObject& object = *made;
  object.name_ = std::move(name);
  // The object's own place in objects_, which lets FreeDestroyed remove it without a search.
  object.engineIndex_ = objects_.size();
  object.awaitingWake_ = buildDepth_ > 0;
  if (object.awaitingWake_) unwoken_.push_back(&object);
  objects_.push_back(std::move(made));
  auto transform = std::make_unique<Transform>();
  transform->gameObject_ = &object;
  transform->seq_ = nextSeq_++;
  transform->awoken_ = true;
  object.transform_ = transform.get();
  object.components_.push_back(std::move(transform));
  object.scene_ = activeScene_.get();
  activeScene_->roots_.push_back(&object);
  object.activeInHierarchy_ = true;
  return object;
}

// Outside a build this may run Awake and OnEnable before it returns, if the object is active. The
// execution order is asked for once here, and later sorting uses the stored value.
void ObjectRegistry::AttachComponent(GameObject& object, std::unique_ptr<Component> component) {
  Component& c = *component;
  c.gameObject_ = &object;
  c.seq_ = nextSeq_++;
  c.order_ = c.ExecutionOrder();
  object.components_.push_back(std::move(component));
  // The new component may need callbacks, so the object no longer counts as passive and its next
  // walk looks at each component again.
  object.quietComponents_ = 0;
  object.MarkBusy();
  object.quietCallsKnown_ = false;
  // A component added to a destroyed object gets no callbacks; its memory goes with the object.
  if (object.IsDestroyed()) {
    c.MarkDestroyed();
    componentFreeList_.push_back(&c);
    return;
  }
  SyncComponent(c);
}

// Brings one component in line with its enabled flag and its object's activity, and may be called
// at any time: when nothing has changed, no callback is repeated. Awake runs once, the first time
// the object is active, even if the component is disabled.
void ObjectRegistry::SyncComponent(Component& c) {
  if (c.IsDestroyed()) return;
  GameObject& o = *c.gameObject_;
  if (o.awaitingWake_ || &c == o.transform_) return;
  const bool active = o.ActiveInHierarchy();
  if (active && !c.awoken_) {
    c.awoken_ = true;
    if (c.DeclaresCall(Component::kCallsAwake)) {
      c.Awake();
      if (c.IsDestroyed()) return;
    }
  }
  // Worked out after Awake, which may have disabled the component or hidden its object.
  bool want = c.awoken_ && c.enabled_ && o.ActiveInHierarchy();
  if (want && !c.onEnabled_) {
    // Set before OnEnable runs, so a nested call from inside the callback does not deliver it
    // twice.
    c.onEnabled_ = true;
    // Joins the update order when first enabled: hidden objects add nothing to every frame.
    if (!c.listed_ && !c.Idle()) {
      c.listed_ = true;
      newBehaviours_.push_back({c.order_, c.seq_, &c});
    }
    // startQueued_ keeps a component that is disabled and enabled again before its Start from
    // being queued twice.
    if (!c.started_ && !c.startQueued_) {
      if (c.Idle() && !c.DeclaresCall(Component::kCallsStart)) {
        c.started_ = true;  // nothing would ever see the Start or wait for it
      } else {
        c.startQueued_ = true;
        pendingStarts_.push_back({c.order_, c.seq_, &c});
      }
    }
    if (c.DeclaresCall(Component::kCallsOnEnable)) c.OnEnable();
  } else if (!want && c.onEnabled_) {
    c.onEnabled_ = false;
    if (c.DeclaresCall(Component::kCallsOnDisable)) c.OnDisable();
  }
  // Disabling a component leaves its routines running; hiding its object stops them.
  if (!o.ActiveInHierarchy() && c.routineCount_ > 0) routines_.StopAll(c);
}

// Visits parents before children and siblings in order, using a stack instead of recursion. A
// visit that returns false leaves out everything below that object. For a root with children A and
// B, where A has a child A1, the order is root, A, A1, B.
template <typename Visit>
void ObjectRegistry::WalkTree(GameObject& root, Visit visit) {
  if (!visit(root)) return;
  // Callbacks inside a visit can start another walk on the same stack. Each walk pops only down to
  // its own base, so the entries of the outer one survive.
  const std::size_t base = walkStack_.size();
  // Objects of a large tree sit all over the heap: asking for the next ones early lets their
  // cache misses overlap instead of queueing one after another.
  const auto pushChildren = [this](GameObject& o) {
    const std::vector<Transform*>& children = o.transform_->children_;
    // Pushed in reverse, so the first child is on top and is visited first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      Prefetch(*it);
      Prefetch(&(*it)->parent_);
      Prefetch(&(*it)->children_);
      walkStack_.push_back({*it, o.transform_});
    }
  };
  if (!root.childrenQuiet_) pushChildren(root);
  while (walkStack_.size() > base) {
    // Copied, since pushing children may move the stack's storage.
    const WalkEntry entry = walkStack_.back();
    walkStack_.pop_back();
    if (walkStack_.size() > base) {
      const Transform* next = walkStack_.back().child;
      Prefetch(next->gameObject_);
      Prefetch(next->children_.data());
    }
    // A callback may have moved or destroyed this child since it was pushed. A moved one has
    // already been refreshed by SetParent in its new place.
    if (entry.child->parent_ != entry.parent || entry.child->IsDestroyed()) continue;
    GameObject& o = *entry.child->gameObject_;
    if (visit(o) && !o.childrenQuiet_) pushChildren(o);
  }
}

// Recomputes one object's activity from its own flag and its parent, which the walk has already
// brought up to date. Returning false when the value is unchanged ends the walk there, as nothing
// below can differ because of this change.
bool ObjectRegistry::RefreshOne(GameObject& o) {
  // A following subtree reads its activity off its ancestors and has nothing to be told.
  if (o.IsDestroyed() || o.follows_) return false;
  Transform* parent = o.transform_->parent_;
  bool active = o.activeSelf_ && (!parent || parent->gameObject_->ActiveInHierarchy());
  if (active == o.activeInHierarchy_) return false;
  o.activeInHierarchy_ = active;
  walked_.push_back(&o);
  return o.passive_ || SyncComponents(o, active);
}

// Syncs the components that are not marked quiet and notes which have nothing to do on activation.
// The object stays passive only if all of them are quiet. It returns false when a callback
// destroyed the object or changed its activity, so that the outer walk does not carry on with an
// outdated value.
bool ObjectRegistry::SyncComponents(GameObject& o, bool active) {
  // Anything that makes a component busy again during the callbacks clears the flag (and that
  // component's quiet mark).
  o.passive_ = true;
  bool passive = true;
  // Bit i stands for the component at place i: with marks 5 (binary 101), places 0 and 2 are
  // skipped. Components beyond the slots have no bit and are looked at each time.
  const auto MarkedQuiet = [](std::uint8_t marks, std::size_t i) {
    return i < GameObject::kQuietSlots && ((static_cast<unsigned>(marks) >> i) & 1u) != 0;
  };
  // Asked for at once: a pooled label wakes a few components on objects far apart.
  for (std::size_t i = 0; i < o.components_.size(); ++i)
    if (!MarkedQuiet(o.quietComponents_, i)) Prefetch(o.components_[i].get());
  // Goes by index and rereads the size, because a callback may add components to this object.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    if (MarkedQuiet(o.quietComponents_, i)) continue;
    Component& c = *o.components_[i];
    SyncComponent(c);
    if (o.IsDestroyed() || o.ActiveInHierarchy() != active) {
      o.MarkBusy();
      return false;
    }
    const bool quiet = c.IsDestroyed() || &c == o.transform_ || c.NothingOnActivation();
    if (quiet && i < GameObject::kQuietSlots)
      o.quietComponents_ = static_cast<std::uint8_t>(o.quietComponents_ | (1u << i));
    passive = passive && quiet;
  }
  if (!passive) o.MarkBusy();
  return true;
}

// Tells whether an object can stop keeping its own activity flag and be left out of walks. It
// needs a live parent to read from, no components waiting for callbacks, and no shown child that
// keeps its own flag, since a walk would no longer reach that child.
bool ObjectRegistry::CanFollow(const GameObject& o, std::size_t maxChildren) {
  if (o.follows_ || !o.passive_ || o.awaitingWake_ || o.IsDestroyed()) return false;
  const Transform* parent = o.transform_->parent_;
  if (parent == nullptr || parent->IsDestroyed()) return false;
  const std::vector<Transform*>& children = o.transform_->children_;
  if (children.size() > maxChildren) return false;
  // A child hidden itself stays inactive whatever its ancestors do; showing it stops the
  // following (SetActive).
  return o.childrenQuiet_ || ChildrenQuiet(o);
}

bool ObjectRegistry::ChildrenQuiet(const GameObject& o) {
  for (const Transform* child : o.transform_->children_)
    if (!child->gameObject_->follows_ && child->gameObject_->activeSelf_) return false;
  return true;
}

// After a walk, marks what the next one may skip. For walked objects root, A, A1 it takes A1
// first; once A1 follows, A can pass CanFollow as well. Entries below base belong to an outer walk
// still in progress and are left alone.
void ObjectRegistry::FollowWalked(std::size_t base, GameObject& root) {
  // Last visited first: children before their parents.
  for (std::size_t i = walked_.size(); i-- > base;) {
    GameObject& o = *walked_[i];
    // A busy object cannot follow: its transform is not read for that.
    if (o.passive_ && CanFollow(o, o.transform_->children_.size())) o.follows_ = true;
    // Children just visited are in the cache: the next walks may skip them.
    if (!o.childrenQuiet_ && !o.IsDestroyed()) o.childrenQuiet_ = ChildrenQuiet(o);
  }
  walked_.resize(base);
  // Then the walk's root, visited or not, and up from it while parents are passive and their
  // (few) children all follow; a parent of many children is left to the walks that visit it.
  constexpr std::size_t kFewChildren = 32;
  if (CanFollow(root, kFewChildren)) root.follows_ = true;
  // Stops at the first parent that cannot follow; a scene root has no parent and so ends the climb
  // at the latest.
  for (GameObject* o = &root; o->follows_;) {
    GameObject& parent = *o->transform_->parent_->gameObject_;
    if (!CanFollow(parent, kFewChildren)) break;
    parent.follows_ = true;
    o = &parent;
  }
}

void ObjectRegistry::RefreshHierarchy(GameObject& o) {
  const std::size_t base = walked_.size();
  WalkTree(o, [this](GameObject& each) { return RefreshOne(each); });
  FollowWalked(base, o);
}

// Changes the object's own flag, then refreshes its tree. Callbacks run before this returns, but
// only where the resulting activity changes: showing an object under a hidden parent calls nothing
// yet.
void ObjectRegistry::SetActive(GameObject& o, bool active) {
  if (o.IsDestroyed() || o.activeSelf_ == active) return;
  o.activeSelf_ = active;
  ChildrenChanged(o.transform_->parent_);
  // While hidden, this child counted as quiet. Now shown and with its own flag to keep, it must be
  // reachable by walks again, so its ancestors may no longer be skipped.
  if (active && !o.follows_) {
    if (Transform* parent = o.transform_->parent_) {
      parent->gameObject_->StopFollowing();
      parent->gameObject_->childrenQuiet_ = false;
    }
  }
  RefreshHierarchy(o);
}

// For an object still waiting to be woken this only stores the flag; the wake reads it later.
void ObjectRegistry::SetEnabled(Component& c, bool enabled) {
  if (c.enabled_ == enabled) return;
  c.enabled_ = enabled;
  SyncComponent(c);
}

void ObjectRegistry::ClearWakeFlags(GameObject& root) {
  root.awaitingWake_ = false;
  for (Transform* child : root.transform_->children_) ClearWakeFlags(*child->gameObject_);
}

// After a build: the returned tree first, then anything else the builder made.
void ObjectRegistry::WakeBuilt(GameObject* root) {
  if (root) {
    // The whole tree is cleared before the first Awake, so a parent's Awake that shows or enables
    // something in a child takes effect at once.
    ClearWakeFlags(*root);
    WakeTree(*root);
  }
  std::vector<GameObject*> made;
  // Taken out first, because an Awake below may run a build of its own that fills unwoken_ again.
  made.swap(unwoken_);
  for (GameObject* o : made) {
    // Objects of the returned tree had their flag cleared above, so they are not woken a second
    // time.
    if (o->IsDestroyed() || !o->awaitingWake_) continue;
    ClearWakeFlags(*o);
    WakeTree(*o);
  }
}

// Unlike RefreshOne, does not ask whether activity changed: building sets activeInHierarchy_
// without calling the components, so an active object still has to be synced.
bool ObjectRegistry::WakeOne(GameObject& o) {
  if (o.IsDestroyed() || o.follows_ || !o.activeInHierarchy_) return false;
  walked_.push_back(&o);
  return o.passive_ || SyncComponents(o, true);
}

void ObjectRegistry::WakeTree(GameObject& root) {
  const std::size_t base = walked_.size();
  WalkTree(root, [this](GameObject& each) { return WakeOne(each); });
  FollowWalked(base, root);
}

// Gives the parent a fresh number from one shared counter, so its stamp differs after each change
// to its child list.
void ObjectRegistry::ChildrenChanged(Transform* parent) {
  if (parent != nullptr) parent->gameObject_->childrenStamp_ = ++childrenStamps_;
}

void ObjectRegistry::RemoveRoot(GameObject& o) {
  if (!o.scene_) return;
  auto& roots = o.scene_->roots_;
  auto it = std::find(roots.begin(), roots.end(), &o);
  if (it != roots.end()) roots.erase(it);
}

void ObjectRegistry::AddRoot(GameObject& o, Scene& scene) {
  scene.roots_.push_back(&o);
  SetSceneOfTree(o, &scene);
}

void ObjectRegistry::SetSceneOfTree(GameObject& o, Scene* scene) {
  // A tree always lives in its root's scene: when the top already has it, so does the rest, and
  // moving a large tree within its scene visits one object.
  if (o.scene_ == scene) return;
  o.scene_ = scene;
  for (Transform* child : o.transform_->children_) SetSceneOfTree(*child->gameObject_, scene);
}

// Moves a transform and its subtree under a new parent, or to the scene's roots when parent is
// null. With worldPositionStays the world pose is read before the move and converted after it;
// otherwise the local values stay and the object moves with its new parent. Activity is refreshed
// last, once links, scene and pose are in place, because that can run callbacks.
void ObjectRegistry::SetParent(Transform& child, Transform* parent, bool worldPositionStays) {
  GameObject& o = *child.gameObject_;
  if (o.IsDestroyed()) return;
  // The same parent again changes nothing, not even the place among the siblings.
  if (parent == child.parent_) return;
  if (parent && parent->IsChildOf(child)) {
    Log::Error("SetParent: " + o.name_ + " cannot go under itself or its own child");
    return;
  }
  if (parent && parent->IsDestroyed()) {
    Log::Error("SetParent: the new parent of " + o.name_ + " is destroyed");
    return;
  }
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
  if (worldPositionStays) {
    position = child.Position();
    rotation = child.Rotation();
    scale = child.LossyScale();
  }
  // It keeps its own flag while it moves (at the value it had), and a following new parent
  // stops following, since one of its children no longer does.
  if (o.follows_) {
    o.activeInHierarchy_ = o.ActiveInHierarchy();
    o.follows_ = false;
  }
  if (child.parent_) {
    auto& siblings = child.parent_->children_;
    // The search finds the child because a destroyed one, which may have left this list while
    // keeping its parent link, was turned away at the top.
    siblings.erase(std::find(siblings.begin(), siblings.end(), &child));
    ChildrenChanged(child.parent_);
  } else {
    RemoveRoot(o);
  }
  child.parent_ = parent;
  ++parentChanges_;
  if (parent) {
    parent->gameObject_->StopFollowing();
    parent->gameObject_->childrenQuiet_ = false;
    parent->children_.push_back(&child);
    ChildrenChanged(parent);
    SetSceneOfTree(o, parent->gameObject_->scene_);
  } else {
    AddRoot(o, o.scene_ ? *o.scene_ : *activeScene_);
  }
  child.dirty_ = false;
  child.MarkDirty();
  if (worldPositionStays) {
    child.SetPosition(position);
    child.SetRotation(rotation);
    Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
    // World scale 2 under a parent of scale 4 gives a local 0.5. On an axis where the parent's
    // scale is 0 no local value can restore the old size, so the world value is used as it is.
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    child.SetLocalScale(
        {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y), divide(scale.z, parentScale.z)});
  }
  RefreshHierarchy(o);
}

// The index counts places after the transform has been taken out and is clamped to the list. Among
// four siblings, index 9 becomes 3, the last place, and a negative index becomes 0.
void ObjectRegistry::SetSiblingIndex(Transform& t, int index) {
  if (t.IsDestroyed()) return;
  std::vector<Transform*> rootsAsTransforms;
  if (t.parent_) {
    auto& list = t.parent_->children_;
    auto it = std::find(list.begin(), list.end(), &t);
    if (it == list.end()) return;
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, &t);
    ChildrenChanged(t.parent_);
  } else if (t.gameObject_->scene_) {
    auto& list = t.gameObject_->scene_->roots_;
    auto it = std::find(list.begin(), list.end(), t.gameObject_);
    if (it == list.end()) return;
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, t.gameObject_);
  }
}

// Marks the whole tree before DisableTree runs a callback, so an OnDisable sees each object of the
// tree as destroyed already. Routines stop here too and cannot resume during those callbacks.
void ObjectRegistry::MarkTreeDestroyed(GameObject& o) {
  // Parents come first, so a follower reads its value off a parent that keeps its own.
  if (o.follows_) {
    o.activeInHierarchy_ = o.ActiveInHierarchy();
    o.follows_ = false;
  }
  o.MarkDestroyed();
  for (auto& c : o.components_) {
    if (c->IsDestroyed()) continue;
    c->MarkDestroyed();
    routines_.StopAll(*c);
  }
  for (Transform* child : o.transform_->children_) MarkTreeDestroyed(*child->gameObject_);
}

// Reads the stored activity flag directly, which holds because MarkTreeDestroyed has written the
// value back into each follower. Children are visited even below an inactive object.
void ObjectRegistry::DisableTree(GameObject& o) {
  bool wasActive = o.activeInHierarchy_;
  o.activeInHierarchy_ = false;
  if (wasActive) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.onEnabled_) {
        c.onEnabled_ = false;
        if (c.DeclaresCall(Component::kCallsOnDisable)) c.OnDisable();
      }
    }
  }
  std::vector<Transform*> children = o.transform_->children_;
  for (Transform* child : children) DisableTree(*child->gameObject_);
}

void ObjectRegistry::DestroyObject(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  GameObject& o = *object;
  // Out of its parent's children (or its scene's roots) at once; the parent link stays until the
  // memory goes, so world positions still read right in OnDisable and OnDestroy.
  if (Transform* parent = o.transform_->parent_) {
    auto& siblings = parent->children_;
    auto it = std::find(siblings.begin(), siblings.end(), o.transform_);
    if (it != siblings.end()) siblings.erase(it);
    ChildrenChanged(parent);
  } else {
    RemoveRoot(o);
  }
  MarkTreeDestroyed(o);
  behavioursDirty_ = true;
  // Only the top is queued, as DeliverOnDestroyTree reaches the rest. A child destroyed earlier
  // has already left its parent's list, so no object ends up in the free list twice.
  destroyQueue_.push_back(&o);
  DisableTree(o);
}

// Stops the routines and calls OnDisable at once; OnDestroy waits for RunDeferredDestroys and the
// memory for FreeDestroyed, so a component may destroy itself from its own callback.
void ObjectRegistry::DestroyComponent(Component* c) {
  if (!c || c->IsDestroyed()) return;
  if (c == c->gameObject_->transform_) {
    Log::Error("Destroy: the Transform of " + c->gameObject_->name_ + " cannot be removed");
    return;
  }
  c->MarkDestroyed();
  routines_.StopAll(*c);
  behavioursDirty_ = true;
  componentDestroyQueue_.push_back(c);
  if (c->onEnabled_) {
    c->onEnabled_ = false;
    if (c->DeclaresCall(Component::kCallsOnDisable)) c->OnDisable();
  }
}

// The delay counts in game time, so it stretches with a slow time scale and stands still at 0. A
// delay of 0 or less destroys at once.
void ObjectRegistry::DestroyLater(GameObject* object, float delaySeconds) {
  if (!object || object->IsDestroyed()) return;
  if (delaySeconds <= 0.0f) {
    DestroyObject(object);
    return;
  }
  delayedDestroys_.push_back(DelayedDestroy{Ref<GameObject>(object), gameTime_ + delaySeconds});
}

void ObjectRegistry::DeliverOnDestroy(Component& c) {
  // A component can arrive here twice, once from its own destruction and once from its object's;
  // the flag keeps OnDestroy to one call. One that never woke gets none.
  if (c.destroyDelivered_) return;
  c.destroyDelivered_ = true;
  if (c.awoken_ && &c != c.gameObject_->transform_) c.OnDestroy();
}

// Children come before their parent, both for OnDestroy and in the free list.
void ObjectRegistry::DeliverOnDestroyTree(GameObject& o) {
  std::vector<Transform*> children = o.transform_->children_;
  for (Transform* child : children) DeliverOnDestroyTree(*child->gameObject_);
  for (std::size_t i = 0; i < o.components_.size(); ++i) DeliverOnDestroy(*o.components_[i]);
  freeList_.push_back(&o);
}

void ObjectRegistry::RunDeferredDestroys() {
  for (std::size_t i = 0; i < delayedDestroys_.size();) {
    if (gameTime_ + kTimeEpsilon >= delayedDestroys_[i].due || !delayedDestroys_[i].object) {
      GameObject* target = delayedDestroys_[i].object.Get();
      // Erased before the destroy, whose OnDisable calls may add new delayed entries. The index
      // stays put, since the next entry has moved into this place.
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
      DestroyObject(target);
    } else {
      ++i;
    }
  }
  // Repeats until both queues are empty, because an OnDestroy may destroy more. Each round swaps
  // the queues into locals so that callbacks can add to them.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<GameObject*> roots;
    roots.swap(destroyQueue_);
    for (GameObject* root : roots) DeliverOnDestroyTree(*root);
    std::vector<Component*> components;
    components.swap(componentDestroyQueue_);
    for (Component* c : components) {
      DeliverOnDestroy(*c);
      componentFreeList_.push_back(c);
    }
  }
}

// Gives back the memory of what was destroyed. The update and start lists are cleaned first, while
// their component pointers can still be read.
void ObjectRegistry::FreeDestroyed() {
  if (behavioursDirty_) {
    auto dead = [](const Ordered& entry) { return entry.component->IsDestroyed(); };
    std::erase_if(behaviours_, dead);
    std::erase_if(newBehaviours_, dead);
    std::erase_if(pendingStarts_, dead);
    behavioursDirty_ = false;
  }
  // Has to come before the objects are freed, since it looks up each component's object.
  for (Component* c : componentFreeList_) {
    GameObject& o = *c->gameObject_;
    if (o.IsDestroyed()) continue;  // goes with its object, which is in the free list
    auto& list = o.components_;
    o.quietComponents_ = 0;  // the marks go by place
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->get() == c) {
        list.erase(it);
        break;
      }
    }
  }
  componentFreeList_.clear();
  const bool largeRelease = freeList_.size() >= kLargeRelease;
  for (GameObject* o : freeList_) {
    std::size_t index = o->engineIndex_;
    // Fills the gap with the last object: freeing place 1 of five moves the object at place 4
    // there, corrects its index and shortens the list. The order of objects_ therefore means
    // nothing.
    if (index != objects_.size() - 1) {
      std::swap(objects_[index], objects_.back());
      objects_[index]->engineIndex_ = index;
    }
    objects_.pop_back();
  }
  freeList_.clear();
  if (!retiredScenes_.empty()) retiredScenes_.clear();
  if (largeRelease) MergeFreedBlocks();
}

namespace {
// Searches depth first, an object before its children. An inactive object hides its whole subtree
// from the search.
GameObject* FindByName(GameObject& o, std::string_view name) {
  if (!o.ActiveInHierarchy()) return nullptr;
  if (o.Name() == name) return &o;
  for (Transform* child : o.GetTransform().Children())
    if (GameObject* found = FindByName(child->GetGameObject(), name)) return found;
  return nullptr;
}

// Works in two ways: with first set it stops at the first match, otherwise it collects matches
// into all. One of the two pointers must be given.
void FindTagged(GameObject& o, std::string_view tag, std::vector<GameObject*>* all, GameObject** first) {
  if (!o.ActiveInHierarchy() || (first && *first)) return;
  if (o.CompareTag(tag)) {
    if (first) {
      *first = &o;
      return;
    }
    all->push_back(&o);
  }
  for (Transform* child : o.GetTransform().Children()) FindTagged(child->GetGameObject(), tag, all, first);
}
}  // namespace

// A plain name is looked for at any depth. In a path the first part must name a root:
// "/Canvas/Panel/Title" loses its leading slash, "Canvas" is compared with the roots and
// "Panel/Title" is looked up below. The active scene is searched before the persistent one.
GameObject* ObjectRegistry::Find(std::string_view path) const {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  std::size_t slash = path.find('/');
  for (const Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
    for (GameObject* root : scene->roots_) {
      if (slash == std::string_view::npos) {
        if (GameObject* found = FindByName(*root, path)) return found;
      } else if (root->Name() == path.substr(0, slash)) {
        Transform* t = root->GetTransform().Find(path.substr(slash + 1));
        if (t && t->GetGameObject().ActiveInHierarchy()) return &t->GetGameObject();
      }
    }
  }
  return nullptr;
}

GameObject* ObjectRegistry::FindWithTag(std::string_view tag) const {
  GameObject* first = nullptr;
  for (const Scene* scene : {activeScene_.get(), persistentScene_.get()})
    for (GameObject* root : scene->roots_) {
      FindTagged(*root, tag, nullptr, &first);
      if (first) return first;
    }
  return nullptr;
}

std::vector<GameObject*> ObjectRegistry::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> all;
  for (const Scene* scene : {activeScene_.get(), persistentScene_.get()})
    for (GameObject* root : scene->roots_) FindTagged(*root, tag, &all, nullptr);
  return all;
}

void ObjectRegistry::MakePersistent(GameObject& object) {
  if (object.IsDestroyed()) return;
  // The whole tree moves, because its objects share the scene of their root.
  GameObject& root = object.transform_->Root().GetGameObject();
  if (root.scene_ == persistentScene_.get()) return;
  RemoveRoot(root);
  AddRoot(root, *persistentScene_);
}

// Puts the object at its parent's origin with no rotation and scale 1. Without a parent it keeps
// its pose.
void ObjectRegistry::PlaceUnder(GameObject& object, GameObject* parent) {
  if (!parent || object.IsDestroyed()) return;
  Transform& t = *object.transform_;
  SetParent(t, parent->transform_, false);
  t.SetLocalPosition(Vector3::Zero());
  t.SetLocalRotation(Quaternion::Identity());
  t.SetLocalScale(Vector3::One());
}

// Copies one object, then its live children, and records each original with its copy in map for
// Copy to redirect references. It relies on running inside a build: components are attached but
// not woken while the tree is incomplete.
GameObject& ObjectRegistry::CopyTree(const GameObject& source, GameObject* parentCopy,
                                     std::map<const Object*, Object*>& map) {
  GameObject& copy = CreateObject(source.name_);
  copy.tag_ = source.tag_;
  copy.layer_ = source.layer_;
  copy.activeSelf_ = source.activeSelf_;
  map[&source] = &copy;
  map[source.transform_] = copy.transform_;
  if (parentCopy) SetParent(*copy.transform_, parentCopy->transform_, false);
  copy.transform_->SetLocalPosition(source.transform_->localPosition_);
  copy.transform_->SetLocalRotation(source.transform_->localRotation_);
  copy.transform_->SetLocalScale(source.transform_->localScale_);
  // Set directly, without callbacks; waking the finished tree delivers them.
  copy.activeInHierarchy_ = copy.activeSelf_ && (!parentCopy || parentCopy->ActiveInHierarchy());
  for (const auto& c : source.components_) {
    if (c.get() == source.transform_ || c->IsDestroyed()) continue;
    if (!c->cloner_) {
      Log::Error("Instantiate: a component of " + source.name_ + " cannot be copied");
      continue;
    }
    std::unique_ptr<Component> clone = c->cloner_(*c);
    clone->cloner_ = c->cloner_;
    map[c.get()] = clone.get();
    AttachComponent(copy, std::move(clone));
  }
  for (Transform* child : source.transform_->children_)
    if (!child->IsDestroyed()) CopyTree(*child->gameObject_, &copy, map);
  return copy;
}

GameObject* ObjectRegistry::Copy(const GameObject& original, GameObject* parent) {
  if (original.IsDestroyed()) {
    Log::Error("Instantiate: " + original.name_ + " is destroyed");
    return nullptr;
  }
  std::map<const Object*, Object*> map;
  std::unordered_set<detail::RefBase*> copiedRefs;
  GameObject* root = nullptr;
  {
    // Holds back Awake until the references below point at the copies.
    BuildScope scope(*this);
    detail::BeginRefTracking(&copiedRefs);
    root = &CopyTree(original, nullptr, map);
    detail::EndRefTracking();
  }
  // References into the copied tree now point at the copies.
  for (detail::RefBase* ref : copiedRefs) {
    // A reference to an object outside the copied tree is not in the map and keeps its target, so
    // the original and the copy share it.
    auto it = map.find(ref->Target());
    if (it != map.end()) ref->Rebind(it->second);
  }
  root->name_ = original.name_ + "(Clone)";
  root->transform_->SetPosition(original.transform_->Position());
  root->transform_->SetRotation(original.transform_->Rotation());
  // Inside an outer build the waking is left to that build.
  if (buildDepth_ == 0) WakeBuilt(root);
  // When the copy was woken above, its Awake and OnEnable have run while it was still a scene
  // root. Going under an inactive parent then brings OnDisable.
  PlaceUnder(*root, parent);
  return root;
}

void ObjectRegistry::UnloadScene(Scene& scene) {
  // Objects made by OnDestroy handlers land in this scene too, so go until it is empty.
  for (int pass = 0; pass < 8 && !scene.roots_.empty(); ++pass) {
    std::vector<GameObject*> roots = scene.roots_;
    for (GameObject* root : roots) DestroyObject(root);
    RunDeferredDestroys();
  }
  // Objects left after the last pass are marked destroyed here, but their OnDestroy waits for the
  // next RunDeferredDestroys.
  if (!scene.roots_.empty()) {
    Log::Error("Scene " + scene.name_ + " keeps making objects while it unloads");
    std::vector<GameObject*> roots = scene.roots_;
    for (GameObject* root : roots) DestroyObject(root);
  }
}

void ObjectRegistry::RunStarts() {
  if (pendingStarts_.empty()) return;
  std::sort(pendingStarts_.begin(), pendingStarts_.end(), ByOrder);
  // Starts may create components whose Start then runs in this same pass.
  for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i].component;
    // Cleared even when the Start is skipped, so a component disabled before its Start is queued
    // again when next enabled.
    c->startQueued_ = false;
    if (c->IsDestroyed() || c->started_ || !c->onEnabled_) continue;
    c->started_ = true;
    if (c->DeclaresCall(Component::kCallsStart)) c->Start();
  }
  pendingStarts_.clear();
}

// Sorts only the newcomers and merges them into the sorted list. When the first newcomer already
// belongs after the last old entry, as with equal orders and rising sequence numbers, appending is
// enough.
void ObjectRegistry::MergeNewBehaviours() {
  if (newBehaviours_.empty()) return;
  std::erase_if(newBehaviours_, [](const Ordered& entry) { return entry.component->IsDestroyed(); });
  const auto less = ByOrder;
  std::sort(newBehaviours_.begin(), newBehaviours_.end(), less);
  std::size_t mid = behaviours_.size();
  behaviours_.insert(behaviours_.end(), newBehaviours_.begin(), newBehaviours_.end());
  if (mid > 0 && mid < behaviours_.size() && less(behaviours_[mid], behaviours_[mid - 1]))
    std::inplace_merge(behaviours_.begin(), behaviours_.begin() + static_cast<std::ptrdiff_t>(mid),
                       behaviours_.end(), less);
  newBehaviours_.clear();
}

void ObjectRegistry::DropIdleBehaviours() {
  std::erase_if(behaviours_, [](const Ordered& entry) { return entry.component->Idle(); });
}

Scene& ObjectRegistry::ReplaceActiveScene(std::string name) {
  // The old scene is kept until FreeDestroyed, as its destroyed objects still point to it.
  retiredScenes_.push_back(std::move(activeScene_));
  activeScene_ = std::make_unique<Scene>(std::move(name));
  return *activeScene_;
}

// Wakes a whole scene by component order instead of tree by tree: a component of order -10 on the
// last object wakes before one of order 0 on the first. Each gets its Awake and OnEnable together
// before the next one's turn.
void ObjectRegistry::WakeSceneBuilt() {
  std::vector<GameObject*> made;
  made.swap(unwoken_);
  std::vector<Component*> waking;
  for (GameObject* o : made) {
    if (o->IsDestroyed()) continue;
    o->awaitingWake_ = false;
    for (auto& c : o->components_) waking.push_back(c.get());
  }
  std::stable_sort(waking.begin(), waking.end(), UpdateOrder);
  for (Component* c : waking) SyncComponent(*c);
}

// Must agree with ByOrder, which compares the same two values from the list entries.
bool UpdateOrder(const Component* a, const Component* b) {
  if (a->order_ != b->order_) return a->order_ < b->order_;
  return a->seq_ < b->seq_;
}

}  // namespace engine
