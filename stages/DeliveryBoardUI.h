#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Grid;
class Label;
}  // namespace engine

namespace qv {

// The delivery board: the board's missions (cleared ones last), the countdown to the next
// board, the completion cash once every mission is cleared, and a paid new board. While a
// mission is accepted it gives way to the cancel dialog.
class DeliveryBoardUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/DeliveryBoard/DeliveryBoard_UI";
  static constexpr std::string_view kCompletePath = "UI/Lobby/DeliveryBoard/DeliveryCompleteReward";
  static constexpr std::string_view kCompleteName = "DeliveryCompleteReward";
  // The grid's height once the completion panel takes its place.
  static constexpr float kGridYWithPanel = 190.0f;

  engine::Ref<engine::Grid> _QuestListGrid;
  engine::Ref<engine::Label> _LateTimeLabel;
  engine::Ref<engine::Label> _CostLabel;
  int _ResetCost = 0;

  // The opening: the cancel dialog instead, the price, the renewal notice, the list.
  void Awake() override;
  void Start() override;

  void TouchCompleteBtn();
  void ReloadDelivery();
  void TouchClose() { Close(); }

  bool CheckAllClear() const;
  // True when the board gave way to a new one, announcing the timer's renewal.
  bool CheckResetList();
  // Removes the screen at the end of the frame; its countdown stops at once.
  void Close();

  // min(V0 + V1 × resets, V2) of the configuration's three prices; empty when they are missing.
  static std::optional<int> ResetCost(int resetCount);
  // "hh:mm:ss" of the hours within a day; a negative span shows zero.
  static std::string LateTimeText(std::chrono::seconds late);
  static void RegisterTemplates();

 private:
  engine::Routine CheckResetTime();
  void ShowList();
  void ShowLateTime();
  void Reopen();
  bool closing_ = false;
};

}  // namespace qv
