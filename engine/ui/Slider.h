#pragma once

#include "engine/object/Math.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/ProgressBar.h"

namespace engine {

// A progress bar the player sets by touching or dragging along it (its object's hit area).
class Slider : public ProgressBar, public PointerHandler {
 public:
  bool vertical = false;

  void Awake() override;
  void OnPress(bool pressed) override;
  bool TakesDrag() const override { return true; }
  void OnDrag(Vector2 delta) override;

 private:
  void SetFromTouch();
};

}  // namespace engine
