#pragma once

#include "core/MyClass.h"
#include "engine/routine/Routine.h"

namespace qv {

// Hides its own object a set time after every enable; enabling again restarts the count.
class AutoHide : public MyClass {
 public:
  float _Time = 0.0f;

  void OnEnable() override;

 private:
  engine::Routine HideLater();
};

}  // namespace qv
