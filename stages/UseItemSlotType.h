#pragma once

namespace qv {

enum class UseItemSlotType : int { Hp = 0, Skill = 1 };

}  // namespace qv
