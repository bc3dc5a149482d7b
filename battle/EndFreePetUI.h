#pragma once

#include "core/MyClass.h"

namespace qv {

// The notice that the free pet's runs are spent, with the way to the package shop.
class EndFreePetUI : public MyClass {
 public:
  static constexpr const char* kPath = "UI/Lobby/EndFreePetUI";

  void TouchDestroyUI();
  void ShowPackageShop();
};

}  // namespace qv
