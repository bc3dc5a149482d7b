#pragma once

namespace qv {

// What a lobby talker says: its own fixed line, the master's lines, or the townspeople's.
enum class TalkType : int { Player = 0, Master = 1, People = 2 };

}  // namespace qv
