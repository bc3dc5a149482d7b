#pragma once

#include <string_view>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace qv {

class CustomGanZi;

// The lobby's developer object: a button that opens and closes the developer panel, and the
// panel's buttons for the one-shot admin tools.
class DevPanel : public MyClass {
 public:
  engine::Ref<engine::GameObject> _Panel;
  engine::Ref<CustomGanZi> _GanZi;

  void TogglePanel();
  // A fresh coupon writer, which writes its file on its first frame.
  void MakeCouponFile();
  void LogItemScores();
  // Fills the open daily quest board's quest to its goal.
  void FillQuest();

  static void RegisterTemplates();
};

}  // namespace qv
