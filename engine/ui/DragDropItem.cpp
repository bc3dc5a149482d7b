/*
 * Moves an item along with the pointer and passes the object under it to the drop hook on release.
 * The starting position is saved before any movement, so the default drop can return to it.
 */
#include "engine/ui/DragDropItem.h"

#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiRoot.h"

namespace engine {

void DragDropItem::OnDragStart() {
  dragging_ = true;
  startPosition_ = GetTransform().LocalPosition();
}

void DragDropItem::OnDrag(Vector2 delta) {
  if (!dragging_) return;
  UiRoot* root = GetComponentInParent<UiRoot>(true);
  float k = root ? root->PixelSizeAdjustment() : 1.0f;
  // Screen pixels to the parent's local units.
  UiRect unit = GetTransform().Parent() ? RectInRoot(GetTransform().Parent()->GetGameObject(), {1.0f, 1.0f})
                                        : UiRect{0, 0, 1, 1};
  // Dividing by the size of one parent unit gives local units: with k 2 and a unit 0.5 wide, 10
  // pixels move the item 40. A zero size counts as 1.
  float sx = unit.Width() != 0 ? unit.Width() : 1.0f;
  float sy = unit.Height() != 0 ? unit.Height() : 1.0f;
  GetTransform().SetLocalPosition(GetTransform().LocalPosition() +
                                  Vector3{delta.x * k / sx, delta.y * k / sy, 0.0f});
}

void DragDropItem::OnDragEnd() {
  if (!dragging_) return;
  // Cleared before the hook, so an override sees IsDragging as false.
  dragging_ = false;
  OnDragDropRelease(UiCamera::LastHitObject());
}

void DragDropItem::OnDragDropRelease(GameObject* surface) {
  (void)surface;
  GetTransform().SetLocalPosition(startPosition_);
}

}  // namespace engine
