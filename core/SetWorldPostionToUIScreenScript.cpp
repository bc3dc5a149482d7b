#include "core/SetWorldPostionToUIScreenScript.h"

#include <bit>
#include <cstdint>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRoot.h"

namespace qv {

void SetWorldPostionToUIScreenScript::SetTarget(engine::GameObject& target) {
  _transform().SetLocalScale(engine::Vector3::One());
  // The same target again (a unit's next number) keeps its handle.
  if (_Target.Get() != &target.GetTransform()) _Target = &target.GetTransform();
  // A label handed the target it already shows, over the same screen, stays where it is.
  Follow();
}

void SetWorldPostionToUIScreenScript::SetTarget(engine::Vector3 point) {
  _transform().SetLocalScale(engine::Vector3::One());
  _Target.Reset();
  _TargetPosition = point;
  placed_ = false;
  const engine::Camera* world = WorldCam();
  engine::UiRoot* ui = UiRootOfFollower();
  if (world != nullptr && ui != nullptr)
    Place(*world, *ui, engine::Input::ScreenWidth(), engine::Input::ScreenHeight());
}

void SetWorldPostionToUIScreenScript::LateUpdate() {
  if (_Target.Get() != nullptr) Follow();
}

namespace {
// By bits: -0 against 0 or a NaN is a change to place anew for.
bool SameBits(engine::Vector3 a, engine::Vector3 b) {
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
         std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}
}  // namespace

bool SetWorldPostionToUIScreenScript::SameInputs(const PlaceKey& a, const PlaceKey& b) {
  return a.targetPose == b.targetPose && a.world == b.world && a.worldPose == b.worldPose &&
         a.worldLens == b.worldLens && a.ui == b.ui && a.uiPose == b.uiPose &&
         a.uiCameraPose == b.uiCameraPose && a.manualHeight == b.manualHeight &&
         a.screenWidth == b.screenWidth && a.screenHeight == b.screenHeight && a.parentPose == b.parentPose &&
         qv::SameBits(a.addPos, b.addPos);
}

SetWorldPostionToUIScreenScript::PlaceKey SetWorldPostionToUIScreenScript::KeyNow(
    const engine::Transform& target, const engine::Camera& world, const engine::UiRoot& ui) {
  PlaceKey key;
  key.targetPose = target.PoseStamp();
  key.world = &world;
  key.worldPose = world.GetTransform().PoseStamp();
  key.worldLens = world.LensStamp();
  key.ui = &ui;
  key.uiPose = ui.GetTransform().PoseStamp();
  const engine::UiCamera* uiCamera = ui.GetCamera();
  key.uiCameraPose = uiCamera != nullptr ? uiCamera->GetTransform().PoseStamp() : 0;
  key.manualHeight = ui.ManualHeight();
  key.screenWidth = engine::Input::ScreenWidth();
  key.screenHeight = engine::Input::ScreenHeight();
  const engine::Transform* parent = _transform().Parent();
  key.parentPose = parent != nullptr ? parent->PoseStamp() : 0;
  key.addPos = AddPos;
  key.pos = _Pos;
  key.localPosition = _transform().LocalPosition();
  return key;
}

void SetWorldPostionToUIScreenScript::Follow() {
  const engine::Camera* world = WorldCam();
  engine::UiRoot* ui = UiRootOfFollower();
  if (world == nullptr || ui == nullptr) return;
  // Read before the write: a target under this follower moves with it.
  PlaceKey key = KeyNow(*_Target, *world, *ui);
  if (placed_ && SameInputs(key, placedKey_)) {
    // Placing again would write what it wrote last time (a pooled label's position was reset).
    if (qv::SameBits(key.pos, placedKey_.pos) && qv::SameBits(key.localPosition, placedKey_.localPosition))
      return;
    _Pos = placedKey_.pos;
    _transform().SetLocalPosition(placedKey_.localPosition);
    return;
  }
  Place(*world, *ui, key.screenWidth, key.screenHeight);
  placed_ = true;
  key.pos = _Pos;
  key.localPosition = _transform().LocalPosition();
  placedKey_ = key;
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

void SetWorldPostionToUIScreenScript::Place(const engine::Camera& world, engine::UiRoot& ui, int width,
                                            int height) {
  const engine::Transform* target = _Target.Get();
  const engine::Vector3 w = target != nullptr ? target->Position() : _TargetPosition;
  const engine::Vector3 viewport = world.WorldToViewportPoint(w);
  // The UI camera's viewport-to-world conversion, through its root.
  const engine::Vector3 screen{viewport.x * static_cast<float>(width),
                               viewport.y * static_cast<float>(height), viewport.z};
  _Pos = ui.LocalToWorld(ui.ScreenToLocal(screen, width, height));
  _Pos.z = 0.0f;
  // World position _Pos, then AddPos in local units: one local write.
  engine::Transform& self = _transform();
  const engine::Transform* parent = self.Parent();
  self.SetLocalPosition((parent != nullptr ? parent->InverseTransformPoint(_Pos) : _Pos) + AddPos);
}

}  // namespace qv
