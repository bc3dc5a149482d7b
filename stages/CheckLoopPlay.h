#pragma once

#include <string_view>

#include "core/MyClass.h"

namespace qv {

class SystemAlertUI;

// The loop offer before a stage played before: nine free replays, fifty for cash, one run, or
// cancel (the stage slot's entry routine closes it and stays in the list).
class CheckLoopPlay : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/StageListUI/CheckLoopPlay";
  static constexpr int kFreeLoops = 9;
  static constexpr int kPaidLoops = 50;

  bool _isCancel = false;

  void SetLoopPlay();
  void TouchManyLoopPlay();
  void DestroyUI();
  void TouchCancel();

  static void RegisterTemplates();

  // Config _Many_Loop_Play_Cost (0 without the config row).
  static int ManyLoopCost();
  // The paid loop's confirm dialog under the current UI root; the caller adds its done
  // operation to SystemAlertUI::DoneMethod. Null when it could not be made.
  static SystemAlertUI* OpenManyLoopDialog();

 private:
  // The confirm of the paid loop's dialog.
  void PayManyLoopPlay();
};

}  // namespace qv
