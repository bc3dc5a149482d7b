#pragma once

#include "engine/object/Component.h"
#include "engine/object/Math.h"
#include "engine/object/Ref.h"
#include "engine/render/Geometry.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class Transform;
class Widget;
}  // namespace engine

namespace qv {

// The floating joystick of the battle HUD: a press anywhere on its area moves the base under
// the finger, a drag moves the knob up to the radius. `position` is the knob's offset over the
// radius, each component in -1..1; W, A, S and D drive it on devices with a keyboard.
class UIJoystick : public engine::Component, public engine::PointerHandler {
 public:
  static constexpr const char* kTag = "Joystick";
  static constexpr int kNoTouch = -10;

  engine::Ref<engine::Transform> joystickSprite;
  engine::Ref<engine::Transform> baseSprite;
  engine::Vector2 position;
  // Clamp to a circle of the radius (else each component to +-radius, a square).
  bool isNormalize = true;
  bool isKeyboardEmulation = true;
  bool lastKeyboardInput = false;
  int touchId = kNoTouch;
  bool isPressed = false;
  bool isInitialized = false;
  engine::Ref<engine::Widget> widget;
  engine::Plane plane;
  engine::Vector2 innerPosition;
  engine::Vector2 centerPosition;
  float radius = 0.0f;

  void OnEnable() override;
  void LateUpdate() override;
  void OnPress(bool pressed) override;

  void Initialize();
  void ApplyMovement();
  void ClearPosition();

 private:
  void KeyboardEmulation();
  void Release();
  void CentreSprites();
};

}  // namespace qv
