#include "core/SetWorldPostionToUIScreenScript.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRoot.h"

namespace qv {

void SetWorldPostionToUIScreenScript::SetTarget(engine::GameObject& target) {
  _transform().SetLocalScale(engine::Vector3::One());
  _Target = &target.GetTransform();
  Place();
}

void SetWorldPostionToUIScreenScript::SetTarget(engine::Vector3 point) {
  _transform().SetLocalScale(engine::Vector3::One());
  _Target.Reset();
  _TargetPosition = point;
  Place();
}

void SetWorldPostionToUIScreenScript::LateUpdate() {
  if (_Target.Get() != nullptr) Place();
}

engine::Camera* SetWorldPostionToUIScreenScript::WorldCam() {
  engine::Camera* cached = worldCamera_.Get();
  if (cached != nullptr && cached->IsActiveAndEnabled() &&
      cached->GetGameObject().CompareTag(engine::Camera::kMainCameraTag)) {
    return cached;
  }
  worldCamera_ = engine::Camera::Main();
  return worldCamera_.Get();
}

engine::UiRoot* SetWorldPostionToUIScreenScript::UiRootOfFollower() {
  if (engine::UiRoot* cached = uiRoot_.Get()) return cached;
  // The UI root this follower is drawn by, else that of the active scene.
  uiRoot_ = GetComponentInParent<engine::UiRoot>(true);
  if (uiRoot_.Get() == nullptr) uiRoot_ = engine::UiRoot::Active();
  return uiRoot_.Get();
}

void SetWorldPostionToUIScreenScript::Place() {
  const engine::Camera* world = WorldCam();
  engine::UiRoot* ui = UiRootOfFollower();
  if (world == nullptr || ui == nullptr) return;
  const engine::Transform* target = _Target.Get();
  const engine::Vector3 w = target != nullptr ? target->Position() : _TargetPosition;
  const engine::Vector3 viewport = world->WorldToViewportPoint(w);
  // The UI camera's viewport-to-world conversion, through its root.
  const engine::Vector3 screen{viewport.x * static_cast<float>(engine::Input::ScreenWidth()),
                               viewport.y * static_cast<float>(engine::Input::ScreenHeight()), viewport.z};
  _Pos = ui->LocalToWorld(ui->ScreenToLocal(screen));
  _Pos.z = 0.0f;
  // World position _Pos, then AddPos in local units: one local write.
  engine::Transform& self = _transform();
  const engine::Transform* parent = self.Parent();
  self.SetLocalPosition((parent != nullptr ? parent->InverseTransformPoint(_Pos) : _Pos) + AddPos);
}

}  // namespace qv
