#pragma once

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/ui/PointerHandler.h"

namespace qv {

// Hides its target (else its own object) on a click, once a short guard after its first frame
// has passed, so the touch that opened a screen does not close it again.
class TouchHide : public MyClass, public engine::PointerHandler {
 public:
  static constexpr float kArmSeconds = 0.5f;

  bool _HideOn = false;
  engine::Ref<engine::GameObject> _Target;

  void Start() override;
  void OnClick() override;

 private:
  engine::Routine Arm();
};

}  // namespace qv
