// A physics step: the simulation brings its objects in line with the components and advances
// (BulletSync), its touching pairs go to the enter/stay/exit bookkeeping (ContactTracker), which
// then runs the callbacks. The queries are in PhysicsQueries.cpp.
#include "engine/physics/PhysicsWorld.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/physics/BulletSync.h"
#include "engine/scene/Engine.h"

namespace engine {

// Both hooks capture this, so the world must stay at one address for as long as they are
// registered.
PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), sync_(std::make_unique<BulletSync>()) {
  stepHook_ = engine.AddFixedStepHook([this](float step) { Step(step); });
  endHook_ = engine.AddEndOfFrameHook([this] { EndOfFrame(); });
}

PhysicsWorld::~PhysicsWorld() {
  // The hooks go before anything is torn down, so the engine cannot step a world that is half
  // destroyed.
  engine_.RemoveHook(stepHook_);
  engine_.RemoveHook(endHook_);
  sync_->DetachAll();
}

PhysicsWorld& PhysicsWorld::Current() { return Engine::Current().Service<PhysicsWorld>(); }

// Null without an engine or without a world. Destructors and OnDisable use this instead of
// Current, so that teardown does not create a world.
PhysicsWorld* PhysicsWorld::Find() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->FindService<PhysicsWorld>() : nullptr;
}

Vector3 PhysicsWorld::Gravity() const { return sync_->Gravity(); }
void PhysicsWorld::SetGravity(Vector3 gravity) { sync_->SetGravity(gravity); }

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!sync_->SetIgnoreLayers(layer1, layer2, ignore))
    Log::Error("IgnoreLayerCollision: layers run from 0 to 31, not " + std::to_string(layer1) + " and " +
               std::to_string(layer2));
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  return sync_->IgnoresLayers(layer1, layer2);
}

void PhysicsWorld::ColliderOn(Collider& collider) { sync_->ColliderOn(collider); }

void PhysicsWorld::ColliderOff(Collider& collider) {
  if (!collider.entry_) return;
  // Pairs are ended only when the simulation reports true for the removal.
  if (sync_->ColliderOff(collider)) contacts_.EndPairsOf(collider);
}

// The pairs end first, while the tracker still knows the collider. Forget runs even when
// ColliderOff returned early.
void PhysicsWorld::ColliderGone(Collider& collider) {
  ColliderOff(collider);
  contacts_.Forget(collider);
}

void PhysicsWorld::BodyOn(Rigidbody& body) { sync_->BodyOn(body); }
void PhysicsWorld::BodyOff(Rigidbody& body) { sync_->BodyOff(body); }
void PhysicsWorld::BodyGone(Rigidbody& body) { BodyOff(body); }
void PhysicsWorld::BodyChanged(Rigidbody& body) { sync_->BodyChanged(body); }

void PhysicsWorld::Step(float stepSeconds) {
  // Both must be idle: with the last collider gone, the tracker may still have work to finish.
  if (sync_->Empty() && contacts_.Idle()) return;
  // touching_ is filled here and read by Update, and the queue runs last, so callbacks see the
  // poses after the step.
  sync_->Step(stepSeconds, engine_.Objects().ParentChanges(), touching_);
  contacts_.Update(touching_);
  contacts_.RunQueue();
}

void PhysicsWorld::EndOfFrame() {
  if (contacts_.HasQueued()) contacts_.RunQueue();
}

}  // namespace engine
