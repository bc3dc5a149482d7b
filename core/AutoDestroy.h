#pragma once

#include "core/MyClass.h"

namespace qv {

// Removes its own object a set time after its first frame.
class AutoDestroy : public MyClass {
 public:
  float DestroyTime = 0.0f;

  void Start() override;
};

}  // namespace qv
