#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "online/MyLeagueMode.h"

namespace engine {
class Label;
}  // namespace engine

namespace qv {

// The league battle menu ("UI/League/LeagueBattleMenuUI"), opened by the league loadout: the free
// entries left and the time to the next window, a roulette over the mode slots, the draw that
// takes one entry and leaves for the battle, and the paid refill when no entry is left.
class LeagueBattleMenuUI : public MyClass {
 public:
  static constexpr const char* kPath = "UI/League/LeagueBattleMenuUI";
  static constexpr std::string_view kDrawEffectPath = "Effect/LobbyScene/WhiteEffect_02";
  static constexpr std::string_view kRefillEffectPath = "Effect/LobbyScene/WhiteEffect_03";
  static constexpr std::string_view kDrawSound = "MagicArrow_01";
  static constexpr float kRestTimeSeconds = 0.5f;
  static constexpr float kRouletteSeconds = 0.075f;
  static constexpr float kDrawSeconds = 2.0f;

  bool _SelectDone = false;
  // Each slot's object name is a mode slot name (SlotMode).
  std::vector<engine::Ref<engine::GameObject>> _List;
  engine::Ref<engine::GameObject> _Lock;
  std::vector<engine::Ref<engine::GameObject>> _HideObj;
  std::vector<engine::Ref<engine::GameObject>> _UnHideObj;
  engine::Ref<engine::Label> _FreeCountLabel;
  engine::Ref<engine::GameObject> _EnterBtn;
  // Its child "Cost" is the price label.
  engine::Ref<engine::GameObject> _ResetBtn;
  std::int32_t _ResetCost = 0;
  engine::Ref<engine::Label> _RestTimeLabel;
  // While it is shown the end of a window leaves the menu open.
  engine::Ref<engine::GameObject> _WaitUI;

  void Start() override;

  void TouchSelectBtn();
  void ResetFreeEnter();
  void SetLeagueCode(std::string_view slotName);
  void TouchClose();

  // The mode and item mode of a slot name ("2vs2_NoItem" -> two against two, no items).
  static std::optional<std::pair<MyLeagueMode, bool>> SlotMode(std::string_view slotName);
  static void RegisterTemplates();

 private:
  engine::Routine IE_RestTime();
  engine::Routine IE_Roulette();
  engine::Routine IE_Leave();
  void Close();
};

}  // namespace qv
