#pragma once

#include <cstdint>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace qv {

// The season-end summary ("UI/League/FinishLeagueUI") shown on the season's last day: level
// emblem, wins, losses, win ratio and rank point. Its grant pays the reward of a final place
// and starts a new season, once the place is known.
class FinishLeagueUI : public MyClass {
 public:
  static constexpr const char* kPath = "UI/League/FinishLeagueUI";

  engine::Ref<engine::Sprite> _LeagueIcon;
  engine::Ref<engine::Label> _LeagueRank;
  engine::Ref<engine::Label> _RankPointLabel;
  engine::Ref<engine::Label> _WinCountLabel;
  engine::Ref<engine::Label> _LoseCountLabel;
  engine::Ref<engine::Label> _PercentLabel;
  std::int32_t _RewardCash = 0;
  std::int32_t _RewardKey = 0;
  engine::Ref<engine::GameObject> _LoadingUI;
  engine::Ref<engine::Label> _RewardCrystalLabel;
  engine::Ref<engine::Label> _RewardCoinlLabel;

  void Start() override;
  void DestoryUI();

  // The reward of the band holding that final place; none outside every band.
  void GetBigReward(std::int32_t place);
  // The last band's reward.
  void GetSmallReward();
  void ShowRewardInfo(std::int32_t cash, std::int32_t coins);
  void ResetLeagueData();
  // Reward rows "Rank_01", "Rank_02", ... up to the first missing one.
  static int GetRankDBCount();
  // The highest profile rank point of a ranking reply; 0 for none or one that does not read.
  static std::int32_t ConvertRankPoint(std::string_view reply);

  static void RegisterTemplates();
};

}  // namespace qv
