#pragma once

namespace qv {

// The three character skills.
enum class CharSkillType : int {
  OneShot = 0,
  AtkSpeedUp = 1,
  ChainAttack = 2,
};

}  // namespace qv
