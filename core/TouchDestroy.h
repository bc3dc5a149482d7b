#pragma once

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/ui/PointerHandler.h"

namespace qv {

// Destroys its target (else the parent of its own object: the screen of a close button) on a
// click, once a short guard after its first frame has passed.
class TouchDestroy : public MyClass, public engine::PointerHandler {
 public:
  static constexpr float kArmSeconds = 0.1f;

  bool _DestroyOn = false;
  engine::Ref<engine::GameObject> _Target;

  void Start() override;
  void OnClick() override;

 private:
  engine::Routine Arm();
};

}  // namespace qv
