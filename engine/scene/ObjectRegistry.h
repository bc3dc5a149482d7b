#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Ref.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class Scene;
class RoutineScheduler;

// Update order: execution order, then creation.
bool UpdateOrder(const Component* a, const Component* b);

// Owns every object of an engine and the scenes they live in; keeps the object tree, wakes
// components (Awake, OnEnable, queued Start) as objects become active, and destroys in two
// steps: at once every Ref reads null and OnDisable runs, later (the deferred destroy queue,
// drained by the frame) OnDestroy runs and the memory goes.
class ObjectRegistry {
 public:
  // gameTime: the engine's game clock, read for delayed destroys.
  ObjectRegistry(RoutineScheduler& routines, const double& gameTime);
  ~ObjectRegistry();
  ObjectRegistry(const ObjectRegistry&) = delete;
  ObjectRegistry& operator=(const ObjectRegistry&) = delete;

  // While alive, new components wait to wake until the tree being built is complete.
  class BuildScope {
   public:
    explicit BuildScope(ObjectRegistry& registry) : registry_(registry) { ++registry_.buildDepth_; }
    ~BuildScope() { --registry_.buildDepth_; }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    ObjectRegistry& registry_;
  };
  bool Building() const { return buildDepth_ > 0; }
  // After a build: the returned tree wakes first, then anything else the builder made.
  void WakeBuilt(GameObject* root);

  // ---- the tree ----
  GameObject& CreateObject(std::string name);
  void AttachComponent(GameObject& object, std::unique_ptr<Component> component);
  void SetActive(GameObject& object, bool active);
  void SetEnabled(Component& component, bool enabled);
  void SetParent(Transform& child, Transform* parent, bool worldPositionStays);
  // Counts the parent changes so far: what depends on who is above whom can tell it changed.
  std::uint64_t ParentChanges() const { return parentChanges_; }
  void SetSiblingIndex(Transform& child, int index);
  // Under the parent with an identity local pose (nothing without a parent).
  void PlaceUnder(GameObject& object, GameObject* parent);
  // A copy of a live tree, its references into the tree pointed at the copies.
  GameObject* Copy(const GameObject& original, GameObject* parent);
  void MakePersistent(GameObject& object);

  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  // Live (not destroyed) objects.
  std::size_t ObjectCount() const;

  Scene& ActiveScene() { return *activeScene_; }
  Scene& PersistentScene() { return *persistentScene_; }

  // ---- destroying ----
  void DestroyObject(GameObject* object);
  void DestroyComponent(Component* component);
  void DestroyLater(GameObject* object, float delaySeconds);
  // Destroys what is due, then delivers OnDestroy to everything destroyed so far.
  void RunDeferredDestroys();
  // Frees the memory of what was destroyed (modules holding raw pointers let go before).
  void FreeDestroyed();
  // Destroys every object of a scene, and those their OnDestroy makes in it.
  void UnloadScene(Scene& scene);
  // The active scene retires (freed with its objects) and a new empty one takes its place.
  Scene& ReplaceActiveScene(std::string name);
  // Wakes what a scene builder made: every Awake before any Start, by update order.
  void WakeSceneBuilt();
  // Destroys everything (OnDestroy included) and frees it; the engine's last step.
  void TearDown();

  // ---- behaviours, for the frame loop ----
  // A component with its sort keys copied in: sorting thousands of them must not visit each one.
  struct Ordered {
    int order;
    std::uint64_t seq;
    Component* component;
  };
  // Components enabled at least once, in update order; destroyed ones stay (flagged) until the
  // end of the frame.
  const std::vector<Ordered>& Behaviours() const { return behaviours_; }
  // Starts of components enabled since the last pass; Starts made by Starts run in this pass.
  void RunStarts();
  // Components added since the last frame join the update order.
  void MergeNewBehaviours();
  // Components found to have no per-frame calls leave the update order.
  void DropIdleBehaviours();

 private:
  void RefreshHierarchy(GameObject& object);
  // One object of a refresh; false when its children are not to be visited.
  bool RefreshOne(GameObject& object);
  // Syncs every component of an object that changed activity (or woke); false when its
  // children are not to be visited. Notes whether the object went passive.
  bool SyncComponents(GameObject& object, bool active);
  void SyncComponent(Component& component);
  void WakeTree(GameObject& root);
  // Whether o may follow its parent's activity: passive, under a parent, every child (of at most
  // maxChildren) following.
  static bool CanFollow(const GameObject& o, std::size_t maxChildren);
  // Every child follows or is hidden itself.
  static bool ChildrenQuiet(const GameObject& o);
  // Lets the objects a walk from root synced (from `base` on) follow where they can, then the
  // root and its parents.
  void FollowWalked(std::size_t base, GameObject& root);
  bool WakeOne(GameObject& object);
  // Visits the tree in depth-first order, children in order; a child is visited only while it
  // still hangs under the parent it had when the parent was visited (callbacks may move or
  // destroy objects). visit returns false to skip an object's children.
  template <typename Visit>
  void WalkTree(GameObject& root, Visit visit);
  void ClearWakeFlags(GameObject& root);
  void DisableTree(GameObject& object);
  void DeliverOnDestroy(Component& component);
  void DeliverOnDestroyTree(GameObject& object);
  void MarkTreeDestroyed(GameObject& object);
  void RemoveRoot(GameObject& object);
  void ChildrenChanged(Transform* parent);
  void AddRoot(GameObject& object, Scene& scene);
  void SetSceneOfTree(GameObject& object, Scene* scene);
  GameObject& CopyTree(const GameObject& source, GameObject* parentCopy,
                       std::map<const Object*, Object*>& map);

  struct DelayedDestroy {
    Ref<GameObject> object;
    double due;
  };

  RoutineScheduler& routines_;
  const double& gameTime_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::unique_ptr<Scene> persistentScene_;
  std::unique_ptr<Scene> activeScene_;
  std::vector<std::unique_ptr<Scene>> retiredScenes_;  // kept until their objects are freed
  std::uint64_t nextSeq_ = 0;
  std::uint64_t parentChanges_ = 0;
  std::uint64_t childrenStamps_ = 0;
  int buildDepth_ = 0;
  std::vector<GameObject*> unwoken_;  // made during the current build, in creation order
  // Shared by nested walks (a callback may start one): each works above the size it found.
  struct WalkEntry {
    Transform* child;
    Transform* parent;
  };
  std::vector<WalkEntry> walkStack_;
  std::vector<GameObject*> walked_;  // synced by the current walks, in visiting order

  std::vector<Ordered> behaviours_;
  std::vector<Ordered> newBehaviours_;
  bool behavioursDirty_ = false;
  std::vector<Ordered> pendingStarts_;

  std::vector<GameObject*> destroyQueue_;  // roots of destroyed trees, in order
  std::vector<Component*> componentDestroyQueue_;
  std::vector<GameObject*> freeList_;
  std::vector<Component*> componentFreeList_;
  std::vector<DelayedDestroy> delayedDestroys_;
};

}  // namespace engine
