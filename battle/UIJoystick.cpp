/*
 * Turns a touch or the W, A, S and D keys into a stick vector in position, each axis from -1 to 1.
 * OnPress moves the stick under the finger and Initialize measures its centre, radius and drag
 * plane there; LateUpdate then follows that one touch until it ends. Both kinds of input set
 * innerPosition and leave it to ApplyMovement to limit it, derive position and place the knob.
 */
#include "battle/UIJoystick.h"

#include <algorithm>
#include <optional>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"

namespace qv {

namespace {

engine::UiCamera* CameraOf(const engine::Component& component) {
  engine::UiRoot* root = component.GetComponentInParent<engine::UiRoot>(true);
  return root ? root->GetCamera() : nullptr;
}

}  // namespace

void UIJoystick::OnEnable() {
  widget = GetComponent<engine::Widget>();
  if (engine::Input::GetDeviceType() == engine::DeviceType::Handheld) isKeyboardEmulation = false;
}

void UIJoystick::Initialize() {
  engine::UiCamera* camera = CameraOf(*this);
  if (camera) {
    const engine::Vector3 screen = camera->WorldToScreenPoint(GetTransform().Position());
    centerPosition = {screen.x, screen.y};
  }
  engine::UiRoot* root = widget ? widget->GetRoot() : nullptr;
  const float manualHeight = root ? static_cast<float>(root->ManualHeight()) : 0.0f;
  // The radius is half the widget's height turned into screen pixels: height 200, manual height
  // 720 and a screen 1080 pixels high give 100 * 1080 / 720 = 150.
  radius = widget && manualHeight > 0.0f
               ? widget->Height() * 0.5f * static_cast<float>(engine::Input::ScreenHeight()) / manualHeight
               : 0.0f;
  const engine::Vector3 back =
      camera ? camera->Rotation() * engine::Vector3{0.0f, 0.0f, -1.0f} : engine::Vector3{0.0f, 0.0f, -1.0f};
  plane = engine::Plane(back, engine::UiCamera::LastHitPoint());
  isInitialized = true;
}

void UIJoystick::ApplyMovement() {
  engine::Vector2 offset = innerPosition - centerPosition;
  // A widget without height has no range: the stick reads centred rather than divided by 0.
  if (radius <= 0.0f) {
    offset = {};
  } else if (isNormalize) {
    // The round limit keeps the direction and shortens the length; the other branch limits each
    // axis alone, so a corner can reach (1, 1).
    if (offset.Magnitude() > radius) offset = offset.Normalized() * radius;
  } else {
    offset.x = std::clamp(offset.x, -radius, radius);
    offset.y = std::clamp(offset.y, -radius, radius);
  }
  position = radius > 0.0f ? engine::Vector2{offset.x / radius, offset.y / radius} : engine::Vector2{};
  innerPosition = centerPosition + offset;
  engine::UiCamera* camera = CameraOf(*this);
  if (!camera || !joystickSprite) return;
  // The ray starts behind the drag plane, along the camera's view.
  const engine::Vector3 forward = camera->Rotation() * engine::Vector3::Forward();
  const engine::Vector3 onScreen = camera->ScreenToWorldPoint({innerPosition.x, innerPosition.y, 0.0f});
  const engine::Ray ray(onScreen - forward, forward);
  float enter = 0.0f;
  if (plane.Raycast(ray, enter)) joystickSprite->SetPosition(ray.GetPoint(enter));
}

void UIJoystick::ClearPosition() {
  position = {};
  innerPosition = centerPosition;
  ApplyMovement();
}

void UIJoystick::CentreSprites() {
  if (baseSprite) baseSprite->SetLocalPosition(engine::Vector3{});
  if (joystickSprite) joystickSprite->SetLocalPosition(engine::Vector3{});
}

void UIJoystick::OnPress(bool pressed) {
  if (!pressed) {
    // Other fingers' releases are ignored, so the stick stays with the touch that took it.
    if (engine::UiCamera::CurrentTouchId() == touchId) Release();
    return;
  }
  if (isPressed) return;
  touchId = engine::UiCamera::CurrentTouchId();
  innerPosition = engine::UiCamera::CurrentTouchPosition();
  if (engine::UiCamera* camera = CameraOf(*this)) {
    const engine::Vector3 world = camera->ScreenToWorldPoint({innerPosition.x, innerPosition.y, 0.0f});
    if (baseSprite) baseSprite->SetPosition(world);
    // Has to come before Initialize, which reads the centre from this transform.
    GetTransform().SetPosition(world);
  }
  Initialize();
  ApplyMovement();
  isPressed = true;
}

void UIJoystick::Release() {
  touchId = kNoTouch;
  ClearPosition();
  CentreSprites();
  isPressed = false;
}

void UIJoystick::LateUpdate() {
  if (isKeyboardEmulation) KeyboardEmulation();
  if (!isPressed) return;
  // A touch the input no longer knows ended without its release.
  const std::optional<engine::Vector2> touch = engine::Input::FindTouch(touchId);
  if (!touch) {
    Release();
    return;
  }
  innerPosition = *touch;
  ApplyMovement();
}

void UIJoystick::KeyboardEmulation() {
  using engine::Input;
  using engine::KeyCode;
  if (!isInitialized) Initialize();
  engine::Vector2 d;
  const bool w = Input::GetKey(KeyCode::W);
  const bool s = Input::GetKey(KeyCode::S);
  const bool a = Input::GetKey(KeyCode::A);
  const bool dKey = Input::GetKey(KeyCode::D);
  if (w) d.y += 1.0f;
  if (s) d.y -= 1.0f;
  if (dKey) d.x += 1.0f;
  if (a) d.x -= 1.0f;
  if (w || s || a || dKey) {
    // W and D together give d = (1, 1), so the target lies beyond the radius; with isNormalize,
    // position ends near (0.71, 0.71), otherwise at (1, 1).
    innerPosition = centerPosition + d * radius;
    ApplyMovement();
    lastKeyboardInput = true;
    return;
  }
  // Centres once, in the first frame without a key. Later idle frames leave the stick alone, so an
  // active touch isn't reset each frame.
  if (lastKeyboardInput) {
    ClearPosition();
    CentreSprites();
  }
  lastKeyboardInput = false;
}

}  // namespace qv
