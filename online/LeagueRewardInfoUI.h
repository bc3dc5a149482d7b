#pragma once

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace qv {

// The league's reward table ("UI/League/LeagueRewardInfoUI"): one slot per final-place band with
// its cash and coins.
class LeagueRewardInfoUI : public MyClass {
 public:
  static constexpr const char* kPath = "UI/League/LeagueRewardInfoUI";
  static constexpr const char* kSlotPath = "UI/League/LeagueInfoSlot";
  // A band's last place of 999 stands for every place from its first one down.
  static constexpr int kOpenEnd = 999;

  engine::Ref<engine::GameObject> _Grid;

  void Start() override;
  void TouchInfoUI();
  void HideInfoUI();
  void TouchClose();

  static void RegisterTemplates();
};

}  // namespace qv
