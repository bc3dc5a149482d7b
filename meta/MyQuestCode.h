#pragma once

#include <cstdint>

namespace qv {

// Kinds of daily quest, saved as their numbers.
enum class MyQuestCode : std::int32_t {
  Kill_Monster_01 = 0,
  Clear_Stage_01 = 1,
  Item_Sell_01 = 2,
  Use_Key_01 = 3,
  Use_Buff_01 = 4,
  Use_Merge_01 = 5,
  Make_Item_01 = 6,
  Get_BlackSmith_Exp_01 = 7,
  Use_Skill_01 = 8,
  Use_Potion_01 = 9,
  Buy_Item_01 = 10,
  Item_Destroy_01 = 11,
};

}  // namespace qv
