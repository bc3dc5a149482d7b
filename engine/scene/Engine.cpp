/*
 * Drives the game one frame at a time and keeps the pointer to the current engine. Frame works out
 * game, unscaled and real time, publishes them through the Time statics, then hands control in
 * turn to the object registry, the hook lists, the main-thread queue, the routines and the scene
 * switcher. Destroyed objects keep their memory until FreeDestroyed near the end, so component
 * pointers met earlier in the frame stay valid.
 */
#include "engine/scene/Engine.h"

#include <algorithm>
#include <atomic>

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/time/SystemClock.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine::Engine(std::shared_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : std::make_shared<SystemClock>()),
      routines_(std::make_unique<RoutineScheduler>()),
      mainQueue_(std::make_shared<MainThreadQueue>()),
      objects_(*routines_, time_),
      templates_(objects_),
      scenes_(objects_) {
  if (g_current) Log::Error("A new engine replaces the current one");
  g_current = this;
  Time::Reset();
  // Real time is measured from this reading, so it starts near 0 for each engine.
  startRealtime_ = clock_->Now();
}

Engine::~Engine() {
  TearDown();
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
  if (!g_current) {
    Log::Error("No engine is running");
    std::abort();
  }
  return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

void Engine::TearDown() {
  // Closed first, so tasks posted by the OnDestroy calls below are dropped.
  mainQueue_->Close();
  routines_->Clear();
  objects_.TearDown();
  while (!services_.empty()) {
    // A new epoch before each removal makes FindService walk the list again instead of returning a
    // cached pointer to a dead service.
    serviceEpoch_ = NextServiceEpoch();
    services_.pop_back();
  }
  serviceEpoch_ = NextServiceEpoch();
}

std::uint64_t Engine::NextServiceEpoch() {
  // Starts at 1 because an unused FindService cache holds epoch 0, which must not match an engine.
  // Being static, the counter also keeps the epochs of two engines apart.
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1);
}

// ---- hooks ----

Engine::HookId Engine::AddHook(HookList& list, Hook hook) {
  hook.id = ++lastHookId_;
  HookId id = hook.id;
  auto entry = std::make_shared<Hook>(std::move(hook));
  // upper_bound places a hook after those of equal order, so ties run in the order added: into
  // orders 0, 0, 5 a new 0 goes third.
  auto at = std::upper_bound(list.begin(), list.end(), entry->order,
                             [](int order, const std::shared_ptr<Hook>& h) { return order < h->order; });
  list.insert(at, std::move(entry));
  return id;
}

Engine::HookId Engine::AddFixedStepHook(std::function<void(float)> hook, int order) {
  Hook h;
  h.order = order;
  h.fixed = std::move(hook);
  return AddHook(fixedHooks_, std::move(h));
}

Engine::HookId Engine::AddInputHook(std::function<void()> hook, int order) {
  Hook h;
  h.order = order;
  h.plain = std::move(hook);
  return AddHook(inputHooks_, std::move(h));
}

Engine::HookId Engine::AddDrawHook(std::function<void()> hook, int order) {
  Hook h;
  h.order = order;
  h.plain = std::move(hook);
  return AddHook(drawHooks_, std::move(h));
}

Engine::HookId Engine::AddEndOfFrameHook(std::function<void()> hook, int order) {
  Hook h;
  h.order = order;
  h.plain = std::move(hook);
  return AddHook(endOfFrameHooks_, std::move(h));
}

void Engine::RemoveHook(HookId id) {
  for (HookList* list : {&fixedHooks_, &inputHooks_, &drawHooks_, &endOfFrameHooks_}) {
    for (auto it = list->begin(); it != list->end(); ++it) {
      if ((*it)->id == id) {
        (*it)->id = 0;  // a running pass skips it
        list->erase(it);
        return;
      }
    }
  }
}

void Engine::RunHooks(const HookList& hooks, float step) {
  if (hooks.empty()) return;
  for (std::size_t i = 0; i < hooks.size(); ++i) {
    std::shared_ptr<Hook> hook = hooks[i];  // survives removal by the hook itself
    if (hook->id == 0) continue;
    if (hook->fixed) {
      hook->fixed(step);
    } else if (hook->plain) {
      hook->plain();
    }
  }
}

// ---- frame ----

void Engine::Frame(double realDeltaSeconds) {
  if (inFrame_) {
    Log::Error("Engine::Frame called from inside a frame");
    return;
  }
  inFrame_ = true;
  if (realDeltaSeconds < 0.0) realDeltaSeconds = 0.0;
  ++frameIndex_;
  // A scale of 0 or less stops game time but not unscaled time. With 0.016 real seconds and scale
  // 0.5, time_ gains 0.008 and unscaledTime_ 0.016.
  double scale = Time::timeScale > 0.0f ? Time::timeScale : 0.0;
  double scaled = realDeltaSeconds * scale;
  time_ += scaled;
  unscaledTime_ += realDeltaSeconds;
  double realtime = clock_->Now() - startRealtime_;
  Time::deltaTime = static_cast<float>(scaled);
  Time::unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
  Time::time = static_cast<float>(time_);
  Time::unscaledTime = static_cast<float>(unscaledTime_);
  Time::realtimeSinceStartup = static_cast<float>(realtime);
  Time::frameCount = frameIndex_;
  routines_->SetClock(frameIndex_, time_, realtime);

  objects_.RunStarts();
  objects_.MergeNewBehaviours();
  RunFixedSteps();
  // The fixed steps left their own step length in deltaTime; Update needs the frame's.
  Time::deltaTime = static_cast<float>(scaled);
  RunHooks(inputHooks_, 0.0f);

  const std::vector<ObjectRegistry::Ordered>& behaviours = objects_.Behaviours();
  for (std::size_t i = 0, n = behaviours.size(); i < n; ++i) {
    Component* c = behaviours[i].component;
    // Tested at each turn, since an earlier Update may have disabled or destroyed this component,
    // which clears onEnabled_.
    if (c->onEnabled_ && c->started_ && (c->idleCalls_ & Component::kIdleUpdate) == 0) {
      c->Update();
      idleSeen_ = idleSeen_ || c->Idle();
    }
  }

  mainQueue_->Drain();
  routines_->RunFramePhase();

  for (std::size_t i = 0, n = behaviours.size(); i < n; ++i) {
    Component* c = behaviours[i].component;
    if (c->onEnabled_ && c->started_ && (c->idleCalls_ & Component::kIdleLateUpdate) == 0) {
      c->LateUpdate();
      idleSeen_ = idleSeen_ || c->Idle();
    }
  }

  RunHooks(drawHooks_, 0.0f);
  routines_->RunEndOfFramePhase();
  objects_.RunDeferredDestroys();
  scenes_.Run();
  // Run again for objects the scene switch destroyed, so their OnDestroy comes before the
  // end-of-frame hooks.
  objects_.RunDeferredDestroys();
  RunHooks(endOfFrameHooks_, 0.0f);
  objects_.FreeDestroyed();
  if (idleSeen_) {
    objects_.DropIdleBehaviours();
    idleSeen_ = false;
  }
  routines_->Sweep();
  inFrame_ = false;
}

void Engine::RunFixedSteps() {
  // A step of 0 or less would keep the loop below from ending.
  double step = Time::fixedDeltaTime > 0.0f ? Time::fixedDeltaTime : 0.02;
  // Catches up with game time and carries the rest over: at time_ 0.05 with a step of 0.02 it runs
  // two steps and leaves 0.01 for later frames. The epsilon lets a step run when rounding leaves
  // time_ a hair short.
  while (fixedTime_ + step <= time_ + kTimeEpsilon) {
    fixedTime_ += step;
    Time::fixedTime = static_cast<float>(fixedTime_);
    Time::deltaTime = static_cast<float>(step);
    const std::vector<ObjectRegistry::Ordered>& behaviours = objects_.Behaviours();
    for (std::size_t i = 0, n = behaviours.size(); i < n; ++i) {
      Component* c = behaviours[i].component;
      if (c->onEnabled_ && c->started_ && (c->idleCalls_ & Component::kIdleFixedUpdate) == 0) {
        c->FixedUpdate();
        idleSeen_ = idleSeen_ || c->Idle();
      }
    }
    RunHooks(fixedHooks_, static_cast<float>(step));
  }
}

}  // namespace engine
