#pragma once

#include <string_view>

#include "combat/Passive.h"

namespace qv {

// Stat bundles from the character and skin rows.
class CharLevelStats {
 public:
  // The bundle of a level row key such as "Char_01_Lv5": that row's _ATK, _ATKSpeed, _DEF,
  // _MaxHP and _MoveSpeed, plus the level passive of every row from level 1 to 5 of the same
  // character. A key without a row gives an empty bundle (the lookup has logged it); the walk
  // ends at the first missing level row.
  static Passive Of(std::string_view charCode);

  // One level passive, named as table cells name stats: integer stats take the value rounded
  // half to even, real stats take it as it is. Only the twelve stats a level can unlock count;
  // any other text (IncSkillLv, ATK, an unknown name) adds nothing.
  static void AddLevelPassive(Passive& bundle, std::string_view type, float value);

  // The bonus of one skin: its 14 bonus columns; _ATK, _DEF, _MaxHP and _MoveSpeed stay 0.
  // A code without a row gives an empty bundle (the lookup has logged it).
  static Passive OfSkin(std::string_view skinCode);
};

}  // namespace qv
