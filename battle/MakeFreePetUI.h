#pragma once

#include "core/MyClass.h"

namespace qv {

// The free pet's information screen.
class MakeFreePetUI : public MyClass {
 public:
  static constexpr const char* kPath = "UI/Lobby/MakeFreePetUI";

  void TouchDestroyUI();
};

}  // namespace qv
