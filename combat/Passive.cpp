/*
 * Does field-by-field arithmetic on stat bundles: sums, differences and scaling, each returning a
 * new Passive and leaving its operands alone. Integer fields go through WrapAdd, WrapSub and
 * Scale; float fields use plain float operators, except that scaling also rounds _DoubleDamage.
 * The field lists are written out by hand, so a new field must be added to all three operators, or
 * it keeps its default in their results.
 */
#include "combat/Passive.h"

#include "core/SimpleScript.h"

namespace qv {

namespace {

// Signed overflow is undefined in C++, so the sum is taken in unsigned arithmetic and cast back:
// 2147483647 + 1 gives -2147483648.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Same detour as WrapAdd: -2147483648 - 1 gives 2147483647. Because both wrap, adding a bundle and
// subtracting it again restores integer fields exactly, even past an overflow.
std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// The product in single precision, then to an integer with halves to even.
std::int32_t Scale(std::int32_t value, float f) {
  // A float holds 24 significant bits, so values beyond 16777216 can lose low digits even with f =
  // 1. For halves, 5 * 0.5 = 2.5 gives 2 and 7 * 0.5 = 3.5 gives 4.
  float product = static_cast<float>(value) * f;
  return SimpleScript::ConvertInt(product);
}

}  // namespace

// Arguments follow the field order of the class. Integer and float arguments convert into each
// other silently, so a swapped pair still compiles.
Passive::Passive(std::int32_t ATK, std::int32_t DEF, std::int32_t MaxHP, std::int32_t IncMaxHP,
                 float ATKSpeed, float CRI, std::int32_t IncATK, std::int32_t IncDEF, float MoveSpeed,
                 float IncMoveSpeed, float IncCRIDamage, float IncCoin, std::int32_t BossAddDamage,
                 float DecBulletDamage, float DoubleDamage, float Penetration, float Miss,
                 std::int32_t IncSkillLv)
    : _ATK(ATK),
      _DEF(DEF),
      _MaxHP(MaxHP),
      _IncMaxHP(IncMaxHP),
      _ATKSpeed(ATKSpeed),
      _CRI(CRI),
      _IncATK(IncATK),
      _IncDEF(IncDEF),
      _MoveSpeed(MoveSpeed),
      _IncMoveSpeed(IncMoveSpeed),
      _IncCRIDamage(IncCRIDamage),
      _IncCoin(IncCoin),
      _BossAddDamage(BossAddDamage),
      _DecBulletDamage(DecBulletDamage),
      _DoubleDamage(DoubleDamage),
      _Penetration(Penetration),
      _Miss(Miss),
      _IncSkillLv(IncSkillLv) {}

Passive operator+(const Passive& a, const Passive& b) {
  Passive r;
  r._ATK = WrapAdd(a._ATK, b._ATK);
  r._DEF = WrapAdd(a._DEF, b._DEF);
  r._MaxHP = WrapAdd(a._MaxHP, b._MaxHP);
  r._IncMaxHP = WrapAdd(a._IncMaxHP, b._IncMaxHP);
  r._ATKSpeed = a._ATKSpeed + b._ATKSpeed;
  r._CRI = a._CRI + b._CRI;
  r._IncATK = WrapAdd(a._IncATK, b._IncATK);
  r._IncDEF = WrapAdd(a._IncDEF, b._IncDEF);
  r._MoveSpeed = a._MoveSpeed + b._MoveSpeed;
  r._IncMoveSpeed = a._IncMoveSpeed + b._IncMoveSpeed;
  r._IncCRIDamage = a._IncCRIDamage + b._IncCRIDamage;
  r._IncCoin = a._IncCoin + b._IncCoin;
  r._BossAddDamage = WrapAdd(a._BossAddDamage, b._BossAddDamage);
  r._DecBulletDamage = a._DecBulletDamage + b._DecBulletDamage;
  r._DoubleDamage = a._DoubleDamage + b._DoubleDamage;
  r._Penetration = a._Penetration + b._Penetration;
  r._Miss = a._Miss + b._Miss;
  r._IncSkillLv = WrapAdd(a._IncSkillLv, b._IncSkillLv);
  return r;
}

// Float fields may keep a small rounding remainder when a sum is undone, so comparing the bundles
// with == can then fail.
Passive operator-(const Passive& a, const Passive& b) {
  Passive r;
  r._ATK = WrapSub(a._ATK, b._ATK);
  r._DEF = WrapSub(a._DEF, b._DEF);
  r._MaxHP = WrapSub(a._MaxHP, b._MaxHP);
  r._IncMaxHP = WrapSub(a._IncMaxHP, b._IncMaxHP);
  r._ATKSpeed = a._ATKSpeed - b._ATKSpeed;
  r._CRI = a._CRI - b._CRI;
  r._IncATK = WrapSub(a._IncATK, b._IncATK);
  r._IncDEF = WrapSub(a._IncDEF, b._IncDEF);
  r._MoveSpeed = a._MoveSpeed - b._MoveSpeed;
  r._IncMoveSpeed = a._IncMoveSpeed - b._IncMoveSpeed;
  r._IncCRIDamage = a._IncCRIDamage - b._IncCRIDamage;
  r._IncCoin = a._IncCoin - b._IncCoin;
  r._BossAddDamage = WrapSub(a._BossAddDamage, b._BossAddDamage);
  r._DecBulletDamage = a._DecBulletDamage - b._DecBulletDamage;
  r._DoubleDamage = a._DoubleDamage - b._DoubleDamage;
  r._Penetration = a._Penetration - b._Penetration;
  r._Miss = a._Miss - b._Miss;
  r._IncSkillLv = WrapSub(a._IncSkillLv, b._IncSkillLv);
  return r;
}

Passive operator*(const Passive& p, float f) {
  Passive r;
  r._ATK = Scale(p._ATK, f);
  r._DEF = Scale(p._DEF, f);
  r._MaxHP = Scale(p._MaxHP, f);
  r._IncMaxHP = Scale(p._IncMaxHP, f);
  r._ATKSpeed = p._ATKSpeed * f;
  r._CRI = p._CRI * f;
  r._IncATK = Scale(p._IncATK, f);
  r._IncDEF = Scale(p._IncDEF, f);
  r._MoveSpeed = p._MoveSpeed * f;
  r._IncMoveSpeed = p._IncMoveSpeed * f;
  r._IncCRIDamage = p._IncCRIDamage * f;
  r._IncCoin = p._IncCoin * f;
  r._BossAddDamage = Scale(p._BossAddDamage, f);
  r._DecBulletDamage = p._DecBulletDamage * f;
  // _DoubleDamage stays a float but takes whole values after scaling: 3 * 0.5 = 1.5 becomes 2. A
  // fractional value is rounded even when f is 1.
  float doubleDamage = p._DoubleDamage * f;
  r._DoubleDamage = static_cast<float>(SimpleScript::ConvertInt(doubleDamage));
  r._Penetration = p._Penetration * f;
  r._Miss = p._Miss * f;
  r._IncSkillLv = Scale(p._IncSkillLv, f);
  return r;
}

}  // namespace qv
