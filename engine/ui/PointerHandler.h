#pragma once

#include "engine/object/Math.h"

namespace engine {

class GameObject;

// What a component hears of the touches on its object's hit area. Components take part by
// deriving from this next to Component; the UI calls the enabled ones of the touched object.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // Down on the object (true), and up again wherever the finger is (false).
  virtual void OnPress(bool pressed) { (void)pressed; }
  // Up over the same object it went down on, without a drag.
  virtual void OnClick() {}
  // A handler that takes drags gets them also from touches on its children.
  virtual bool TakesDrag() const { return false; }
  virtual void OnDragStart() {}
  // Screen pixels moved since the last drag event.
  virtual void OnDrag(Vector2 delta) { (void)delta; }
  virtual void OnDragEnd() {}
  // Something dragged was let go over this object.
  virtual void OnDrop(GameObject& dragged) { (void)dragged; }
};

}  // namespace engine
