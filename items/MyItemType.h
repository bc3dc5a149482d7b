#pragma once

#include <cstdint>

namespace qv {

// Weapon, Shield and Accessori are equipment; the rest stack.
enum class MyItemType : std::int32_t {
  Weapon = 0,
  Shield = 1,
  Accessori = 2,
  HpPotion = 3,
  Skill = 4,
  Crystal = 5,
  Consume = 6,
  Material = 7,
  Piece = 8,
};

inline bool IsEquipment(MyItemType type) {
  return type == MyItemType::Weapon || type == MyItemType::Shield || type == MyItemType::Accessori;
}

}  // namespace qv
