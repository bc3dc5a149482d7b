/*
 * Maps between screen pixels, a root's virtual pixels and the world, and answers queries about its
 * widgets and buttons. Screen conversions scale by manual height over screen height around the
 * view centre, which is the camera's position in root space, cached by pose stamps. World
 * conversions go through the root's transform alone. A root joins the event system's list when
 * enabled and leaves it when disabled, and the queries for roots, widgets and hits read that list.
 */
#include "engine/ui/UiRoot.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widget.h"

namespace engine {

UiRoot& UiRoot::Create(std::string name, int manualHeight) {
  GameObject& object = GameObject::Create(std::move(name));
  UiRoot& root = object.AddComponent<UiRoot>();
  root.SetManualHeight(manualHeight);
  GameObject::Create("Camera", &object).AddComponent<UiCamera>();
  return root;
}

UiCamera* UiRoot::GetCamera() const {
  // Kept while it stays under this root: every screen conversion asks for it.
  UiCamera* cached = camera_.Get();
  // A camera moved out of this root is looked up again; a root without one searches on every call.
  if (cached != nullptr && cached->GetTransform().IsChildOf(GetTransform())) return cached;
  camera_ = GetComponentInChildren<UiCamera>(true);
  return camera_.Get();
}

namespace {
float PixelSizeAdjustmentFor(int manualHeight, int screenHeight) {
  // For 720 virtual pixels on a 1440 pixel screen this is 0.5; a screen height of 0 gives 1
  // instead of dividing by zero.
  return screenHeight > 0 ? static_cast<float>(manualHeight) / static_cast<float>(screenHeight) : 1.0f;
}
}  // namespace

float UiRoot::PixelSizeAdjustment() const {
  return PixelSizeAdjustmentFor(manualHeight_, Input::ScreenHeight());
}

Vector2 UiRoot::VirtualSize() const {
  float k = PixelSizeAdjustment();
  return {static_cast<float>(Input::ScreenWidth()) * k, static_cast<float>(manualHeight_)};
}

Vector3 UiRoot::ViewCentre() const {
  UiCamera* camera = GetCamera();
  if (camera == nullptr) return {};
  const Transform& cameraTransform = camera->GetTransform();
  const std::uint64_t cameraStamp = cameraTransform.PoseStamp();
  const std::uint64_t rootStamp = GetTransform().PoseStamp();
  // Moving either transform can shift the camera within the root, so both stamps must match.
  if (cameraStamp != centreCameraStamp_ || rootStamp != centreRootStamp_) {
    centre_ = WorldToLocal(cameraTransform.Position());
    centreCameraStamp_ = cameraStamp;
    centreRootStamp_ = rootStamp;
  }
  return centre_;
}

Vector3 UiRoot::ScreenToLocal(Vector3 screen) const {
  return ScreenToLocal(screen, Input::ScreenWidth(), Input::ScreenHeight());
}

Vector3 UiRoot::ScreenToLocal(Vector3 screen, int width, int height) const {
  float k = PixelSizeAdjustmentFor(manualHeight_, height);
  Vector3 c = ViewCentre();
  // On a 2560x1440 screen with a manual height of 720 and the centre at 0, x 1920 becomes (1920 -
  // 1280) * 0.5 = 320.
  return {c.x + (screen.x - static_cast<float>(width) * 0.5f) * k,
          c.y + (screen.y - static_cast<float>(height) * 0.5f) * k, c.z + screen.z};
}

Vector3 UiRoot::LocalToScreen(Vector3 local) const {
  const int width = Input::ScreenWidth();
  const int height = Input::ScreenHeight();
  float k = PixelSizeAdjustmentFor(manualHeight_, height);
  Vector3 c = ViewCentre();
  // Undoes ScreenToLocal; k is not 0, because the manual height is at least 1.
  return {(local.x - c.x) / k + static_cast<float>(width) * 0.5f,
          (local.y - c.y) / k + static_cast<float>(height) * 0.5f, local.z - c.z};
}

Vector3 UiRoot::WorldToLocal(Vector3 world) const { return GetTransform().InverseTransformPoint(world); }

Vector3 UiRoot::LocalToWorld(Vector3 local) const { return GetTransform().TransformPoint(local); }

bool UiRoot::IsOnScreen(const UiRect& rect) const {
  Vector3 c = ViewCentre();
  Vector2 half = VirtualSize() * 0.5f;
  // Edges that only touch count as overlap.
  return rect.Overlaps(UiRect{c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y});
}

std::vector<Widget*> UiRoot::VisibleWidgets() const { return UiEventSystem::Get().VisibleWidgets(this); }

std::vector<Button*> UiRoot::PressableButtons() const {
  std::vector<Button*> result;
  UiEventSystem& ui = UiEventSystem::Get();
  for (Button* b : GetComponentsInChildren<Button>()) {
    GameObject& o = b->GetGameObject();
    if (!b->Enabled() || !b->IsEnabled() || !UiEventSystem::IsPressable(o)) continue;
    // Covered (by a dialog's blocker, say): a touch at its centre would go elsewhere.
    HitArea* area = nullptr;
    for (HitArea* h : o.GetComponents<HitArea>())
      if (!area && h->Enabled()) area = h;
    // IsPressable has found an enabled hit area, so area is not null here.
    Vector2 centre = area->Rect().Center();
    Vector3 screen = LocalToScreen({centre.x, centre.y, 0.0f});
    // The test covers all active roots, so a cover in another root counts too; a hit on the
    // button's own child still counts as reaching it.
    GameObject* hit = ui.HitTest({screen.x, screen.y});
    if (hit && (hit == &o || hit->GetTransform().IsChildOf(o.GetTransform()))) result.push_back(b);
  }
  return result;
}

UiRoot* UiRoot::Active() {
  std::vector<UiRoot*> roots = All();
  Scene* active = &SceneManager::GetActiveScene();
  for (UiRoot* r : roots)
    if (r->GetGameObject().GetScene() == active) return r;
  return roots.empty() ? nullptr : roots.front();
}

std::vector<UiRoot*> UiRoot::All() { return UiEventSystem::Get().Roots(); }

std::string UiRoot::PathOf(const GameObject& object) {
  std::string path = object.Name();
  // Built from the leaf up, each parent put in front: Ok, then Dialog/Ok, then Root/Dialog/Ok.
  for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
    path = t->GetGameObject().Name() + "/" + path;
  return path;
}

void UiRoot::OnEnable() { UiEventSystem::Get().AddRoot(*this); }

void UiRoot::OnDisable() {
  // With no current engine there is no event system to leave.
  if (Engine::CurrentOrNull()) UiEventSystem::Get().RemoveRoot(*this);
}

}  // namespace engine
