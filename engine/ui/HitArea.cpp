/*
 * Works out the touch rectangle; the widget's size is used only when both stored dimensions are
 * zero and a widget exists.
 */
#include "engine/ui/HitArea.h"

#include "engine/ui/UiRect.h"
#include "engine/ui/Widget.h"

namespace engine {

UiRect HitArea::Rect() const {
  Vector2 size = size_;
  if (size.x == 0.0f && size.y == 0.0f)
    if (Widget* w = GetComponent<Widget>()) size = w->Size();
  return RectInRoot(GetGameObject(), size, center_);
}

}  // namespace engine
