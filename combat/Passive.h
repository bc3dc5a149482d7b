#pragma once

#include <cstdint>

namespace qv {

// The 18 stats of every fighting thing and every item. Owners never share a bundle: an owner
// that must not see another's changes keeps a Clone.
class Passive {
 public:
  std::int32_t _ATK = 0;
  std::int32_t _DEF = 0;
  std::int32_t _MaxHP = 0;
  std::int32_t _IncMaxHP = 0;
  float _ATKSpeed = 0;
  float _CRI = 0;
  std::int32_t _IncATK = 0;
  std::int32_t _IncDEF = 0;
  float _MoveSpeed = 0;
  float _IncMoveSpeed = 0;
  float _IncCRIDamage = 0;
  float _IncCoin = 0;
  std::int32_t _BossAddDamage = 0;
  float _DecBulletDamage = 0;
  float _DoubleDamage = 0;
  float _Penetration = 0;
  float _Miss = 0;
  std::int32_t _IncSkillLv = 0;

  Passive() = default;
  Passive(std::int32_t ATK, std::int32_t DEF, std::int32_t MaxHP, std::int32_t IncMaxHP, float ATKSpeed,
          float CRI, std::int32_t IncATK, std::int32_t IncDEF, float MoveSpeed, float IncMoveSpeed,
          float IncCRIDamage, float IncCoin, std::int32_t BossAddDamage, float DecBulletDamage,
          float DoubleDamage, float Penetration, float Miss, std::int32_t IncSkillLv);

  Passive Clone() const { return *this; }

  bool operator==(const Passive&) const = default;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("_ATK", self._ATK);
    v("_DEF", self._DEF);
    v("_MaxHP", self._MaxHP);
    v("_IncMaxHP", self._IncMaxHP);
    v("_ATKSpeed", self._ATKSpeed);
    v("_CRI", self._CRI);
    v("_IncATK", self._IncATK);
    v("_IncDEF", self._IncDEF);
    v("_MoveSpeed", self._MoveSpeed);
    v("_IncMoveSpeed", self._IncMoveSpeed);
    v("_IncCRIDamage", self._IncCRIDamage);
    v("_IncCoin", self._IncCoin);
    v("_BossAddDamage", self._BossAddDamage);
    v("_DecBulletDamage", self._DecBulletDamage);
    v("_DoubleDamage", self._DoubleDamage);
    v("_Penetration", self._Penetration);
    v("_Miss", self._Miss);
    v("_IncSkillLv", self._IncSkillLv);
  }
};

// Field by field; int32 fields wrap as 32-bit integers do, float fields in single precision.
Passive operator+(const Passive& a, const Passive& b);
Passive operator-(const Passive& a, const Passive& b);
// int32 fields and _DoubleDamage: value * f in single precision, rounded half to even;
// the other float fields: value * f, not rounded.
Passive operator*(const Passive& p, float f);

}  // namespace qv
