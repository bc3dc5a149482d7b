#include "engine/ui/Widget.h"

#include "engine/ui/UiRoot.h"

namespace engine {
namespace {

// Alpha of the panels on the object itself (but `skip`) and of the widgets and panels above it,
// up to the root.
float AncestorAlpha(const GameObject* from, const Component* skip) {
  float alpha = 1.0f;
  for (const Transform* t = &from->GetTransform(); t; t = t->Parent()) {
    const GameObject& o = t->GetGameObject();
    for (Widget* w : o.GetComponents<Widget>())
      if (&o != from && w->Enabled()) {
        alpha *= w->Alpha();
        break;
      }
    for (Panel* p : o.GetComponents<Panel>())
      if (p != skip && p->Enabled()) {
        alpha *= p->Alpha();
        break;
      }
    if (o.GetComponent<UiRoot>()) break;
  }
  return alpha;
}

}  // namespace

float Widget::FinalAlpha() const { return Alpha() * AncestorAlpha(&GetGameObject(), this); }

bool Widget::IsVisible() const {
  return IsActiveAndEnabled() && FinalAlpha() > 0.001f && Panel::ShowsRect(GetGameObject(), Rect());
}

Panel* Widget::GetPanel() const { return GetComponentInParent<Panel>(true); }

UiRoot* Widget::GetRoot() const { return GetComponentInParent<UiRoot>(true); }

UiRect Widget::Rect() const { return RectInRoot(GetGameObject(), Size()); }

float Panel::FinalAlpha() const { return alpha_ * AncestorAlpha(&GetGameObject(), this); }

void Panel::SetClipping(Vector2 size, Vector2 center) {
  clips_ = true;
  clipSize_ = size;
  clipCenter_ = center;
}

UiRect Panel::ClipRect() const { return RectInRoot(GetGameObject(), clipSize_, clipCenter_ + clipOffset_); }

namespace {
template <class F>
bool AllClipsAllow(const GameObject& object, F allows) {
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

UiRect HitArea::Rect() const {
  Vector2 size = size_;
  if (size.x == 0.0f && size.y == 0.0f)
    if (Widget* w = GetComponent<Widget>()) size = w->Size();
  return RectInRoot(GetGameObject(), size, center_);
}

UiRect RectInRoot(const GameObject& object, Vector2 size, Vector2 offset) {
  const Transform& t = object.GetTransform();
  UiRoot* root = object.GetComponentInParent<UiRoot>(true);
  Vector3 centre = root ? root->WorldToLocal(t.Position()) : t.Position();
  Vector3 scale = t.LossyScale();
  if (root) {
    Vector3 rootScale = root->GetTransform().LossyScale();
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    scale = {divide(scale.x, rootScale.x), divide(scale.y, rootScale.y), divide(scale.z, rootScale.z)};
  }
  float cx = centre.x + offset.x * scale.x;
  float cy = centre.y + offset.y * scale.y;
  float hw = std::fabs(size.x * scale.x) * 0.5f;
  float hh = std::fabs(size.y * scale.y) * 0.5f;
  return UiRect{cx - hw, cy - hh, cx + hw, cy + hh};
}

}  // namespace engine
