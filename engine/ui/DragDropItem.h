#pragma once

#include "engine/object/GameObject.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

// Something the player can drag across the UI. It follows the finger; when let go, the object
// under the finger (itself and its children left aside) is handed to OnDragDropRelease, and the
// object there hears OnDrop.
class DragDropItem : public Component, public PointerHandler {
 public:
  bool IsDragging() const { return dragging_; }

  bool TakesDrag() const override { return true; }
  void OnDragStart() override;
  void OnDrag(Vector2 delta) override;
  void OnDragEnd() override;

 protected:
  // The drop; surface is null when nothing takes touches there. The default puts the item back
  // where the drag began; an override that keeps that behaviour calls it at its end.
  virtual void OnDragDropRelease(GameObject* surface);

 private:
  Vector3 startPosition_;
  bool dragging_ = false;
};

}  // namespace engine
