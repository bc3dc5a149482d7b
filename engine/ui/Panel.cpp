/*
 * Works out a panel's alpha and clip rectangle, and tests whether clipping panels hide a rectangle
 * or point; ShowsRect and ShowsPoint differ only in the test they hand to a shared walk up the
 * parents.
 */
#include "engine/ui/Panel.h"

#include "engine/ui/UiRect.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"

namespace engine {

float Panel::FinalAlpha() const { return alpha_ * Widget::InheritedAlpha(GetGameObject(), this); }

void Panel::SetClipping(Vector2 size, Vector2 center) {
  clips_ = true;
  clipSize_ = size;
  clipCenter_ = center;
}

UiRect Panel::ClipRect() const { return RectInRoot(GetGameObject(), clipSize_, clipCenter_ + clipOffset_); }

namespace {
template <class F>
bool AllClipsAllow(const GameObject& object, F allows) {
  // Starts at the object itself and ends after the nearest UiRoot, whose own panels still count.
  // One refusal is enough for false; with no clipping panel the answer is true.
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    for (Panel* p : t->GetGameObject().GetComponents<Panel>())
      if (p->Enabled() && p->Clips() && !allows(p->ClipRect())) return false;
    if (t->GetGameObject().GetComponent<UiRoot>()) break;
  }
  return true;
}
}  // namespace

bool Panel::ShowsRect(const GameObject& object, const UiRect& rect) {
  return AllClipsAllow(object, [&](const UiRect& clip) { return clip.Overlaps(rect); });
}

bool Panel::ShowsPoint(const GameObject& object, Vector2 rootPoint) {
  return AllClipsAllow(object, [&](const UiRect& clip) { return clip.Contains(rootPoint); });
}

}  // namespace engine
