#pragma once

#include <cstdint>

namespace qv {

// Why a unit makes no swings. Each reason is lifted only by what set it, so the end of a jump
// or a skill never frees a unit that is held or dead. Reads true while any reason is on;
// a plain assignment sets or lifts the outside reason (screens and skills of other systems).
class UnitHolds {
 public:
  enum Reason : std::uint8_t { Outside = 1, Hold = 2, Death = 4, Jump = 8, Skill = 16, BossSkill = 32 };

  void Set(Reason reason, bool on) {
    bits_ = static_cast<std::uint8_t>(on ? (bits_ | reason) : (bits_ & ~reason));
  }
  bool Has(Reason reason) const { return (bits_ & reason) != 0; }
  operator bool() const { return bits_ != 0; }  // NOLINT: reads like the flag it replaces
  UnitHolds& operator=(bool on) {
    Set(Outside, on);
    return *this;
  }

 private:
  std::uint8_t bits_ = 0;
};

}  // namespace qv
