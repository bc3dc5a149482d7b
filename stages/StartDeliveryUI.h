#pragma once

#include <string_view>

#include "core/MyClass.h"

namespace qv {

// The short dialog after a mission is accepted: go to the loadout now, or later.
class StartDeliveryUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/DeliveryBoard/StartDeliveryUI";

  void TouchGotoDelivery();
  void TouchClose();

  static void RegisterTemplates();
};

}  // namespace qv
