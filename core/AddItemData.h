#pragma once

#include <cstdint>
#include <string>

namespace qv {

// One starting item of a new game, as the lobby scene lists them.
class AddItemData {
 public:
  // Empty: the entry is skipped.
  std::string ItemCode;
  // Below 1 counts as 1.
  std::int32_t Count = 1;
  // Equipment only: where in its stat range the rolled stats lie, in percent.
  std::int32_t WeaponStatRange = 0;
  // Equipment only: starts with full blessing points.
  bool Buff = false;
};

}  // namespace qv
