#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Button;
class Label;
class ProgressBar;
}  // namespace engine

namespace qv {

class MyQuestData;

// The daily quest board: the running quest with its progress and reward, claimed into the
// mailbox, finished for cash or swapped after an advertisement; once the day's claims are used
// up, a countdown to the next day. A fresh board each time; it removes itself after a claim, a
// swap and at the end of the countdown.
class QuestUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/QuestUI";
  // The board's tunable numbers (ui/QuestUI.json of the data folder).
  static constexpr std::string_view kSettingsFile = "ui/QuestUI.json";
  static constexpr std::string_view kLevelUpPath = "UI/LevelUp_UI";
  static constexpr std::string_view kClaimSound = "GetItem";
  static constexpr float kDimmedAlpha = 0.2f;

  engine::Ref<engine::GameObject> _UI;
  engine::Ref<engine::GameObject> _DoneUI;
  // 0 when the settings did not read: the cash finish is then refused.
  int _CashDoneCost = 0;
  engine::Ref<engine::Label> _TitleLabel;
  engine::Ref<engine::Label> _RewardExpLabel;
  engine::Ref<engine::Label> _RewardCountLabel;
  engine::Ref<engine::GameObject> _RewardCodeObj;
  engine::Ref<engine::Label> _CurrentValueLabel;
  engine::Ref<engine::Label> _PercentLabel;
  engine::Ref<engine::ProgressBar> _Progress;
  engine::Ref<engine::Button> _DoneBtn;
  engine::Ref<engine::Button> _CashDoneBtn;
  engine::Ref<engine::Label> _CashCostLabel;
  engine::Ref<engine::Label> _LateTime;

  // The page, the quest's numbers and the buttons, as the board is made.
  void Awake() override;
  void Update() override;

  void TouchGetRewardBtn();
  void TouchCashDone();
  void TouchReload();
  void TouchClose();
  // Developer aid: the running quest reaches its goal at no cost (no control of the game calls
  // it; the developer panel offers it).
  void TouchFull();

  static std::string GetQuestTitle(const MyQuestData& quest);
  // "hh:mm:ss", with "d." in front from one day on; "00:00:00" below zero.
  static std::string CountdownText(std::int64_t seconds);
  // The cash cost of the board's settings file; empty with the reason when it does not read.
  static std::optional<int> ReadCashDoneCost(const std::filesystem::path& file, std::string& error);
  static void RegisterTemplates();

 private:
  void ShowInfo();
  void Claim();
  // The re-roll's reward: it may run after the board has gone.
  static void Reroll(engine::Ref<QuestUI> board);
  bool countdown_ = false;
};

}  // namespace qv
