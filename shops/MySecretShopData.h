#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "items/ItemData.h"

namespace qv {

// The secret shop's window: its start, the goods in display order, the goods indexes bought.
class MySecretShopData {
 public:
  std::string _StartTime;
  std::vector<std::shared_ptr<ItemData>> _GoodsList;
  std::vector<std::int32_t> _BuyIndexList;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_StartTime", self._StartTime);
    v("_GoodsList", self._GoodsList);
    v("_BuyIndexList", self._BuyIndexList);
  }
};

}  // namespace qv
