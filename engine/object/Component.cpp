/*
 * Ties a component to its object and the running engine. Enable changes go to the object registry
 * and routines to the scheduler, with this component as the key. What stays here is the
 * bookkeeping that lets activity walks and physics skip a component: call masks change here, and
 * the object's cached summaries are invalidated with them.
 */
#include "engine/object/Component.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Engine.h"

namespace engine {

// Fields left out take their defaults, so the copy has no object, is not awoken and owns no
// routines.
Component::Component(const Component& other)
    : Object(other), enabled_(other.enabled_), idleCalls_(other.idleCalls_), calls_(other.calls_) {}

// The count check spares components without routines an engine lookup. The engine may already be
// gone, hence the null test.
Component::~Component() {
  if (routineCount_ > 0) {
    if (Engine* engine = Engine::CurrentOrNull()) engine->Routines().StopAll(*this);
  }
}

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }

const std::string& Component::Name() const { return gameObject_->Name(); }

// Before attachment only the flag changes; afterwards the registry handles the switch.
void Component::SetEnabled(bool enabled) {
  if (!gameObject_) {
    enabled_ = enabled;
    return;
  }
  Engine::Current().Objects().SetEnabled(*this, enabled);
}

void Component::SetDisableCallWanted(bool wanted) {
  if (!wanted) {
    // Clears one bit: 31 becomes 27.
    calls_ = static_cast<std::uint8_t>(calls_ & ~kCallsOnDisable);
    return;
  }
  if (DeclaresCall(kCallsOnDisable)) return;
  calls_ = static_cast<std::uint8_t>(calls_ | kCallsOnDisable);
  if (!gameObject_) return;
  // Activity changes skipped the component while it had nothing to do; catch its flag up.
  onEnabled_ = awoken_ && enabled_ && gameObject_->ActiveInHierarchy() && !IsDestroyed();
  gameObject_->MarkBusy(*this);
}

bool Component::IsActiveAndEnabled() const {
  return !IsDestroyed() && enabled_ && gameObject_ && gameObject_->ActiveInHierarchy();
}

// The enabled flag is not tested, so a disabled component on an active object can still start one.
RoutineHandle Component::StartRoutine(std::string name, Routine routine) {
  if (IsDestroyed() || !gameObject_ || !gameObject_->ActiveInHierarchy()) {
    Log::Error("StartRoutine " + name + ": " + (gameObject_ ? gameObject_->Name() : std::string()) +
               " is inactive");
    return RoutineHandle();
  }
  // A component with a routine has work on deactivation, so walks must read it again.
  gameObject_->MarkBusy(*this);
  return Engine::Current().Routines().Start(*this, std::move(name), std::move(routine));
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return StartRoutine(std::string(), std::move(routine));
}

void Component::StopRoutine(std::string_view name) { Engine::Current().Routines().Stop(*this, name); }

void Component::StopRoutine(const RoutineHandle& handle) { Engine::Current().Routines().Stop(handle); }

void Component::StopAllRoutines() { Engine::Current().Routines().StopAll(*this); }

RoutineHandle Component::RestartRoutine(std::string name, Routine routine) {
  // Must come first, as the next line moves the name away.
  StopRoutine(name);
  return StartRoutine(std::move(name), std::move(routine));
}

bool Component::IsRoutineRunning(std::string_view name) const {
  return Engine::Current().Routines().IsRunning(*this, name);
}

// The object caches its components' flags ANDed together, so a new bit makes that cache stale.
void Component::BecomeQuiet(std::uint8_t call) {
  quietCalls_ |= call;
  if (gameObject_) gameObject_->quietCallsKnown_ = false;
}

void Component::OnTriggerEnter(Collider&) { BecomeQuiet(kQuietTriggerEnter); }
void Component::OnTriggerStay(Collider&) { BecomeQuiet(kQuietTriggerStay); }
void Component::OnTriggerExit(Collider&) { BecomeQuiet(kQuietTriggerExit); }
void Component::OnCollisionEnter(Collision&) { BecomeQuiet(kQuietCollisionEnter); }
void Component::OnCollisionStay(Collision&) { BecomeQuiet(kQuietCollisionStay); }
void Component::OnCollisionExit(Collision&) { BecomeQuiet(kQuietCollisionExit); }

}  // namespace engine
