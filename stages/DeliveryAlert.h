#pragma once

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

// The badge of the lobby's delivery building: shown, once checked shortly after the lobby
// opens, when the board's window is over (the timer is about to draw a new board).
class DeliveryAlert : public MyClass {
 public:
  static constexpr float kCheckSeconds = 0.5f;

  engine::Ref<engine::GameObject> _Alert;

  void Start() override;

  // The component on the button and its badge beside it, hidden.
  static DeliveryAlert& AddTo(engine::GameObject& button);

 private:
  engine::Routine CheckResetDeliveryTime();
};

}  // namespace qv
