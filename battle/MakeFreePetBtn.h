#pragma once

#include "core/MyClass.h"

namespace qv {

// The lobby button that explains the free pet.
class MakeFreePetBtn : public MyClass {
 public:
  void TouchBtn();
};

}  // namespace qv
