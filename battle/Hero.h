#pragma once

#include "battle/Unit.h"

namespace qv {

// A delivery companion.
class Hero : public Unit {
 public:
  void Awake() override;
  // Stops walking for good.
  void Hold();
};

}  // namespace qv
