/*
 * Holds the delivery missions with their window start and completion reward, and hands each field
 * with its name to a visitor.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stages/DeliveryData.h"

namespace qv {

// The delivery board of the record.
class MyDeliveryData {
 public:
  std::vector<std::shared_ptr<DeliveryData>> _DeliveryList;
  std::string _StartTime;
  std::int32_t _RewardCash = 0;
  bool _isDoneReward = false;
  std::int32_t _ResetCount = 0;

  // Self is deduced, so one field list serves const and mutable boards.
  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_DeliveryList", self._DeliveryList);
    v("_StartTime", self._StartTime);
    v("_RewardCash", self._RewardCash);
    v("_isDoneReward", self._isDoneReward);
    v("_ResetCount", self._ResetCount);
  }
};

}  // namespace qv
