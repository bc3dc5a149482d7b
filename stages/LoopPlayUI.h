#pragma once

#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Label;
class ProgressBar;
}  // namespace engine

namespace qv {

// The tower loop panel: counts five seconds down, then re-enters the remembered tower block
// for keys unless the player stops it.
class LoopPlayUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Dungeon/LoopPlayUI";
  static constexpr std::string_view kKeyCode = "Item_000500";
  static constexpr float kSeconds = 5.0f;

  engine::Ref<engine::ProgressBar> _TimeProgressBar;
  engine::Ref<engine::Label> _TimeLabel;
  engine::Ref<engine::Label> _FloorRangeLabel;

  void Start() override;
  void TouchEnd();
  // The re-entry at the end of the countdown; false when the keys were short.
  bool ReEnter();

  static void RegisterTemplates();

 private:
  engine::Routine IE_Count();
};

}  // namespace qv
