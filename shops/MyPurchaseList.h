#pragma once

#include <vector>

#include "shops/MyPurchaseData.h"

namespace qv {

// The supporters file of the game server: {"_List": [{"_Nick": ..., "_PurchaseValue": ...}]}.
struct MyPurchaseList {
  std::vector<MyPurchaseData> _List;
};

}  // namespace qv
