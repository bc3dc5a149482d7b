/*
 * Scrolls by moving the panel's transform and shifting its clip offset the other way; a drag goes
 * from OnDrag through MoveRelative, which drops the barred axes, to SetPanelPosition.
 */
#include "engine/ui/ScrollView.h"

#include "engine/ui/Panel.h"
#include "engine/ui/UiRoot.h"

namespace engine {

Panel* ScrollView::GetPanel() const { return GetComponent<Panel>(); }

Vector3 ScrollView::PanelPosition() const { return GetTransform().LocalPosition(); }

void ScrollView::SetPanelPosition(Vector3 local) {
  // The clip window stays where it is while the content moves under it.
  if (Panel* panel = GetPanel()) {
    // Needs the old position, so this comes before the transform moves. Content moved up by 30
    // lowers the clip offset by 30.
    Vector3 moved = local - PanelPosition();
    panel->SetClipOffset(panel->ClipOffset() - Vector2{moved.x, moved.y});
  }
  GetTransform().SetLocalPosition(local);
}

void ScrollView::Awake() { start_ = GetTransform().LocalPosition(); }

void ScrollView::MoveRelative(Vector3 offset) {
  if (movement == Movement::Horizontal) offset.y = 0.0f;
  if (movement == Movement::Vertical) offset.x = 0.0f;
  offset.z = 0.0f;
  SetPanelPosition(PanelPosition() + offset);
}

void ScrollView::ResetPosition() { SetPanelPosition(start_); }

void ScrollView::OnDrag(Vector2 delta) {
  UiRoot* root = GetComponentInParent<UiRoot>(true);
  float k = root ? root->PixelSizeAdjustment() : 1.0f;
  Vector3 scale = GetTransform().Parent() ? GetTransform().Parent()->LossyScale() : Vector3::One();
  // Only the parent's scale relative to the root counts: at a relative scale of 2 and k of 1.5, a
  // drag of 10 pixels moves the panel 7.5 units. An axis scaled to zero does not move, which
  // avoids dividing by zero.
  if (root) {
    Vector3 rs = root->GetTransform().LossyScale();
    scale = {rs.x != 0 ? scale.x / rs.x : scale.x, rs.y != 0 ? scale.y / rs.y : scale.y, 1.0f};
  }
  MoveRelative(
      {scale.x != 0 ? delta.x * k / scale.x : 0.0f, scale.y != 0 ? delta.y * k / scale.y : 0.0f, 0.0f});
}

}  // namespace engine
