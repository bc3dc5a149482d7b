#pragma once

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

// The farm's exit: leaving it once arms it; walking in again fades back to the lobby.
class FarmPotal : public MyClass {
 public:
  bool _isExitMode = false;
  engine::Ref<engine::GameObject> _Effect;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Replay();
  engine::Routine Exit();
  bool leaving_ = false;
};

}  // namespace qv
