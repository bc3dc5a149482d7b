/*
 * Builds stat bundles from table rows. A character key yields the base stats of its own row, then
 * a walk over the level rows merges in one passive at a time through AddLevelPassive; a skin code
 * is a plain column copy. Each bundle is built fresh and returned by value, so calls share no
 * state beyond the tables, which must be loaded first.
 */
#include "battle/CharLevelStats.h"

#include <charconv>
#include <string>

#include "combat/PassiveType.h"
#include "core/SimpleScript.h"
#include "tables/Char_Db.h"
#include "tables/Skin_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

Passive CharLevelStats::Of(std::string_view charCode) {
  Passive bundle;
  const Char_DbRow* row = TableRegistry::_Char_DB->GetRow(charCode);
  if (!row) return bundle;
  // Base stats come from the requested row alone. The level rows below add only their passives, so
  // base stats are not summed over the levels.
  bundle._ATK = row->_ATK;
  bundle._ATKSpeed = row->_ATKSpeed;
  bundle._DEF = row->_DEF;
  bundle._MaxHP = row->_MaxHP;
  bundle._MoveSpeed = row->_MoveSpeed;
  // The key is "<a>_<b>_Lv<n>": rows "<a>_<b>_Lv1" to n carry the passives.
  const size_t lv = charCode.rfind("_Lv");
  if (lv == std::string_view::npos) return bundle;
  // For "Char_01_Lv3" the marker sits at index 7: the base is "Char_01", and skipping the three
  // characters of "_Lv" leaves the digits "3".
  const std::string_view base = charCode.substr(0, lv);
  const std::string_view digits = charCode.substr(lv + 3);
  int level = 0;
  // Without leading digits, or on overflow, from_chars leaves level at 0, so the loop is skipped
  // and the bundle keeps just the base stats.
  std::from_chars(digits.data(), digits.data() + digits.size(), level);
  for (int i = 1; i <= level; ++i) {
    const Char_DbRow* levelRow =
        TableRegistry::_Char_DB->GetRow(std::string(base) + "_Lv" + std::to_string(i));
    if (!levelRow) break;  // levels are consecutive: nothing lies beyond a gap
    if (!levelRow->_GetPassive_Type.empty())
      AddLevelPassive(bundle, levelRow->_GetPassive_Type, levelRow->_GetPassive_Value);
  }
  return bundle;
}

void CharLevelStats::AddLevelPassive(Passive& bundle, std::string_view type, float value) {
  const std::optional<PassiveType> stat = PassiveTypeFromName(type);
  if (!stat) return;
  const int whole = SimpleScript::ConvertInt(value);
  // The value goes into an otherwise empty bundle, so merging it with the running total is left to
  // Passive's own operator+ for every stat alike.
  Passive unlock;
  switch (*stat) {
    case PassiveType::IncMaxHP: unlock._IncMaxHP = whole; break;
    case PassiveType::ATKSpeed: unlock._ATKSpeed = value; break;
    case PassiveType::CRI: unlock._CRI = value; break;
    case PassiveType::DecBulletDamage: unlock._DecBulletDamage = value; break;
    case PassiveType::DoubleDamage: unlock._DoubleDamage = value; break;
    case PassiveType::BossAddDamage: unlock._BossAddDamage = whole; break;
    case PassiveType::IncCoin: unlock._IncCoin = value; break;
    case PassiveType::Miss: unlock._Miss = value; break;
    case PassiveType::Penetration: unlock._Penetration = value; break;
    case PassiveType::IncCRIDamage: unlock._IncCRIDamage = value; break;
    case PassiveType::IncATK: unlock._IncATK = whole; break;
    case PassiveType::IncDEF: unlock._IncDEF = whole; break;
    default: return;  // ATK, DEF, HP, MaxHP, IncSkillLv, IncMoveSpeed: no level unlocks them
  }
  bundle = bundle + unlock;
}

Passive CharLevelStats::OfSkin(std::string_view skinCode) {
  Passive bundle;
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

}  // namespace qv
