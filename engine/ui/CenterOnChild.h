#pragma once

#include "engine/object/GameObject.h"
#include "engine/ui/UiRect.h"

namespace engine {

class ScrollView;

// On the list object inside a scroll view: centres the view on one of the list's children. The
// content never leaves a gap at an edge: a list longer than the view stays covering it, a shorter
// one stays inside it. Switching the component on centres the view on the child nearest its
// centre.
class CenterOnChild : public Component {
 public:
  // Moves the scroll view so the target's centre lies at the view's centre (as far as the content
  // allows); false when there is no scroll view, no target or the target shows nothing.
  bool CenterOn(Transform* target);
  // The child of the list nearest the view's centre, then CenterOn it.
  bool Recenter();
  // The child CenterOn last moved to; null before the first.
  Transform* CenteredObject() const { return centered_.Get(); }

  void OnEnable() override { Recenter(); }

  // Every widget under the object, in the root's space; false when there is none.
  static bool Bounds(const GameObject& object, UiRect& bounds);

 private:
  ScrollView* View() const;
  // The view's rectangle in the root's space: the clip rectangle of its panel, or around the
  // panel when it does not clip.
  bool ViewRect(const ScrollView& view, UiRect& rect) const;

  Ref<Transform> centered_;
};

}  // namespace engine
