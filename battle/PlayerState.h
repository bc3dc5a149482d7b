#pragma once

namespace qv {

// The player sprite's animator states.
enum class PlayerState { Normal = 0, Die = 1, Cry = 2, Freeze = 3, Jump = 4 };

}  // namespace qv
