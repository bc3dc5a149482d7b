#pragma once

#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

// The town's toggle that shows or hides every name button over other players; its hint shows
// while the names are hidden. The choice lasts for the run of the program.
class CheckUserBtnScript : public MyClass {
 public:
  static constexpr std::string_view kShownAlert = "Check_User_Btn_01";

  engine::Ref<engine::GameObject> _Effect;

  void Start() override;
  void TouchBtn();

 private:
  void ShowEffect();
  engine::Routine ShowEffectNextFrame();
};

}  // namespace qv
