#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qv {

// Stat names as table cells spell them; every name but HP is a Passive field without its
// leading underscore. The numbers differ from the field order.
enum class PassiveType : std::int32_t {
  ATK = 0,
  DEF = 1,
  CRI = 2,
  HP = 3,
  MaxHP = 4,
  IncMaxHP = 5,
  ATKSpeed = 6,
  DecBulletDamage = 7,
  DoubleDamage = 8,
  BossAddDamage = 9,
  IncCoin = 10,
  Miss = 11,
  Penetration = 12,
  IncCRIDamage = 13,
  IncATK = 14,
  IncDEF = 15,
  IncSkillLv = 16,
  IncMoveSpeed = 17,
};

// The exact name; empty for a value outside the enumeration.
std::string_view PassiveTypeName(PassiveType type);
// Exact, case-sensitive match of a name; none for anything else.
std::optional<PassiveType> PassiveTypeFromName(std::string_view name);

}  // namespace qv
