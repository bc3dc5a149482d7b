/*
 * Turns the joystick's deflection into a heading and a walk flag for the Player above it in the
 * hierarchy, frame by frame. Awake finds both, OnEnable caches the main camera's transform, and
 * Update treats a missing stick as released.
 */
#include "battle/MyController.h"

#include <cmath>

#include "battle/Player.h"
#include "battle/UIJoystick.h"
#include "engine/object/GameObject.h"
#include "engine/object/Math.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"

namespace qv {

void MyController::Awake() {
  _Player = GetComponentInParent<Player>(true);
  if (engine::GameObject* stick = engine::GameObject::FindWithTag(UIJoystick::kTag))
    _MyJoystick = stick->GetComponent<UIJoystick>();
}

void MyController::OnEnable() {
  engine::Camera* camera = engine::Camera::Main();
  _mainCameraTransform = camera ? &camera->GetTransform() : nullptr;
}

float MyController::GetAngle(float vStart, float vEnd) { return std::atan2(vStart, vEnd) * 57.29578f; }

void MyController::Update() {
  Player* unit = _Player.Get();
  if (!unit) return;
  const UIJoystick* stick = _MyJoystick.Get();
  const engine::Vector3 v{stick ? stick->position.x : 0.0f, stick ? stick->position.y : 0.0f, 0.0f};
  bool go = false;
  if (v.SqrMagnitude() > kDeadZoneSqr) {
    _ControllStart = true;
    // The angle reads x and z alone, so a push up the stick counts through the camera's tilt,
    // which turns it into depth. With an unrotated camera, a push right gives atan2(1, 0), 90
    // degrees.
    const engine::Vector3 d = (_mainCameraTransform ? _mainCameraTransform->Rotation() * v : v).Normalized();
    unit->SetRotate(engine::Vector3{0.0f, GetAngle(d.x, d.z), 0.0f});
    go = true;
  } else {
    _ControllStart = false;
  }
  if (unit->_CustomMove) unit->SetGo(go);
}

}  // namespace qv
