/*
 * Places active children in fixed cells and remembers which ones it placed. LateUpdate checks a
 * stamp first and compares the children only when that differs, so an idle grid does little work
 * per frame.
 */
#include "engine/ui/Grid.h"

namespace engine {

std::vector<Transform*> Grid::ActiveChildren(const Transform& parent) {
  std::vector<Transform*> list;
  for (Transform* child : parent.Children())
    if (!child->IsDestroyed() && child->GetGameObject().ActiveSelf()) list.push_back(child);
  return list;
}

bool Grid::ChildrenChanged(const std::vector<Ref<Transform>>& laidOut, const std::vector<Transform*>& now) {
  if (laidOut.size() != now.size()) return true;
  // Compared position by position, so a new order counts as a change, as does a laid-out child
  // that now reads null.
  for (std::size_t i = 0; i < now.size(); ++i)
    if (laidOut[i].Get() != now[i]) return true;
  return false;
}

std::vector<Transform*> Grid::GetChildList() const { return ActiveChildren(GetTransform()); }

void Grid::Reposition() {
  repositionNow = false;
  laidOutStamp_ = GetGameObject().ChildrenStamp();
  std::vector<Transform*> list = GetChildList();
  int x = 0;
  int y = 0;
  for (Transform* t : list) {
    Vector3 p = t->LocalPosition();
    if (arrangement == Arrangement::Horizontal) {
      t->SetLocalPosition({cellWidth * static_cast<float>(x), -cellHeight * static_cast<float>(y), p.z});
      // The increment comes first so that it happens even when maxPerLine is 0 and the line never
      // wraps. With 3 per line, the fourth child gets x 0, y 1.
      if (++x >= maxPerLine && maxPerLine > 0) {
        x = 0;
        ++y;
      }
    } else {
      t->SetLocalPosition({cellWidth * static_cast<float>(x), -cellHeight * static_cast<float>(y), p.z});
      if (++y >= maxPerLine && maxPerLine > 0) {
        y = 0;
        ++x;
      }
    }
  }
  laidOut_.assign(list.begin(), list.end());
  onReposition.Invoke();
}

void Grid::LateUpdate() {
  // Comparing the children one by one is only needed when their list may have changed.
  const std::uint64_t stamp = GetGameObject().ChildrenStamp();
  if (!repositionNow && stamp == laidOutStamp_) return;
  if (repositionNow || ChildrenChanged(laidOut_, GetChildList())) Reposition();
  // This stamp was read before the layout, so a child added by an onReposition handler is still
  // noticed next frame.
  laidOutStamp_ = stamp;
}

}  // namespace engine
