/*
 * Measures each active child, then places the children row by row from the origin, to the right
 * and downwards. Reposition takes two passes, because column widths and row heights are known only
 * once the whole list is measured. LateUpdate runs it again on request or when the child list has
 * changed since the last layout.
 */
#include "engine/ui/Table.h"

#include <algorithm>

#include "engine/ui/Grid.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widget.h"

namespace engine {
namespace {

// Bounds of the widgets of a child, relative to the child's position, in the table's units.
UiRect ChildBounds(const Transform& table, Transform& child) {
  std::vector<Widget*> widgets = child.GetGameObject().GetComponentsInChildren<Widget>(true);
  // Taking the child's position off below makes the bounds independent of where the child stands
  // now, so a repeated layout gives the same result.
  Vector2 origin = RectInRoot(child.GetGameObject(), {}).Center();
  UiRect bounds;
  bool any = false;
  for (Widget* w : widgets) {
    if (!w->GetGameObject().ActiveSelf()) continue;
    UiRect r = w->Rect();
    if (!any) bounds = r;
    bounds = {std::min(bounds.xMin, r.xMin), std::min(bounds.yMin, r.yMin), std::max(bounds.xMax, r.xMax),
              std::max(bounds.yMax, r.yMax)};
    any = true;
  }
  if (!any) return UiRect{};
  // Root space to the table's local units (root scale taken as the unit).
  UiRect rootScaleRect = RectInRoot(table.GetGameObject(), {1.0f, 1.0f});
  // The 1 by 1 rectangle measures the table's scale: if it is 2 wide in root space, 60 root units
  // become 30 table units.
  float kx = rootScaleRect.Width() != 0 ? 1.0f / rootScaleRect.Width() : 1.0f;
  float ky = rootScaleRect.Height() != 0 ? 1.0f / rootScaleRect.Height() : 1.0f;
  return UiRect{(bounds.xMin - origin.x) * kx, (bounds.yMin - origin.y) * ky, (bounds.xMax - origin.x) * kx,
                (bounds.yMax - origin.y) * ky};
}

}  // namespace

std::vector<Transform*> Table::GetChildList() const { return Grid::ActiveChildren(GetTransform()); }

void Table::Reposition() {
  // Cleared first, so a request made by an onReposition handler lasts until the next LateUpdate.
  repositionNow = false;
  std::vector<Transform*> list = GetChildList();
  int cols = columns > 0 ? columns : std::max<int>(1, static_cast<int>(list.size()));
  // Rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
  int rows = list.empty() ? 0 : (static_cast<int>(list.size()) + cols - 1) / cols;
  std::vector<UiRect> bounds;
  std::vector<float> widths(static_cast<std::size_t>(cols), 0.0f);
  std::vector<float> heights(static_cast<std::size_t>(rows), 0.0f);
  for (std::size_t i = 0; i < list.size(); ++i) {
    UiRect b = ChildBounds(GetTransform(), *list[i]);
    bounds.push_back(b);
    std::size_t c = i % static_cast<std::size_t>(cols);
    std::size_t r = i / static_cast<std::size_t>(cols);
    widths[c] = std::max(widths[c], b.Width() + padding.x * 2);
    heights[r] = std::max(heights[r], b.Height() + padding.y * 2);
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::size_t c = i % static_cast<std::size_t>(cols);
    std::size_t r = i / static_cast<std::size_t>(cols);
    float left = 0;
    for (std::size_t k = 0; k < c; ++k) left += widths[k];
    float top = 0;
    for (std::size_t k = 0; k < r; ++k) top -= heights[k];
    Vector3 p = list[i]->LocalPosition();
    // Lines up the widgets' edges, not the children's positions: with left 100, padding 5 and xMin
    // -40 the child goes to 145, which puts its left edge at 105.
    list[i]->SetLocalPosition({left + padding.x - bounds[i].xMin, top - padding.y - bounds[i].yMax, p.z});
  }
  laidOut_.assign(list.begin(), list.end());
  onReposition.Invoke();
}

void Table::LateUpdate() {
  if (repositionNow || Grid::ChildrenChanged(laidOut_, GetChildList())) Reposition();
}

}  // namespace engine
