#pragma once

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace engine {
class Transform;
}  // namespace engine

namespace qv {

class Player;
class UIJoystick;

// The joystick steers the character this device plays: a deflection turns it (relative to the
// camera) and, under hand steering (_CustomMove), makes it walk; released, it stands.
class MyController : public MyClass {
 public:
  static constexpr float kDeadZoneSqr = 0.001f;

  engine::Ref<Player> _Player;
  engine::Ref<UIJoystick> _MyJoystick;
  engine::Ref<engine::Transform> _mainCameraTransform;
  // The joystick is deflected this frame; the AI leaves the steering to it meanwhile.
  bool _ControllStart = false;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  // Degrees of the direction (vStart, vEnd) from the depth axis.
  static float GetAngle(float vStart, float vEnd);
};

}  // namespace qv
