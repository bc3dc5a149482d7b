#pragma once

#include "core/MyClass.h"
#include "engine/routine/Routine.h"

namespace qv {

// Restarts each direct child once, at random intervals (puffs of an effect that should not
// play in step).
class RandomEffectOn : public MyClass {
 public:
  void Start() override { StartRoutine("RandomON", RandomON()); }

 private:
  engine::Routine RandomON();
};

}  // namespace qv
