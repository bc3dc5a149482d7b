#pragma once

#include <cmath>

#include "tables/TableRegistry.h"
#include "tables/UniquePoint_Db.h"

namespace qv {

// The power score of a stat bundle from the weights of "UniquePoint_01". Any bundle type with
// the 18 stat fields works, so the battle's Passive and test bundles share one rule.
class UniquePointScore {
 public:
  // Whole-number rounding of the game's conversions: halves to even.
  static int ConvertInt(float value) { return static_cast<int>(std::nearbyint(value)); }

  // 18 terms, each value x weight rounded half to even; _ATK, _DEF and (under the _MaxHP
  // weight) _IncMaxHP are first scaled by the no-blessing factor. _MaxHP itself never counts.
  // The sum / 10, to one decimal. Reads the weight row at every call.
  template <typename Bundle>
  static float OfBundle(const Bundle& p, float noBuffEquipmentValue) {
    const UniquePoint_DbRow* w = TableRegistry::_UniquePoint_DB->GetRow("UniquePoint_01");
    if (!w) return 0;
    auto term = [](float value, float weight) { return static_cast<float>(ConvertInt(value * weight)); };
    auto scaled = [&](int value) { return static_cast<float>(ConvertInt(static_cast<float>(value) * noBuffEquipmentValue)); };
    float sum = 0;
    sum += term(scaled(p._ATK), w->_ATK);
    sum += term(static_cast<float>(p._IncATK), w->_IncATK);
    sum += term(scaled(p._DEF), w->_DEF);
    sum += term(static_cast<float>(p._IncDEF), w->_IncDEF);
    sum += term(scaled(p._IncMaxHP), w->_MaxHP);
    sum += term(static_cast<float>(p._IncMaxHP), w->_IncMaxHP);
    sum += term(p._DecBulletDamage, w->_DecBulletDamage);
    sum += term(p._DoubleDamage, w->_DoubleDamage);
    sum += term(static_cast<float>(p._BossAddDamage), w->_BossAddDamage);
    sum += term(p._IncCoin, w->_IncCoin);
    sum += term(p._Miss, w->_Miss);
    sum += term(p._Penetration, w->_Penetration);
    sum += term(p._CRI, w->_CRI);
    sum += term(p._ATKSpeed, w->_ATKSpeed);
    sum += term(p._IncCRIDamage, w->_IncCRIDamage);
    sum += term(p._MoveSpeed, w->_MoveSpeed);
    sum += term(p._IncMoveSpeed, w->_IncMoveSpeed);
    sum += term(static_cast<float>(p._IncSkillLv), w->_IncSkillLv);
    return std::nearbyint(sum / 10.0f * 10.0f) / 10.0f;
  }
};

}  // namespace qv
