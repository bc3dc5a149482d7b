#pragma once

namespace qv {

// One step kind of a boss action pattern.
enum class BossActionType {
  RandomMove = 0,
  GotoPlayer = 1,
  UseSkill = 2,
  Groggy = 3,
  Wait = 4,
  SafeMode = 5
};

}  // namespace qv
