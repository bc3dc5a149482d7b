/*
 * Computes a widget's effective alpha afresh on each call by climbing the transforms above it, and
 * builds visibility on that result, so a parent's change shows without notifying its children.
 */
#include "engine/ui/Widget.h"

#include "engine/ui/Panel.h"
#include "engine/ui/UiRoot.h"

namespace engine {

float Widget::InheritedAlpha(const GameObject& from, const Component* skip) {
  float alpha = 1.0f;
  for (const Transform* t = &from.GetTransform(); t; t = t->Parent()) {
    const GameObject& o = t->GetGameObject();
    // The first enabled widget of an ancestor counts. The starting object's own widgets are left
    // out because FinalAlpha multiplies by Alpha() itself: 0.5 under a parent at 0.5 gives 0.25.
    for (Widget* w : o.GetComponents<Widget>())
      if (&o != &from && w->Enabled()) {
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

float Widget::FinalAlpha() const { return Alpha() * InheritedAlpha(GetGameObject(), this); }

bool Widget::IsVisible() const {
  return IsActiveAndEnabled() && FinalAlpha() > 0.001f && Panel::ShowsRect(GetGameObject(), Rect());
}

Panel* Widget::GetPanel() const { return GetComponentInParent<Panel>(true); }

UiRoot* Widget::GetRoot() const { return GetComponentInParent<UiRoot>(true); }

UiRect Widget::Rect() const { return RectInRoot(GetGameObject(), Size()); }

}  // namespace engine
