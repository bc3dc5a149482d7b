/*
 * Jitters the object's local position around a rest pose for a while, then puts the pose back. The
 * StartShake calls only store their settings and a request flag; Update turns the flag into a
 * Shake routine, while DoShake starts one directly. The routine reads the shared fields every
 * frame, so a request made during a shake changes its strength or length without starting another.
 */
#include "combat/ShakeCamera.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/StaticReset.h"
#include "engine/time/Time.h"
#include "engine/ui/UiCamera.h"

namespace qv {

engine::Ref<ShakeCamera> ShakeCamera::_myShakeCam;

namespace {

const bool kResetRegistered = engine::StaticReset::Register([] { ShakeCamera::_myShakeCam.Reset(); });

// A power of zero or less would divide the offset by nothing.
bool UsablePower(float power) {
  if (power > 0.0f) return true;
  engine::Log::Warning("ShakeCamera: power " + std::to_string(power) + " shakes nothing");
  return false;
}

}  // namespace

void ShakeCamera::Awake() {
  (void)kResetRegistered;
  // Keeps the configured length, since StartShakeWithTime overwrites shakeTime and Shake restores
  // it at its end.
  saveShakeTime = shakeTime;
  // The widget camera's shaker serves its own caller; the battle camera keeps the shared one.
  if (!GetComponent<engine::UiCamera>()) _myShakeCam = this;
}

void ShakeCamera::Start() {
  OriginalPos = _transform().LocalPosition();
  OriginalAngles = _transform().EulerAngles();
}

void ShakeCamera::OnDestroy() {
  // Another camera may have taken the shared slot since; only its current holder clears it.
  if (_myShakeCam.Get() == this) _myShakeCam.Reset();
}

void ShakeCamera::StartShake(float Power) {
  if (!UsablePower(Power)) return;
  shakePower = Power;
  ShakeStart = true;
}

void ShakeCamera::StartShakeWithTime(float Power, float Time) {
  if (!UsablePower(Power)) return;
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

// A second routine would restore the camera under the running one: restart it instead.
void ShakeCamera::DoShake() {
  if (!UsablePower(shakePower)) return;
  RestartRoutine("Shake", Shake());
}

void ShakeCamera::Update() {
  if (!ShakeStart) return;
  // Cleared even while a shake runs, so the request is not replayed afterwards.
  ShakeStart = false;
  if (!Shaking) DoShake();
}

engine::Routine ShakeCamera::Shake() {
  Shaking = true;
  float t = 0.0f;
  while (t <= shakeTime) {
    // Each offset starts from the rest position, so the jitter cannot add up. Power 10 moves the
    // camera at most 0.1 units, power 4 at most 0.25.
    _transform().SetLocalPosition(OriginalPos + engine::Random::InsideUnitSphere() / shakePower);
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
