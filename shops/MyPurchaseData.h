#pragma once

#include <string>

namespace qv {

// One supporter of the supporters list: the nick and the amount as it is shown.
struct MyPurchaseData {
  std::string _Nick;
  std::string _PurchaseValue;
};

}  // namespace qv
