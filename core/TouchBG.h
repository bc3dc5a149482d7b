#pragma once

#include "core/MyClass.h"

namespace qv {

// A backdrop button that snaps its object back to the centre of its parent.
class TouchBG : public MyClass {
 public:
  void TouchUp();
};

}  // namespace qv
