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

#include "engine/scene/MainThreadQueue.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/scene/SceneSwitcher.h"
#include "engine/scene/TemplateCatalogue.h"
#include "engine/time/Clock.h"

namespace engine {

class Scene;
class RoutineScheduler;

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
  // The object tree, the templates and the scenes, each behind its own small interface.
  ObjectRegistry& Objects() { return objects_; }
  TemplateCatalogue& Templates() { return templates_; }
  SceneSwitcher& Scenes() { return scenes_; }
  Scene& ActiveScene() { return objects_.ActiveScene(); }
  Scene& PersistentScene() { return objects_.PersistentScene(); }
  // Live (not destroyed) objects.
  std::size_t ObjectCount() const { return objects_.ObjectCount(); }

  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

 private:
  struct Hook {
    HookId id = 0;
    int order = 0;
    std::function<void(float)> fixed;
    std::function<void()> plain;
  };
  using HookList = std::vector<std::shared_ptr<Hook>>;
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

  // frame phases
  void RunFixedSteps();
  void RunHooks(const HookList& hooks, float step);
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
  bool idleSeen_ = false;  // a component proved to have no per-frame calls this frame

  std::unique_ptr<RoutineScheduler> routines_;
  std::shared_ptr<MainThreadQueue> mainQueue_;
  ObjectRegistry objects_;
  TemplateCatalogue templates_;
  SceneSwitcher scenes_;

  HookId lastHookId_ = 0;
  HookList fixedHooks_;
  HookList inputHooks_;
  HookList drawHooks_;
  HookList endOfFrameHooks_;

  std::vector<ServiceSlot> services_;
  // New for each engine and each removal of a service: the lookups' caches then ask again.
  std::uint64_t serviceEpoch_ = NextServiceEpoch();
  static std::uint64_t NextServiceEpoch();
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
  // The last answer per type, valid while the engine's service list only grows.
  struct Cached {
    std::uint64_t epoch = 0;
    T* service = nullptr;
  };
  static thread_local Cached cached;
  if (cached.epoch == serviceEpoch_) return cached.service;
  for (const auto& slot : services_) {
    if (slot.key == ServiceKey<T>()) {
      cached = {serviceEpoch_, static_cast<T*>(slot.value.get())};
      return cached.service;
    }
  }
  return nullptr;
}

}  // namespace engine
