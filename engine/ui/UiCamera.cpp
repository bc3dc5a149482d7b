/*
 * Converts points between screen, viewport and world by way of the root above the camera, which
 * holds the scale and the view centre. Viewport conversions scale x and y by the screen size,
 * leave z alone and build on the screen ones. The static getters read the touch state that the
 * event system records.
 */
#include "engine/ui/UiCamera.h"

#include "engine/input/Input.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiRoot.h"

namespace engine {

UiRoot* UiCamera::GetRoot() const { return GetComponentInParent<UiRoot>(true); }

Vector3 UiCamera::ScreenToWorldPoint(Vector3 screen) const {
  UiRoot* root = GetRoot();
  // Without a root there is no scale to apply, so the point comes back unchanged.
  if (!root) return screen;
  return root->LocalToWorld(root->ScreenToLocal(screen));
}

Vector3 UiCamera::WorldToScreenPoint(Vector3 world) const {
  UiRoot* root = GetRoot();
  if (!root) return world;
  return root->LocalToScreen(root->WorldToLocal(world));
}

Vector3 UiCamera::ViewportToWorldPoint(Vector3 viewport) const {
  // On a screen 1280 wide, viewport x 0.5 becomes pixel 640.
  return ScreenToWorldPoint({viewport.x * static_cast<float>(Input::ScreenWidth()),
                             viewport.y * static_cast<float>(Input::ScreenHeight()), viewport.z});
}

Vector3 UiCamera::WorldToViewportPoint(Vector3 world) const {
  Vector3 s = WorldToScreenPoint(world);
  return {s.x / static_cast<float>(Input::ScreenWidth()), s.y / static_cast<float>(Input::ScreenHeight()),
          s.z};
}

int UiCamera::CurrentTouchId() { return UiEventSystem::Get().currentTouchId; }
Vector2 UiCamera::CurrentTouchPosition() { return UiEventSystem::Get().currentTouchPosition; }
Vector3 UiCamera::LastHitPoint() { return UiEventSystem::Get().lastHitPoint; }
GameObject* UiCamera::LastHitObject() { return UiEventSystem::Get().lastHit.Get(); }

}  // namespace engine
