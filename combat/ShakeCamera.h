#pragma once

#include "core/MyClass.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

// Shakes the battle camera it sits on: heavy blows, deaths and story effects.
class ShakeCamera : public MyClass {
 public:
  static engine::Ref<ShakeCamera> _myShakeCam;

  // Divides the random offset: a larger power shakes less.
  float shakePower = 10.0f;
  float shakeTime = 0.3f;
  float saveShakeTime = 0.0f;
  engine::Vector3 OriginalPos;
  engine::Vector3 OriginalAngles;
  bool Shaking = false;
  bool ShakeStart = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void StartShake(float Power);
  void StartShakeWithTime(float Power, float Time);
  // Only when the point is on the main camera's screen.
  void StartShake(float Power, engine::Vector3 Position);
  void DoShake();

 private:
  engine::Routine Shake();
};

}  // namespace qv
