/*
 * Turns a stat bundle into one score by weighting each stat separately and adding up the rounded
 * products. Rounding per term means a small contribution can vanish entirely: a value of 3 at
 * weight 0.1 gives 0.3 and adds nothing.
 */
#include "battle/UniquePointScore.h"

#include <cmath>

#include "core/SimpleScript.h"
#include "tables/TableRegistry.h"
#include "tables/UniquePoint_Db.h"

namespace qv {

float UniquePointScore::OfBundle(const Passive& p, float noBuffEquipmentValue) {
  const UniquePoint_DbRow* w = TableRegistry::_UniquePoint_DB->GetRow("UniquePoint_01");
  if (!w) return 0;
  // ConvertInt clamps: a bundle from a foreign profile may hold anything.
  auto term = [](float value, float weight) {
    return static_cast<float>(SimpleScript::ConvertInt(value * weight));
  };
  // The scaled stat is rounded here and rounded again after its weight is applied. An _ATK of 15
  // at factor 0.5 is 7.5, becomes 8, and at weight 3 yields 24, while one rounding of 22.5 at the
  // end would yield 22.
  auto scaled = [&](int value) {
    return static_cast<float>(SimpleScript::ConvertInt(static_cast<float>(value) * noBuffEquipmentValue));
  };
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
  return SimpleScript::RoundToTenth(sum / 10.0f);
}

}  // namespace qv
