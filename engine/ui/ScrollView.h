#pragma once

#include "engine/object/GameObject.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Panel;

// A scrolling list: drags on it or on anything inside move its panel (the Panel on the same
// object) along the allowed axes. The panel's local position is where the list has scrolled to.
class ScrollView : public Component, public PointerHandler {
 public:
  enum class Movement { Horizontal, Vertical, Unrestricted };
  Movement movement = Movement::Vertical;

  Panel* GetPanel() const;
  Vector3 PanelPosition() const;
  void SetPanelPosition(Vector3 local);
  // Moves the content by an offset in the panel's parent space (axes not allowed are kept).
  void MoveRelative(Vector3 offset);
  // Back to where the panel was when the view woke (the start of the list).
  void ResetPosition();

  void Awake() override;
  bool TakesDrag() const override { return true; }
  void OnDrag(Vector2 delta) override;

 private:
  Vector3 start_;
};

}  // namespace engine
