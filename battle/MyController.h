#pragma once

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace qv {

class Unit;

// Steering by hand: while the unit is steered by hand (_CustomMove), the W, A, S and D keys
// turn it and make it walk; without a key it stands.
class MyController : public MyClass {
 public:
  // A steering key is held this frame.
  bool _ControllStart = false;
  engine::Ref<Unit> _MyUnit;

  void Awake() override;
  void Update() override;
};

}  // namespace qv
