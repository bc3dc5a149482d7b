#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/MyGimmickType.h"
#include "online/MyLeagueMode.h"
#include "stages/DeliveryData.h"
#include "stages/StageMode.h"

namespace qv {

// The request of the next or current fight, handed to the battle scene through
// MainSceneMgr::_StageData. Held in memory only.
class StageData {
 public:
  StageMode _StageMode = StageMode::Adventure;
  std::string _EventCode;
  std::int32_t _CurrentIndex = 0;
  std::vector<std::string> _StageCodeList;
  std::int32_t _RewardExp = 0;
  // The board's own mission in delivery mode, so the clear screen changes it in place.
  std::shared_ptr<DeliveryData> _DeliveryData = std::make_shared<DeliveryData>();
  std::int32_t _DropItemProbability = 0;
  std::vector<std::string> _DropItemList;
  std::vector<std::int32_t> _DropItemListProbability;
  std::int32_t _Reward_BP = 0;
  std::int32_t _Floor = 0;
  std::int32_t _InfinityStageIndex = 0;
  MyLeagueMode _LeagueMode = MyLeagueMode::OneVsOne;
  bool _IsItemMode = false;
  std::int32_t _RewardCoin = 0;
  MyGimmickType _GimmickType = MyGimmickType::None;

  // Drops everything of the run but the mode, the league mode and the item flag.
  void Clear() {
    _EventCode.clear();
    _CurrentIndex = 0;
    _RewardExp = 0;
    _DropItemProbability = 0;
    _Reward_BP = 0;
    _Floor = 0;
    _InfinityStageIndex = 0;
    _RewardCoin = 0;
    _StageCodeList.clear();
    _DropItemList.clear();
    _DropItemListProbability.clear();
    _DeliveryData.reset();
    _GimmickType = MyGimmickType::None;
  }
};

}  // namespace qv
