#pragma once

#include <cstdint>

namespace qv {

// Where an item picker is embedded: the hero screen (equipment) or the loadout screen (potions).
enum class ItemListUIType : std::int32_t { MyCharUI = 0, EquipPotionSkill = 1 };

}  // namespace qv
