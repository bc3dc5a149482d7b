#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class Transform;
// Defined by the physics module (engine/physics).
class Collider;
class Collision;

// Behaviour attached to a GameObject. Lifecycle, per component:
//   Awake     once, when its object is first active in hierarchy (inside the creating call for an
//             active object, or inside Instantiate before the object is parented);
//   OnEnable  on every activation, after Awake;
//   Start     once, at the start of the frame after it was first enabled, before its first Update;
//   Update / LateUpdate each frame, FixedUpdate each physics step, while enabled and active;
//   OnDisable on deactivation, disabling or Destroy;
//   OnDestroy once, at the end of the frame of Destroy (only for components that woke).
// Disabling a component stops its callbacks, not its routines; deactivating or destroying its
// object ends its routines for good.
class Component : public Object {
 public:
  Component() = default;
  // A copy (Instantiate of a live object) keeps the fields and the enabled flag only.
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& GetGameObject() const { return *gameObject_; }
  Transform& GetTransform() const;
  // The object's name.
  const std::string& Name() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in hierarchy.
  bool IsActiveAndEnabled() const;

  // Component lookups on this component's object (see GameObject).
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  // Routines: the body runs at once up to its first wait. Several instances of one name may run.
  // Refused with an error log on an inactive or destroyed object.
  RoutineHandle StartRoutine(std::string name, Routine routine);
  RoutineHandle StartRoutine(Routine routine);
  // Stops every running instance of that name on this component.
  void StopRoutine(std::string_view name);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
  // Stops that name, then starts the new body under it.
  RoutineHandle RestartRoutine(std::string name, Routine routine);
  bool IsRoutineRunning(std::string_view name) const;

  // Components with a lower order get their Start, Update, LateUpdate and FixedUpdate (and their
  // Awake during a scene build) first; equal orders go by creation. Read once, when added.
  virtual int ExecutionOrder() const { return 0; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base forms tell the frame loop the class has none, so it stops calling them: an override
  // never calls its base.
  virtual void Update() { idleCalls_ |= kIdleUpdate; }
  virtual void LateUpdate() { idleCalls_ |= kIdleLateUpdate; }
  virtual void FixedUpdate() { idleCalls_ |= kIdleFixedUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Physics callbacks, called by the physics module after each step. Their base forms, like the
  // frame calls', tell the physics module the class has none, so it stops calling them.
  virtual void OnTriggerEnter(Collider& other);
  virtual void OnTriggerStay(Collider& other);
  virtual void OnTriggerExit(Collider& other);
  virtual void OnCollisionEnter(Collision& collision);
  virtual void OnCollisionStay(Collision& collision);
  virtual void OnCollisionExit(Collision& collision);

 protected:
  // For a class whose OnDisable matters only in some states (a held button): while not wanted,
  // deactivating its object need not visit it. Wanted again, the next OnDisable is delivered.
  void SetDisableCallWanted(bool wanted);

 private:
  friend class Engine;          // the frame loop reads the update flags
  friend class ContactTracker;  // and the physics module the callback flags
  friend class GameObject;
  friend class ObjectRegistry;
  friend class RoutineScheduler;
  friend bool UpdateOrder(const Component* a, const Component* b);
  using Cloner = std::unique_ptr<Component> (*)(const Component&);
  static constexpr std::uint8_t kCallsAwake = 1;
  static constexpr std::uint8_t kCallsOnEnable = 2;
  static constexpr std::uint8_t kCallsOnDisable = 4;
  static constexpr std::uint8_t kCallsStart = 8;
  static constexpr std::uint8_t kCallsOnDestroy = 16;
  static constexpr std::uint8_t kCallsAll = 31;
  static constexpr std::uint8_t kIdleUpdate = 1;
  static constexpr std::uint8_t kIdleLateUpdate = 2;
  static constexpr std::uint8_t kIdleFixedUpdate = 4;
  static constexpr std::uint8_t kIdleAll = kIdleUpdate | kIdleLateUpdate | kIdleFixedUpdate;
  bool Idle() const { return idleCalls_ == kIdleAll; }
  bool DeclaresCall(std::uint8_t call) const { return (calls_ & call) != 0; }
  // Nothing to do when its object's activity changes: no enable or disable callback, no
  // per-frame call, no Start still owed, no routine, and woken or with nothing that waking or
  // having woken would call (its flags are then never read).
  bool NothingOnActivation() const {
    return (awoken_ || (calls_ & (kCallsAwake | kCallsStart | kCallsOnDestroy)) == 0) &&
           (calls_ & (kCallsOnEnable | kCallsOnDisable)) == 0 && Idle() &&
           (started_ || !DeclaresCall(kCallsStart)) && routineCount_ == 0;
  }
  // Which lifecycle calls class T declares itself (or through a base other than Component); the
  // rest are the base's empty ones, never worth a call. An inaccessible override counts as one.
  template <class T>
  static constexpr std::uint8_t DeclaredCalls();
  template <class T>
  static constexpr std::uint8_t BaseFrameCalls();
  void BecomeQuiet(std::uint8_t call);
  static constexpr std::uint8_t kQuietTriggerEnter = 1;
  static constexpr std::uint8_t kQuietTriggerStay = 2;
  static constexpr std::uint8_t kQuietTriggerExit = 4;
  static constexpr std::uint8_t kQuietCollisionEnter = 8;
  static constexpr std::uint8_t kQuietCollisionStay = 16;
  static constexpr std::uint8_t kQuietCollisionExit = 32;

  // What an activity change reads comes first, next to the destroyed flag: the flags, the
  // object, the call masks and the routine count.
  bool enabled_ = true;
  bool awoken_ = false;
  bool onEnabled_ = false;  // OnEnable delivered, OnDisable not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyDelivered_ = false;
  bool listed_ = false;  // in the update order (or about to join it)
  GameObject* gameObject_ = nullptr;
  std::uint8_t idleCalls_ = 0;      // the per-frame calls known to be the base's
  std::uint8_t calls_ = kCallsAll;  // the lifecycle calls the class declares
  std::uint8_t quietCalls_ = 0;     // the physics callbacks found to be the base's
  int order_ = 0;
  int routineCount_ = 0;
  std::uint64_t seq_ = 0;
  Cloner cloner_ = nullptr;
  // Its unfinished routines in start order: stopping them never scans every routine.
  detail::RoutineTask* firstRoutine_ = nullptr;
  detail::RoutineTask* lastRoutine_ = nullptr;
};

namespace detail {
template <class Member>
inline constexpr bool kBaseCall = std::is_same_v<Member, void (Component::*)()>;
}  // namespace detail

template <class T>
constexpr std::uint8_t Component::DeclaredCalls() {
  std::uint8_t calls = 0;
  if constexpr (!requires { requires detail::kBaseCall<decltype(&T::Awake)>; }) calls |= kCallsAwake;
  if constexpr (!requires { requires detail::kBaseCall<decltype(&T::OnEnable)>; }) calls |= kCallsOnEnable;
  if constexpr (!requires { requires detail::kBaseCall<decltype(&T::OnDisable)>; }) calls |= kCallsOnDisable;
  if constexpr (!requires { requires detail::kBaseCall<decltype(&T::Start)>; }) calls |= kCallsStart;
  if constexpr (!requires { requires detail::kBaseCall<decltype(&T::OnDestroy)>; }) calls |= kCallsOnDestroy;
  return calls;
}

template <class T>
constexpr std::uint8_t Component::BaseFrameCalls() {
  std::uint8_t idle = 0;
  if constexpr (requires { requires detail::kBaseCall<decltype(&T::Update)>; }) idle |= kIdleUpdate;
  if constexpr (requires { requires detail::kBaseCall<decltype(&T::LateUpdate)>; }) idle |= kIdleLateUpdate;
  if constexpr (requires { requires detail::kBaseCall<decltype(&T::FixedUpdate)>; }) idle |= kIdleFixedUpdate;
  return idle;
}

}  // namespace engine

#include "engine/object/Transform.h"
