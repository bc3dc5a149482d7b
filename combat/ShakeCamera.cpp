#include "combat/ShakeCamera.h"

#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/StaticReset.h"
#include "engine/time/Time.h"

namespace qv {

engine::Ref<ShakeCamera> ShakeCamera::_myShakeCam;

namespace {

const bool kResetRegistered = engine::StaticReset::Register([] { ShakeCamera::_myShakeCam.Reset(); });

engine::Vector3 InsideUnitSphere() {
  for (;;) {
    const engine::Vector3 p{engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                            engine::Random::Range(-1.0f, 1.0f)};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

}  // namespace

void ShakeCamera::Awake() {
  (void)kResetRegistered;
  saveShakeTime = shakeTime;
  _myShakeCam = this;
}

void ShakeCamera::Start() {
  OriginalPos = _transform().LocalPosition();
  OriginalAngles = _transform().EulerAngles();
}

void ShakeCamera::OnDestroy() {
  if (_myShakeCam.Get() == this) _myShakeCam.Reset();
}

void ShakeCamera::StartShake(float Power) {
  shakePower = Power;
  ShakeStart = true;
}

void ShakeCamera::StartShakeWithTime(float Power, float Time) {
  shakePower = Power;
  shakeTime = Time;
  ShakeStart = true;
}

void ShakeCamera::StartShake(float Power, engine::Vector3 Position) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  const engine::Vector3 view = camera->WorldToViewportPoint(Position);
  if (view.x > 0.0f && view.x < 1.0f && view.y > 0.0f && view.y < 1.0f) StartShake(Power);
}

void ShakeCamera::DoShake() { StartRoutine("Shake", Shake()); }

void ShakeCamera::Update() {
  if (!ShakeStart) return;
  ShakeStart = false;
  if (!Shaking) DoShake();
}

engine::Routine ShakeCamera::Shake() {
  Shaking = true;
  float t = 0.0f;
  while (t <= shakeTime) {
    _transform().SetLocalPosition(OriginalPos + InsideUnitSphere() / shakePower);
    t += engine::Time::deltaTime;
    co_await engine::NextFrame();
  }
  co_await engine::NextFrame();
  _transform().SetLocalPosition(OriginalPos);
  _transform().SetEulerAngles(OriginalAngles);
  Shaking = false;
  shakeTime = saveShakeTime;
}

}  // namespace qv
