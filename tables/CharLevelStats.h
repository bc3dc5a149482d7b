#pragma once

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "tables/Char_Db.h"
#include "tables/Skin_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

// Stat bundles from the character and skin rows. Any bundle type with the 18 stat fields
// works (the battle's Passive, test bundles); fields it does not set stay as constructed.
class CharLevelStats {
 public:
  // The bundle of a level row key such as "Char_01_Lv5": that row's _ATK, _ATKSpeed, _DEF,
  // _MaxHP and _MoveSpeed, plus the level passive of every row from level 1 to 5 of the same
  // character. A key without a row gives an empty bundle (the lookup has logged it).
  template <typename Bundle>
  static Bundle Of(std::string_view charCode) {
    Bundle bundle{};
    const Char_DbRow* row = TableRegistry::_Char_DB->GetRow(charCode);
    if (!row) return bundle;
    bundle._ATK = row->_ATK;
    bundle._ATKSpeed = row->_ATKSpeed;
    bundle._DEF = row->_DEF;
    bundle._MaxHP = row->_MaxHP;
    bundle._MoveSpeed = row->_MoveSpeed;
    // The key is "<a>_<b>_Lv<n>": rows "<a>_<b>_Lv1" to n carry the passives.
    const size_t lv = charCode.rfind("_Lv");
    if (lv == std::string_view::npos) return bundle;
    const std::string_view base = charCode.substr(0, lv);
    const std::string_view digits = charCode.substr(lv + 3);
    int level = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), level);
    for (int i = 1; i <= level; ++i) {
      const Char_DbRow* levelRow = TableRegistry::_Char_DB->GetRow(std::string(base) + "_Lv" + std::to_string(i));
      if (levelRow && !levelRow->_GetPassive_Type.empty())
        AddLevelPassive(bundle, levelRow->_GetPassive_Type, levelRow->_GetPassive_Value);
    }
    return bundle;
  }

  // One level passive: integer stats take the value rounded half to even, real stats take it
  // as it is; any other type text (IncSkillLv among them) adds nothing.
  template <typename Bundle>
  static void AddLevelPassive(Bundle& bundle, std::string_view type, float value) {
    const int whole = static_cast<int>(std::nearbyint(value));
    if (type == "IncMaxHP") bundle._IncMaxHP += whole;
    else if (type == "ATKSpeed") bundle._ATKSpeed += value;
    else if (type == "CRI") bundle._CRI += value;
    else if (type == "DecBulletDamage") bundle._DecBulletDamage += value;
    else if (type == "DoubleDamage") bundle._DoubleDamage += value;
    else if (type == "BossAddDamage") bundle._BossAddDamage += whole;
    else if (type == "IncCoin") bundle._IncCoin += value;
    else if (type == "Miss") bundle._Miss += value;
    else if (type == "Penetration") bundle._Penetration += value;
    else if (type == "IncCRIDamage") bundle._IncCRIDamage += value;
    else if (type == "IncATK") bundle._IncATK += whole;
    else if (type == "IncDEF") bundle._IncDEF += whole;
  }

  // The bonus of one skin: its 14 bonus columns; _ATK, _DEF, _MaxHP and _MoveSpeed stay 0.
  template <typename Bundle>
  static Bundle OfSkin(std::string_view skinCode) {
    Bundle bundle{};
    const Skin_DbRow* row = TableRegistry::_Skin_DB->GetRow(skinCode);
    if (!row) return bundle;
    bundle._IncMaxHP = row->_IncMaxHP;
    bundle._IncATK = row->_IncATK;
    bundle._IncDEF = row->_IncDEF;
    bundle._ATKSpeed = row->_ATKSpeed;
    bundle._IncMoveSpeed = row->_IncMoveSpeed;
    bundle._CRI = row->_CRI;
    bundle._IncCRIDamage = row->_IncCRIDamage;
    bundle._IncCoin = row->_IncCoin;
    bundle._BossAddDamage = row->_BossAddDamage;
    bundle._DecBulletDamage = row->_DecBulletDamage;
    bundle._DoubleDamage = row->_DoubleDamage;
    bundle._Penetration = row->_Penetration;
    bundle._Miss = row->_Miss;
    bundle._IncSkillLv = row->_IncSkillLv;
    return bundle;
  }
};

}  // namespace qv
