#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/object/Math.h"
#include "engine/object/Ref.h"
#include "engine/object/Resources.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class Scene;
class RoutineScheduler;
bool UpdateOrder(const Component* a, const Component* b);

// Work handed to the main thread from any thread; drained once a frame, just before routines.
// Safe to keep after the engine is gone (then nothing runs).
class MainThreadQueue {
 public:
  void Post(std::function<void()> task);
  // Runs what was posted before this call; tasks posted meanwhile wait for the next drain.
  void Drain();
  void Close();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> tasks_;
  bool closed_ = false;
};

// The engine: owns every object, the scenes, the routines and the frame loop. One engine is
// current at a time (the test harness makes a fresh one per test).
//
// One frame, in order: pending Starts; physics steps (each: FixedUpdate, then the fixed-step
// hooks, which run the simulation and its trigger callbacks); input hooks; Update; posted
// main-thread tasks; routines waiting for the next frame, a time now due or a condition;
// LateUpdate; draw hooks; routines waiting for the end of the frame; deferred destroys; a pending
// scene switch; end-of-frame hooks.
class Engine {
 public:
  using HookId = std::uint64_t;

  // A null clock means the system clock.
  explicit Engine(std::shared_ptr<Clock> clock = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();

  // Runs one frame that lasted realDeltaSeconds of real time.
  void Frame(double realDeltaSeconds);
  // Frames begun so far.
  std::int64_t FrameIndex() const { return frameIndex_; }

  // Called once per fixed step (0.02 game seconds), after the FixedUpdates of that step.
  HookId AddFixedStepHook(std::function<void(float stepSeconds)> hook, int order = 0);
  HookId AddInputHook(std::function<void()> hook, int order = 0);
  // The front end draws here, after LateUpdate.
  HookId AddDrawHook(std::function<void()> hook, int order = 0);
  // Called last in each frame, after the deferred destroys and a scene switch, while objects
  // destroyed this frame still have their memory (modules holding raw pointers let go here).
  HookId AddEndOfFrameHook(std::function<void()> hook, int order = 0);
  void RemoveHook(HookId id);

  // Thread-safe.
  void Post(std::function<void()> task) { mainQueue_->Post(std::move(task)); }
  const std::shared_ptr<MainThreadQueue>& MainQueue() const { return mainQueue_; }

  // Per-engine state of a module (physics world, UI input, audio...), made on first use with
  // T(Engine&) or T(), destroyed with the engine after every object, in reverse order of creation.
  template <class T>
  T& Service();
  template <class T>
  T* FindService() const;

  Clock& GetClock() const { return *clock_; }
  RoutineScheduler& Routines() { return *routines_; }
  Scene& ActiveScene() { return *activeScene_; }
  Scene& PersistentScene() { return *persistentScene_; }
  // Live (not destroyed) objects.
  std::size_t ObjectCount() const;

  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class Resources;
  friend class SceneManager;
  friend GameObject* Instantiate(std::string_view, GameObject*);
  friend GameObject* Instantiate(std::string_view, Vector3);
  friend GameObject* Instantiate(const GameObject&, GameObject*);
  friend void Destroy(GameObject*);
  friend void Destroy(GameObject*, float);
  friend void Destroy(Component*);
  friend void DontDestroyOnLoad(GameObject*);
  friend bool UpdateOrder(const Component*, const Component*);

  struct Hook {
    HookId id = 0;
    int order = 0;
    std::function<void(float)> fixed;
    std::function<void()> plain;
  };
  using HookList = std::vector<std::shared_ptr<Hook>>;
  struct FamilyTemplate {
    std::string prefix;
    Resources::NameCheck check;
    Resources::FamilyBuilder builder;
  };
  struct DelayedDestroy {
    Ref<GameObject> object;
    double due;
  };
  struct ServiceSlot {
    const void* key;
    std::shared_ptr<void> value;
  };
  // One address per service type: a pointer compare, where type names compare as strings
  // (hot paths ask for the input and UI services many times a frame).
  template <class T>
  static const void* ServiceKey() {
    static const char key = 0;
    return &key;
  }
  // While alive, new components wait to wake until the tree being built is complete.
  struct BuildScope {
    explicit BuildScope(Engine& e) : engine(e) { ++engine.buildDepth_; }
    ~BuildScope() { --engine.buildDepth_; }
    Engine& engine;
  };

  // objects
  GameObject& CreateObject(std::string name);
  void AttachComponent(GameObject& object, std::unique_ptr<Component> component);
  void SetActive(GameObject& object, bool active);
  void SetEnabled(Component& component, bool enabled);
  void SetParent(Transform& child, Transform* parent, bool worldPositionStays);
  void SetSiblingIndex(Transform& child, int index);
  void RefreshHierarchy(GameObject& object);
  void SyncComponent(Component& component);
  void WakeTree(GameObject& root);
  void ClearWakeFlags(GameObject& root);
  void WakeBuilt(GameObject* root);
  AsyncOperation RequestScene(std::string name, bool async);
  void DisableTree(GameObject& object);
  void DeliverOnDestroy(Component& component);
  void DeliverOnDestroyTree(GameObject& object);
  void DestroyObject(GameObject* object);
  void DestroyComponent(Component* component);
  void DestroyLater(GameObject* object, float delaySeconds);
  void MarkTreeDestroyed(GameObject& object);
  void RemoveRoot(GameObject& object);
  void AddRoot(GameObject& object, Scene& scene);
  void SetSceneOfTree(GameObject& object, Scene* scene);
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  void MakePersistent(GameObject& object);

  // templates
  GameObject* InstantiatePath(std::string_view path, GameObject* parent, const Vector3* position);
  GameObject* InstantiateCopy(const GameObject& original, GameObject* parent);
  GameObject* BuildTemplate(std::string_view path);
  GameObject& CopyTree(const GameObject& source, GameObject* parentCopy,
                       std::map<const Object*, Object*>& map);
  void PlaceUnder(GameObject& object, GameObject* parent);

  // frame phases
  void RunStarts();
  void MergeNewBehaviours();
  void RunFixedSteps();
  void RunHooks(const HookList& hooks, float step);
  void RunDeferredDestroys();
  void FreeDestroyed();
  void RunSceneSwitch();
  void UnloadScene(Scene& scene);
  void TearDown();

  HookId AddHook(HookList& list, Hook hook);

  std::shared_ptr<Clock> clock_;
  double startRealtime_ = 0.0;
  std::int64_t frameIndex_ = 0;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  double fixedTime_ = 0.0;
  bool quitRequested_ = false;
  bool inFrame_ = false;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::unique_ptr<Scene> persistentScene_;
  std::unique_ptr<Scene> activeScene_;
  std::vector<std::unique_ptr<Scene>> retiredScenes_;  // kept until their objects are freed
  std::uint64_t nextSeq_ = 0;
  int buildDepth_ = 0;
  std::vector<GameObject*> unwoken_;  // made during the current build, in creation order
  bool tearingDown_ = false;

  // Components in update order (order, then creation); destroyed ones are skipped, then dropped
  // at the end of the frame.
  std::vector<Component*> behaviours_;
  std::vector<Component*> newBehaviours_;
  bool behavioursDirty_ = false;
  std::vector<Component*> pendingStarts_;

  std::vector<GameObject*> destroyQueue_;  // roots of destroyed trees, in order
  std::vector<Component*> componentDestroyQueue_;
  std::vector<GameObject*> freeList_;
  std::vector<Component*> componentFreeList_;
  std::vector<DelayedDestroy> delayedDestroys_;

  std::unique_ptr<RoutineScheduler> routines_;
  std::shared_ptr<MainThreadQueue> mainQueue_;

  HookId lastHookId_ = 0;
  HookList fixedHooks_;
  HookList inputHooks_;
  HookList drawHooks_;
  HookList endOfFrameHooks_;

  std::map<std::string, Resources::Builder, std::less<>> templates_;
  std::vector<FamilyTemplate> families_;
  std::map<AssetKind, std::map<std::string, bool, std::less<>>> names_;

  std::map<std::string, SceneManager::Builder, std::less<>> sceneBuilders_;
  bool switchPending_ = false;
  std::string pendingScene_;
  std::shared_ptr<AsyncOperation::State> pendingAsync_;
  bool asyncLoad_ = false;

  std::vector<ServiceSlot> services_;
};

template <class T>
T& Engine::Service() {
  if (T* found = FindService<T>()) return *found;
  std::shared_ptr<T> made;
  if constexpr (std::is_constructible_v<T, Engine&>) {
    made = std::make_shared<T>(*this);
  } else {
    made = std::make_shared<T>();
  }
  services_.push_back(ServiceSlot{ServiceKey<T>(), made});
  return *made;
}

template <class T>
T* Engine::FindService() const {
  for (const auto& slot : services_)
    if (slot.key == ServiceKey<T>()) return static_cast<T*>(slot.value.get());
  return nullptr;
}

}  // namespace engine
