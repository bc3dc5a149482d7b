#pragma once

#include <cstdint>
#include <string>

namespace qv {

// The farm's growing state. The player record holds none yet: the farm keeps no state.
class MyFarmData {
 public:
  std::int32_t _Lv = 0;
  std::int32_t _SeedCount = 0;
  std::string _StartTime;
  std::int32_t _BuyPrice = 0;
  std::int32_t _DeliveryPoint = 0;
  std::int32_t _CompleteDeliveryCount = 0;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_Lv", self._Lv);
    v("_SeedCount", self._SeedCount);
    v("_StartTime", self._StartTime);
    v("_BuyPrice", self._BuyPrice);
    v("_DeliveryPoint", self._DeliveryPoint);
    v("_CompleteDeliveryCount", self._CompleteDeliveryCount);
  }
};

}  // namespace qv
