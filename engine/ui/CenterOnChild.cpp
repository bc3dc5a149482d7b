/*
 * Scrolls a view so that a chosen child sits in its middle, or as near as the content's edges
 * allow. CenterOn measures the target, the whole list and the visible rectangle in the root's
 * space, limits the shift on each axis and converts it to the space of the scroll view's parent
 * before moving. Recenter picks the nearest active child and hands it to CenterOn.
 */
#include "engine/ui/CenterOnChild.h"

#include <algorithm>
#include <limits>

#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

UiRect Union(const UiRect& a, const UiRect& b) {
  return {std::min(a.xMin, b.xMin), std::min(a.yMin, b.yMin), std::max(a.xMax, b.xMax),
          std::max(a.yMax, b.yMax)};
}

// The shift along one axis that brings `want` and keeps the content [cMin, cMax] covering the
// view [vMin, vMax] (or inside it when shorter).
float Clamped(float want, float cMin, float cMax, float vMin, float vMax) {
  // Shift a lines up the upper edges and b the lower ones. Content 0 to 300 in a view 0 to 100
  // gives -200 and 0, so a wanted -250 becomes -200. Shorter content swaps which is larger, hence
  // the min and max.
  const float a = vMax - cMax;
  const float b = vMin - cMin;
  return std::clamp(want, std::min(a, b), std::max(a, b));
}

}  // namespace

bool CenterOnChild::Bounds(const GameObject& object, UiRect& bounds) {
  bool any = false;
  for (const Widget* widget : object.GetComponentsInChildren<Widget>()) {
    const UiRect r = widget->Rect();
    // The first rectangle replaces what the caller passed in, since joining the two would stretch
    // the result. With no widgets, bounds stays untouched.
    bounds = any ? Union(bounds, r) : r;
    any = true;
  }
  return any;
}

ScrollView* CenterOnChild::View() const { return GetComponentInParent<ScrollView>(true); }

bool CenterOnChild::ViewRect(const ScrollView& view, UiRect& rect) const {
  const Panel* panel = view.GetPanel();
  if (panel != nullptr && panel->Clips()) {
    rect = panel->ClipRect();
    return true;
  }
  const UiRoot* root = view.GetComponentInParent<UiRoot>(true);
  if (root == nullptr) return false;
  const Vector3 at = root->WorldToLocal(view.GetTransform().Position());
  rect = {at.x, at.y, at.x, at.y};
  return true;
}

bool CenterOnChild::CenterOn(Transform* target) {
  ScrollView* view = View();
  UiRect goal;
  UiRect shown;
  if (view == nullptr || target == nullptr || !Bounds(target->GetGameObject(), goal) ||
      !ViewRect(*view, shown))
    return false;
  UiRect content = goal;
  Bounds(GetGameObject(), content);
  const Vector2 want = shown.Center() - goal.Center();
  Vector2 shift{Clamped(want.x, content.xMin, content.xMax, shown.xMin, shown.xMax),
                Clamped(want.y, content.yMin, content.yMax, shown.yMin, shown.yMax)};
  // Root space to the space the scroll view moves in.
  const Transform* parent = view->GetTransform().Parent();
  Vector3 scale = parent != nullptr ? parent->LossyScale() : Vector3::One();
  if (const UiRoot* root = view->GetComponentInParent<UiRoot>(true)) {
    const Vector3 rs = root->GetTransform().LossyScale();
    // A root shift times the root's scale is a world shift, and dividing by the parent's scale
    // makes it local. Root scale 0.5 and parent scale 1 give a ratio of 2, so a shift of 100
    // becomes 50.
    scale = {rs.x != 0 ? scale.x / rs.x : scale.x, rs.y != 0 ? scale.y / rs.y : scale.y, 1.0f};
  }
  shift = {scale.x != 0 ? shift.x / scale.x : 0.0f, scale.y != 0 ? shift.y / scale.y : 0.0f};
  view->MoveRelative({shift.x, shift.y, 0.0f});
  centered_ = target;
  return true;
}

bool CenterOnChild::Recenter() {
  ScrollView* view = View();
  UiRect shown;
  if (view == nullptr || !ViewRect(*view, shown)) return false;
  const Vector2 centre = shown.Center();
  Transform* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (Transform* child : GetTransform().Children()) {
    UiRect r;
    if (!child->GetGameObject().ActiveInHierarchy() || !Bounds(child->GetGameObject(), r)) continue;
    const Vector2 d = r.Center() - centre;
    const float distance = d.x * d.x + d.y * d.y;
    if (distance < best) {
      best = distance;
      nearest = child;
    }
  }
  // Still null when no child qualified, which CenterOn answers with false.
  return CenterOn(nearest);
}

}  // namespace engine
