#include "core/SetWorldPostionToUIScreenScript.h"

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

engine::UiCamera* SetWorldPostionToUIScreenScript::UiCam() {
  if (engine::UiCamera* cached = uiCamera_.Get()) return cached;
  // The camera of the UI root this follower is drawn by, else that of the active scene.
  engine::UiRoot* root = GetComponentInParent<engine::UiRoot>(true);
  if (root == nullptr) root = engine::UiRoot::Active();
  if (root == nullptr) return nullptr;
  uiCamera_ = root->GetCamera();
  return uiCamera_.Get();
}

void SetWorldPostionToUIScreenScript::Place() {
  const engine::Camera* world = WorldCam();
  engine::UiCamera* ui = UiCam();
  if (world == nullptr || ui == nullptr) return;
  const engine::Transform* target = _Target.Get();
  const engine::Vector3 w = target != nullptr ? target->Position() : _TargetPosition;
  const engine::Vector3 viewport = world->WorldToViewportPoint(w);
  _Pos = ui->ViewportToWorldPoint(viewport);
  _Pos.z = 0.0f;
  engine::Transform& self = _transform();
  self.SetPosition(_Pos);
  if (AddPos != engine::Vector3::Zero()) self.SetLocalPosition(self.LocalPosition() + AddPos);
}

}  // namespace qv
