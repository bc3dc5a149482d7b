#pragma once

namespace qv {

// Kinds of battle-log lines; each has its colour.
enum class MyLogType { System = 0, GetItem = 1, GetEquipment = 2 };

}  // namespace qv
