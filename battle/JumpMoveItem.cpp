/*
 * Throws a dropped item along the ground and settles it as a trigger. OnEnable picks a push and
 * calls SetPush, which turns the item to a random heading, makes its collider solid and starts
 * three routines: one hops the picture, one raises _JumpDone and one stops the body. LateUpdate
 * keeps the speed in check meanwhile.
 */
#include "battle/JumpMoveItem.h"

#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/Tweener.h"

namespace qv {

namespace {

// The collider flies raised so it does not scrape the units it passes; it lands at the ground.
constexpr engine::Vector3 kFlyingCentre{0.0f, 10.0f, 0.0f};

}  // namespace

void JumpMoveItem::OnEnable() { SetPush(static_cast<float>(engine::Random::RangeInclusive(200, 499))); }

void JumpMoveItem::SetPush(float PushPower) {
  engine::Transform& self = _transform();
  self.SetLocalEulerAngles({0.0f, static_cast<float>(engine::Random::RangeInclusive(0, 359)), 0.0f});
  if (engine::Rigidbody* body = _Rigidbody.Get()) body->AddForce(self.Forward() * PushPower);
  if (engine::SphereCollider* sphere = _SC.Get()) {
    sphere->SetIsTrigger(false);
    sphere->SetCenter(kFlyingCentre);
  }
  _JumpDone = false;
  // Drawn before the routines start because SetTrigger and StopMove both wait for it, so the item
  // stops at about the moment it may be picked up.
  _JumpTime = engine::Random::Range(0.5f, 0.7f);
  StartRoutine("JumpAni", JumpAni());
  StartRoutine("SetTrigger", SetTrigger());
  StartRoutine("StopMove", StopMove());
}

// Halves the speed once per frame while it is at or above the cap: 40 drops to 20, then 10, and is
// left alone from there.
void JumpMoveItem::CheckSpeed() {
  engine::Rigidbody* body = _Rigidbody.Get();
  if (body && body->Velocity().Magnitude() >= kSpeedCap) body->SetVelocity(body->Velocity() * 0.5f);
}

engine::Routine JumpMoveItem::JumpAni() {
  // The hop draws its own length, so it can end a little before or after _JumpTime. A draw of 0.6
  // gives 0.3 s up and 0.3 s down.
  const float half = engine::Random::Range(0.5f, 0.7f) * 0.5f;
  auto hop = [this, half](float z) {
    engine::Transform* picture = _JumpObj.Get();
    if (!picture) return;
    engine::Vector3 to = picture->LocalPosition();
    to.z = z;
    engine::TweenPosition& tween = engine::TweenPosition::Begin(picture->GetGameObject(), half, to);
    tween.ignoreTimeScale = false;
    tween.curve = engine::TweenCurve::Linear;
  };
  hop(1.0f);
  co_await engine::WaitSeconds(half);
  hop(0.0f);
}

engine::Routine JumpMoveItem::SetTrigger() {
  // _TP rests at its beginning during the flight and resumes on landing.
  if (engine::TweenPosition* idle = _TP.Get()) {
    idle->ResetToBeginning();
    idle->SetEnabled(false);
  }
  if (engine::SphereCollider* sphere = _SC.Get()) sphere->SetEnabled(true);
  co_await engine::WaitSeconds(_JumpTime);
  if (engine::TweenPosition* idle = _TP.Get()) idle->SetEnabled(true);
  _JumpDone = true;
}

engine::Routine JumpMoveItem::StopMove() {
  co_await engine::WaitSeconds(_JumpTime);
  if (engine::Rigidbody* body = _Rigidbody.Get()) body->SetVelocity({});
  if (engine::SphereCollider* sphere = _SC.Get()) {
    // Turned back into a trigger with its centre at the origin, undoing what SetPush set for the
    // flight.
    sphere->SetIsTrigger(true);
    sphere->SetCenter({});
  }
}

}  // namespace qv
