/*
 * Turns crystal table rows into the passive bonuses that fill an item's slot. MakeCrystalSlot
 * finds the row, converts its value text to one number and lets GetCrystalPassive place that
 * number in the matching field. The converted value is stored in the slot, so later reads do not
 * go back to the table.
 */
#include <string>

#include "combat/AdditivePassive.h"
#include "combat/Passive.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/log/Log.h"
#include "tables/Crystal_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

// Sets at most one field and leaves the rest at their defaults; an unknown type gives a bundle
// with no bonus. The names must match exactly, including case. Flat bonuses take the converted
// whole number, the others keep the fraction; _DoubleDamage is a float field but also receives the
// whole number.
Passive MyUtil::GetCrystalPassive(std::string_view PassiveType, float Value) {
  Passive bundle;
  const int whole = SimpleScript::ConvertInt(Value);
  if (PassiveType == "IncMoveSpeed") bundle._IncMoveSpeed = Value;
  else if (PassiveType == "IncMaxHP") bundle._IncMaxHP = whole;
  else if (PassiveType == "IncATK") bundle._IncATK = whole;
  else if (PassiveType == "ATKSpeed") bundle._ATKSpeed = Value;
  else if (PassiveType == "IncDEF") bundle._IncDEF = whole;
  else if (PassiveType == "CRI") bundle._CRI = Value;
  else if (PassiveType == "IncCoin") bundle._IncCoin = Value;
  else if (PassiveType == "BossAddDamage") bundle._BossAddDamage = whole;
  else if (PassiveType == "DecBulletDamage") bundle._DecBulletDamage = Value;
  else if (PassiveType == "DoubleDamage") bundle._DoubleDamage = static_cast<float>(whole);
  else if (PassiveType == "Penetration") bundle._Penetration = Value;
  else if (PassiveType == "Miss") bundle._Miss = Value;
  else if (PassiveType == "IncCRIDamage") bundle._IncCRIDamage = Value;
  else if (PassiveType == "IncSkillLv") bundle._IncSkillLv = whole;
  return bundle;
}

std::optional<AdditivePassive> MyUtil::MakeCrystalSlot(std::string_view CrystalCode) {
  const Crystal_DbRow* row = TableRegistry::_Crystal_DB->FindRow(CrystalCode);
  // An empty result lets the caller tell an unknown crystal from one whose bonus is zero.
  if (row == nullptr) {
    engine::Log::Error(std::string(CrystalCode) + ": no crystal row, so it fits no slot");
    return std::nullopt;
  }
  AdditivePassive slot;
  slot._ItemCode = std::string(CrystalCode);
  slot._Passive = GetCrystalPassive(row->_PassiveType, SimpleScript::RangeConvertToValue(row->_Value));
  return slot;
}

}  // namespace qv
