/*
 * Converts between PassiveType values and their table spellings through one array indexed by the
 * enum's number.
 */
#include "combat/PassiveType.h"

#include <array>

namespace qv {

namespace {

// Entry i must name the enumerator with value i, so CRI = 2 sits third. A new enumerator needs its
// name at the matching place and the array size raised.
constexpr std::array<std::string_view, 18> kNames = {
    "ATK",          "DEF",           "CRI",      "HP",
    "MaxHP",        "IncMaxHP",      "ATKSpeed", "DecBulletDamage",
    "DoubleDamage", "BossAddDamage", "IncCoin",  "Miss",
    "Penetration",  "IncCRIDamage",  "IncATK",   "IncDEF",
    "IncSkillLv",   "IncMoveSpeed",
};

}  // namespace

std::string_view PassiveTypeName(PassiveType type) {
  auto index = static_cast<std::int32_t>(type);
  if (index < 0 || index >= static_cast<std::int32_t>(kNames.size())) return {};
  return kNames[static_cast<std::size_t>(index)];
}

std::optional<PassiveType> PassiveTypeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<PassiveType>(i);
  }
  return std::nullopt;
}

}  // namespace qv
