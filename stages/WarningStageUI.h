#pragma once

#include <string_view>

#include "core/MyClass.h"

namespace qv {

// The danger warning before an easy stage whose monsters outmatch the hero: going on closes it,
// cancelling marks it for the stage slot's entry routine to close.
class WarningStageUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/StageListUI/WarningStageUI";

  bool _isCancel = false;

  void TouchGoOn();
  void TouchCancel();

  static void RegisterTemplates();
};

}  // namespace qv
