#include "battle/JumpMoveItem.h"

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/random/Random.h"
#include "engine/render/MapSymbol.h"
#include "engine/ui/TweenPosition.h"

namespace qv {

namespace {

// The picture's hop: a game-time tween of its local depth.
void Hop(engine::Transform& picture, float seconds, float z) {
  const engine::Vector3 at = picture.LocalPosition();
  engine::TweenPosition& tween =
      engine::TweenPosition::Begin(picture.GetGameObject(), seconds, {at.x, at.y, z});
  tween.ignoreTimeScale = false;
}

}  // namespace

void JumpMoveItem::Awake() {
  if (!GetComponent<engine::MapSymbol>())
    _gameObject().AddComponent<engine::MapSymbol>(kGlyph, engine::MapSymbol::Kind::Pickup, 4);
}

void JumpMoveItem::OnEnable() { SetPush(static_cast<float>(engine::Random::Range(200, 500))); }

void JumpMoveItem::SetPush(float PushPower) {
  _transform().SetLocalEulerAngles({0.0f, static_cast<float>(engine::Random::Range(0, 360)), 0.0f});
  if (engine::Rigidbody* body = _Rigidbody.Get()) body->AddForce(_transform().Forward() * PushPower);
  if (engine::SphereCollider* sphere = _SC.Get()) {
    sphere->SetIsTrigger(false);
    sphere->SetCenter({0.0f, kFlightHeight, 0.0f});
  }
  _JumpDone = false;
  _JumpTime = engine::Random::Range(0.5f, 0.7f);
  StartRoutine("JumpAni", JumpAni());
  StartRoutine("SetTrigger", SetTrigger());
  StartRoutine("StopMove", StopMove());
}

void JumpMoveItem::CheckSpeed() {
  engine::Rigidbody* body = _Rigidbody.Get();
  if (body && body->Velocity().Magnitude() >= kSpeedCap) body->SetVelocity(body->Velocity() * 0.5f);
}

engine::Routine JumpMoveItem::JumpAni() {
  const float h = engine::Random::Range(0.5f, 0.7f);
  if (engine::Transform* picture = _JumpObj.Get()) Hop(*picture, h / 2.0f, 1.0f);
  co_await engine::WaitSeconds(h / 2.0f);
  if (engine::Transform* picture = _JumpObj.Get()) Hop(*picture, h / 2.0f, 0.0f);
}

engine::Routine JumpMoveItem::SetTrigger() {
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
  if (engine::Rigidbody* body = _Rigidbody.Get()) body->SetVelocity({0.0f, 0.0f, 0.0f});
  if (engine::SphereCollider* sphere = _SC.Get()) {
    sphere->SetIsTrigger(true);
    sphere->SetCenter({0.0f, 0.0f, 0.0f});
  }
}

}  // namespace qv
