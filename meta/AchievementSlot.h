#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
class ProgressBar;
}  // namespace engine

namespace qv {

class Achievement_DbRow;
class MyAchievementData;

// One row of the achievement list: the entry's level, progress and cash reward, and its claim.
class AchievementSlot : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/AchievementSlot";
  // Its goals are totals over the whole game, so a claim keeps its value.
  static constexpr std::string_view kTotalsCode = "Achievement_04";
  static constexpr std::string_view kPlayTimeCode = "Achievement_13";

  engine::Ref<engine::Label> _Title;
  engine::Ref<engine::Label> _InfoText;
  engine::Ref<engine::Label> _RewardLabel;
  engine::Ref<engine::GameObject> _RewardBtn;
  engine::Ref<engine::GameObject> _NoRewardBtn;
  engine::Ref<engine::ProgressBar> _Progress;
  engine::Ref<engine::Label> _PercentLabel;
  engine::Ref<engine::GameObject> _Done;
  std::int32_t _LastLv = 0;
  std::int32_t _RewardValue = 0;
  std::shared_ptr<MyAchievementData> _MAD;
  engine::Ref<engine::Label> _ValueLabel;

  void SetAchievementData(std::shared_ptr<MyAchievementData> data);
  void ReloadSlot();
  void TouchGetReward();
  // This row's share of claim-all: one level when it can be claimed; true when it paid.
  bool TouchAllDone();

  // Not done, at its goal, within its row's levels.
  static bool Claimable(const MyAchievementData& entry);
  // The entry's row; null (logged) when its code has none.
  static const Achievement_DbRow* RowOf(const MyAchievementData& entry);
  static void RegisterTemplates();

 private:
  void SetMyAchievementData();
  void SetGoalReward();
  void ShowInfo();
  void ShowBtn();
  bool CheckDone();
  void GetReward();
  bool done_ = false;
};

}  // namespace qv
